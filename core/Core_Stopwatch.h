#ifndef QUILL_CORE_STOPWATCH_H
#define QUILL_CORE_STOPWATCH_H

namespace Core {

// Measures milliseconds of GetTimeMs since Start.
class Stopwatch {
public:
    Stopwatch() : m_startTime(0.0), m_running(false) {}

    // Does nothing while running.
    void Start();
    // Stops; the elapsed time reads 0 until the next Start.
    void Reset();
    // Milliseconds since Start while running, otherwise 0.
    double GetElapsedMs() const;
    bool IsRunning() const { return m_running; }

private:
    double m_startTime;
    bool m_running;
};

} // namespace Core

using Core::Stopwatch;

#endif

/*
 * Times intervals with GetTimeMs: Start records the start time once, GetElapsedMs subtracts it
 * while running, and Reset stops and clears it.
 */
#include "core/Core_Stopwatch.h"

#include "core/Core_Clock.h"

namespace Core {

void Stopwatch::Start()
{
    if (m_running)
        return;
    m_running = true;
    m_startTime = GetTimeMs();
}

void Stopwatch::Reset()
{
    m_running = false;
    m_startTime = 0.0;
}

double Stopwatch::GetElapsedMs() const { return m_running ? GetTimeMs() - m_startTime : 0.0; }

} // namespace Core

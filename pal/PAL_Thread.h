#pragma once

#include <pthread.h>

#include <atomic>

namespace PAL {

class ThreadManager;
class Thread;

// Thread function and exit callback: both receive the thread's own record.
typedef void (*ThreadFunction)(Thread* thread);

// The record a thread runs on. Made by ThreadManager::CreateThread and freed
// by the thread itself once its callbacks have returned.
class Thread {
public:
    // True while the thread has not been told to stop and still belongs to a
    // manager; otherwise the exit code becomes -1 and the answer is false.
    static bool IsRunning(Thread* thread);

    void* SetData(void* data);
    void* GetData() const { return data; }
    ThreadManager* GetManager() const { return manager.load(); }
    int GetExitCode() const { return exitCode.load(); }

private:
    friend class ThreadManager;
    Thread() = default;
    ~Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    pthread_t handle{};
    pthread_attr_t attributes{};
    ThreadFunction function = nullptr;
    ThreadFunction exitCallback = nullptr;
    void* data = nullptr;
    // Re-pointed to the spare manager while the thread runs, hence atomic.
    std::atomic<ThreadManager*> manager{nullptr};
    std::atomic<unsigned char> stopRequested{0};
    std::atomic<int> exitCode{0};
};

// Sleeps for the given time. With a thread and a non-zero time it sleeps in
// 1 ms steps and returns false as soon as the thread must stop; otherwise it
// is one plain sleep (0 gives up the time slice) and returns true.
bool SleepThread(unsigned int milliseconds, Thread* thread);

} // namespace PAL

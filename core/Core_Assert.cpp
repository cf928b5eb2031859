/*
 * Keeps the process-wide assertion handler in an atomic pointer, so a swap on one thread and a
 * failing check on another never race; the default prints and aborts.
 */
#include "core/Core_Assert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace Core {

namespace {
std::atomic<AssertHandler> g_handler(&DefaultAssertHandler);
} // namespace

AssertHandler SetAssertHandler(AssertHandler handler)
{
    // Null is mapped to the default, so the stored pointer is never null and AssertFailed can call
    // it unchecked.
    return g_handler.exchange(handler ? handler : &DefaultAssertHandler);
}

void AssertFailed(const char* file, int line, const char* condition, const char* message)
{
    g_handler.load()(file, line, condition, message);
}

void DefaultAssertHandler(const char* file, int line, const char* condition, const char* message)
{
    if (message)
        std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, condition, message);
    else
        std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, condition);
    // Flushes first, since abort is not required to flush streams.
    std::fflush(stderr);
    std::abort();
}

} // namespace Core

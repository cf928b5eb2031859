#ifndef QUILL_CORE_ASSERT_H
#define QUILL_CORE_ASSERT_H

// QUILL_ASSERT(condition) and QUILL_ASSERT_MSG(condition, message) state an
// invariant. They are checked when QUILL_ASSERTIONS is 1: in builds without
// NDEBUG (Debug) and in AddressSanitizer builds (QUILL_SANITIZE, QUILL_FUZZ),
// unless the build sets QUILL_ASSERTIONS itself. Elsewhere (Release) the
// condition is not evaluated, yet still compiled, so what it names counts as
// used and stays type-checked.
//
// A failed check calls the assertion handler with the file, the line, the
// condition as written and the message (null for QUILL_ASSERT). The default
// handler prints them to stderr and aborts; tests may install their own.

#if !defined(QUILL_ASSERTIONS)
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILL_ASSERTIONS 1
#endif
#endif
#endif
#if !defined(QUILL_ASSERTIONS)
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
#define QUILL_ASSERTIONS 1
#else
#define QUILL_ASSERTIONS 0
#endif
#endif

namespace Core {

using AssertHandler = void (*)(const char* file, int line, const char* condition, const char* message);

// Installs a handler and returns the one it replaces; null restores the default.
AssertHandler SetAssertHandler(AssertHandler handler);
// Calls the current handler. When a handler returns, the caller goes on
// past the check.
void AssertFailed(const char* file, int line, const char* condition, const char* message);
// Prints "file:line: assertion failed: condition (message)" to stderr and aborts.
[[noreturn]] void DefaultAssertHandler(const char* file, int line, const char* condition, const char* message);

} // namespace Core

#if QUILL_ASSERTIONS
#define QUILL_ASSERT_MSG(condition, message) \
    ((condition) ? static_cast<void>(0) : ::Core::AssertFailed(__FILE__, __LINE__, #condition, message))
#else
#define QUILL_ASSERT_MSG(condition, message) static_cast<void>(sizeof(!(condition)) + sizeof(message))
#endif
#define QUILL_ASSERT(condition) QUILL_ASSERT_MSG(condition, static_cast<const char*>(nullptr))

#endif

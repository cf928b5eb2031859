#ifndef QUILL_CORE_CLOCK_H
#define QUILL_CORE_CLOCK_H

namespace Core {

// Milliseconds from the monotonic clock; only differences are meaningful.
double GetTimeMs();

// Chooses the clock; run once by the first CoreStartup. GetTimeMs works
// before it too.
void SelectTimeSource();

} // namespace Core

using Core::GetTimeMs;

#endif

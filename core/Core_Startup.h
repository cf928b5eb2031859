#ifndef QUILL_CORE_STARTUP_H
#define QUILL_CORE_STARTUP_H

namespace Core {

// Kept by the caller of CoreStartup for the matching CoreShutdown: 1 when
// the high-resolution clock is the time source (always, on this platform).
typedef unsigned char CoreContext;

// Start-up and shutdown nest: only the outermost pair acts.
void CoreStartup(CoreContext& context);
void CoreShutdown(CoreContext& context);

// Number of CoreStartup calls not yet matched by CoreShutdown.
int GetCoreStartCount();

} // namespace Core

using Core::CoreContext;
using Core::CoreShutdown;
using Core::CoreStartup;

#endif

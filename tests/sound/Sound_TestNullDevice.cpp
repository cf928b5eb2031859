#include <cstdlib>

namespace
{
// OpenAL's silent device, unless the run chose another.
struct NullDevice
{
    NullDevice() { setenv("ALSOFT_DRIVERS", "null", 0); }
} nullDevice;
} // namespace

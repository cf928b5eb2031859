#include "renderer/Renderer_DriverPin.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>
#endif

namespace Renderer {

#if defined(__SANITIZE_ADDRESS__)
namespace {
int CollectName(struct dl_phdr_info* info, size_t, void* names) {
  if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
    static_cast<std::vector<std::string>*>(names)->push_back(info->dlpi_name);
  return 0;
}
}  // namespace

void PinLoadedLibraries() {
  // Names first: the loader's list is not to be changed while it is walked.
  std::vector<std::string> names;
  dl_iterate_phdr(CollectName, &names);
  for (const std::string& name : names) {
    // The handle is kept on purpose: the library stays until the end.
    dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
  }
}
#else
void PinLoadedLibraries() {}
#endif

}  // namespace Renderer

#pragma once
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "renderer/Renderer_DisplayMode.h"

namespace Renderer {

// The modes of the primary display, as listed and grouped by colour depth
// and resolution, and the choice of the mode that best fits a request.
class DisplayModes {
 public:
  using Resolution = std::pair<int, int>;  // width, height

  // Lists the modes of the primary display.
  DisplayModes();
  // Uses the given list instead of asking the system.
  explicit DisplayModes(const std::vector<DisplayMode>& modes);

  // The mode in use on the primary display.
  static DisplayMode GetCurrentDisplayMode();

  const std::vector<DisplayMode>& GetModes() const { return m_modes; }
  std::vector<int> GetColorDepths() const;
  std::vector<Resolution> GetResolutions(int depth) const;
  std::vector<int> GetRefreshRates(int depth, const Resolution& resolution) const;

  // False when no mode is listed at all.
  bool FindBestDisplayMode(const DisplayMode& request, DisplayMode& best) const;

  // The text of the mode list file, lines ending in CR LF.
  std::string FormatModeList() const;

 private:
  void Group();

  std::vector<DisplayMode> m_modes;
  std::map<int, std::map<Resolution, std::set<int>>> m_depths;
};

}  // namespace Renderer

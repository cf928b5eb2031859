/*
 * Lists the primary display's modes through SDL and groups them into a map from colour depth to
 * resolution to a sorted set of refresh rates. Every query, the best-fit search and the mode list
 * file read that grouping, so Group must run after the list changes. Without video the list stays
 * empty, queries return empty lists and the search returns false.
 */
#include "renderer/Renderer_DisplayModes.h"

#include <SDL.h>

#include <cstdio>

#include "pal/PAL_Video.h"
#include "renderer/Renderer_Diagnostics.h"

namespace Renderer {

namespace {

bool VideoReady() { return PAL::InitVideo(); }

DisplayMode FromSdl(const SDL_DisplayMode& m) {
  // Colour depth comes from the bits of the pixel format, not from a separate field.
  return DisplayMode(m.w, m.h, static_cast<int>(SDL_BITSPERPIXEL(m.format)), m.refresh_rate);
}

}  // namespace

DisplayModes::DisplayModes() {
  if (VideoReady()) {
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
      SDL_DisplayMode mode;
      // A failing query ends the listing; the modes gathered so far are kept.
      if (SDL_GetDisplayMode(0, i, &mode) != 0) break;
      m_modes.push_back(FromSdl(mode));
    }
  }
  // Runs even with no modes, leaving the grouping empty.
  Group();
  if (GetDiagnosticsSwitch()) WriteDiagnosticsFile("\\DisplayModes.txt", FormatModeList());
}

DisplayModes::DisplayModes(const std::vector<DisplayMode>& modes) : m_modes(modes) { Group(); }

DisplayMode DisplayModes::GetCurrentDisplayMode() {
  SDL_DisplayMode mode;
  // The current mode is preferred; the desktop mode is the second choice.
  if (VideoReady() && SDL_GetCurrentDisplayMode(0, &mode) == 0) return FromSdl(mode);
  if (VideoReady() && SDL_GetDesktopDisplayMode(0, &mode) == 0) return FromSdl(mode);
  // No display to ask: a common desktop mode, so the caller can go on and
  // report the missing display where it opens its window.
  return DisplayMode(1024, 768, 32, 60);
}

void DisplayModes::Group() {
  m_depths.clear();
  // Duplicate modes collapse, since a set holds each rate only once for a given depth and
  // resolution.
  for (const DisplayMode& m : m_modes)
    m_depths[m.colorBits][Resolution(m.width, m.height)].insert(m.refreshRate);
}

std::vector<int> DisplayModes::GetColorDepths() const {
  std::vector<int> out;
  for (const auto& d : m_depths) out.push_back(d.first);
  return out;
}

std::vector<DisplayModes::Resolution> DisplayModes::GetResolutions(int depth) const {
  std::vector<Resolution> out;
  auto it = m_depths.find(depth);
  if (it == m_depths.end()) return out;
  for (const auto& r : it->second) out.push_back(r.first);
  return out;
}

std::vector<int> DisplayModes::GetRefreshRates(int depth, const Resolution& resolution) const {
  std::vector<int> out;
  auto it = m_depths.find(depth);
  if (it == m_depths.end()) return out;
  auto r = it->second.find(resolution);
  if (r == it->second.end()) return out;
  out.assign(r->second.begin(), r->second.end());
  return out;
}

// At each level this picks the first key not below the request, else the largest. With depths {16,
// 32}, both a 24-bit and a 64-bit request take 32. Within that depth and resolution, rates {60,
// 75} turn a 70 Hz request into 75 and an 85 Hz request into 75. Inner maps and sets are never
// empty, because Group creates them only by inserting, so prev(end) is valid.
bool DisplayModes::FindBestDisplayMode(const DisplayMode& request, DisplayMode& best) const {
  if (m_depths.empty()) return false;

  auto depth = m_depths.lower_bound(request.colorBits);
  if (depth == m_depths.end()) depth = std::prev(m_depths.end());

  const auto& resolutions = depth->second;
  // Ordered by width, then height: the first not below the request. A wider
  // resolution wins even when it is less tall.
  auto res = resolutions.lower_bound(Resolution(request.width, request.height));
  if (res == resolutions.end()) res = std::prev(resolutions.end());

  const std::set<int>& rates = res->second;
  auto rate = rates.lower_bound(request.refreshRate);
  if (rate == rates.end()) rate = std::prev(rates.end());

  best = DisplayMode(res->first.first, res->first.second, depth->first, *rate);
  return true;
}

std::string DisplayModes::FormatModeList() const {
  std::string text;
  text += "Color Bits    Resolution    Refresh Rates\r\n";
  text += "==========    ==========    =============\r\n";
  char buffer[64];
  for (const auto& depth : m_depths) {
    std::snprintf(buffer, sizeof buffer, "%d", depth.first);
    text += buffer;
    text += "\r\n";
    for (const auto& res : depth.second) {
      std::snprintf(buffer, sizeof buffer, "%17d X %4d    ", res.first.first, res.first.second);
      text += buffer;
      for (int rate : res.second) {
        std::snprintf(buffer, sizeof buffer, "%d ", rate);
        text += buffer;
      }
      text += "\r\n";
    }
  }
  return text;
}

}  // namespace Renderer

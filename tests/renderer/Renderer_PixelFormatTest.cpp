// The colour, depth, stencil and sample counts the renderer is asked for
// reach its context, and a request the display cannot meet is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "pal/PAL_Video.h"
#include "pal/PAL_Window.h"
#include "renderer/Internal_OGLRenderer.h"
#include "renderer/Renderer_Adapter.h"
#include "renderer/Renderer_RenderingContext.h"

namespace {

using Renderer::PixelFormatDescription;

// Skips the tests unless a DISPLAY variable is set and the video layer starts; the variable is
// checked first, so InitVideo is not tried without one.
bool HaveDisplay() { return std::getenv("DISPLAY") != nullptr && PAL::InitVideo(); }

// Puts the recorded GL buffers back when a test ends.
struct KeepGLBuffers {
  // Copies the recorded buffers when the guard is made; the destructor writes them back, so a
  // format chosen in one test does not carry into the next.
  PAL::GLBuffers saved = PAL::GetGLBuffers();
  ~KeepGLBuffers() { PAL::SetGLBuffers(saved); }
};

// depth and stencil are the fewest bits accepted; samples 0 asks for no multisampling.
struct Request {
  const char* what;
  int depth;
  int stencil;
  int samples;
};

// A format meets a request with at least 24 colour bits and at least the depth and stencil asked.
// A request of 0 samples accepts any format; otherwise the format needs sample buffers and at
// least that many samples. So {24, 8, 4} refuses a 24-bit format with 24 depth, 8 stencil and 2
// samples.
bool Meets(const PixelFormatDescription& f, const Request& r) {
  return f.colorBits >= 24 && f.depthBits >= r.depth && f.stencilBits >= r.stencil &&
         (r.samples == 0 || (f.sampleBuffers && f.samples >= r.samples));
}

// The pointer points into formats and is only good while that vector lives; nullptr when no format
// has that number.
const PixelFormatDescription* Listed(const std::vector<PixelFormatDescription>& formats, int number) {
  for (const PixelFormatDescription& f : formats)
    if (f.formatNumber == number) return &f;
  return nullptr;
}

TEST(PixelFormats, TheAdapterListsTheWindowSystemsFormats) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  Renderer::Adapter adapter;
  const std::vector<PixelFormatDescription>& formats = adapter.GetPixelFormats();
  ASSERT_FALSE(formats.empty());
  // Starting at 0 makes the first number at least 1, and each later one larger than the one
  // before.
  int last = 0;
  for (const PixelFormatDescription& f : formats) {
    EXPECT_GT(f.formatNumber, last) << "numbers from 1, in the window system's order";
    last = f.formatNumber;
    EXPECT_EQ(f.colorBits, f.redBits + f.greenBits + f.blueBits);
    // A format has sample buffers exactly when its sample count is above zero.
    EXPECT_EQ(f.sampleBuffers, f.samples > 0);
    if (f.sampleBuffers) {
      EXPECT_TRUE(adapter.HasMultisample());
      // Every multisampled format's count must appear in the adapter's list of sample counts.
      EXPECT_NE(std::find(adapter.GetSampleCounts().begin(), adapter.GetSampleCounts().end(), f.samples),
                adapter.GetSampleCounts().end());
    }
  }
  const std::vector<int>& counts = adapter.GetSampleCounts();
  // Sorted with no equal neighbours means strictly ascending, so each count is listed once.
  EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
  EXPECT_EQ(std::adjacent_find(counts.begin(), counts.end()), counts.end()) << "each count once";
}

// Each request is met by the format the window is set to, and the context
// has exactly that format's buffers, not the ones the window was made with.
TEST(PixelFormats, RequestsReachTheContext) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  KeepGLBuffers keep;
  // The requests run from the defaults down to no depth or stencil, and up to four samples.
  const Request requests[] = {
      {"the defaults", 24, 8, 0},
      {"no stencil, shallow depth", 16, 0, 0},
      {"no depth, no stencil", 0, 0, 0},
      {"multisampled", 24, 8, 4},
  };
  for (const Request& r : requests) {
    SCOPED_TRACE(r.what);
    // A new window and renderer for each request, so one request's format cannot carry into the
    // next.
    PAL::Window window(64, 48);
    Renderer::DisplayParameters parameters(64, 48);
    parameters.window = &window;
    parameters.depthBits = r.depth;
    parameters.stencilBits = r.stencil;
    parameters.samples = r.samples;
    Core::Pointer<Renderer::OGLRenderer> renderer = Renderer::OGLRenderer::Create(parameters);
    const std::vector<PixelFormatDescription>& formats = Renderer::GetAdapter()->GetPixelFormats();
    // When no listed format meets the request, the renderer must report the refusal, and there is
    // nothing to compare.
    if (std::none_of(formats.begin(), formats.end(), [&](const PixelFormatDescription& f) { return Meets(f, r); })) {
      EXPECT_TRUE(renderer->IsPixelFormatRefused()) << "the display lists no such format";
      continue;
    }
    EXPECT_FALSE(renderer->IsPixelFormatRefused());
    // The window's format number must be one the adapter lists, and that format must meet the
    // request.
    const PixelFormatDescription* chosen = Listed(formats, window.GetPixelFormat());
    ASSERT_NE(chosen, nullptr);
    EXPECT_TRUE(Meets(*chosen, r));
    // The context's description is compared field by field with the chosen format, not with what
    // was asked for.
    const PixelFormatDescription got = renderer->GetRenderingContext()->DescribePixelFormat();
    EXPECT_EQ(got.formatNumber, chosen->formatNumber);
    EXPECT_EQ(got.colorBits, chosen->colorBits);
    EXPECT_EQ(got.depthBits, chosen->depthBits);
    EXPECT_EQ(got.stencilBits, chosen->stencilBits);
    EXPECT_EQ(got.samples, chosen->samples);
    // The display parameters keep the request exactly as given, while the context carries the
    // chosen format's counts.
    const Renderer::DisplayParameters kept = renderer->GetDisplayParameters();
    EXPECT_EQ(kept.depthBits, r.depth);
    EXPECT_EQ(kept.stencilBits, r.stencil);
    EXPECT_EQ(kept.samples, r.samples);
  }
}

// The fewest bits beyond the request: asking for no stencil gives none,
// where the window had eight before.
TEST(PixelFormats, TheClosestFormatIsChosen) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  KeepGLBuffers keep;
  Renderer::Adapter adapter;
  // Only colour and depth are set; the stencil and sample fields keep whatever a default
  // description holds.
  PixelFormatDescription request;
  request.colorBits = 24;
  request.depthBits = 16;
  const int number = adapter.ChoosePixelFormat(request);
  ASSERT_NE(number, 0);
  const PixelFormatDescription* chosen = Listed(adapter.GetPixelFormats(), number);
  ASSERT_NE(chosen, nullptr);
  // For every format with enough colour and depth, the choice has no more samples. Among formats
  // with the same samples and colour, it has the least depth, and at equal depth the least
  // stencil, so samples weigh first, then depth, then stencil.
  for (const PixelFormatDescription& f : adapter.GetPixelFormats()) {
    if (f.colorBits < 24 || f.depthBits < 16) continue;
    EXPECT_LE(chosen->samples, f.samples);
    if (f.samples == chosen->samples && f.colorBits == chosen->colorBits) {
      EXPECT_LE(chosen->depthBits, f.depthBits) << "format " << f.formatNumber;
      if (f.depthBits == chosen->depthBits) {
        EXPECT_LE(chosen->stencilBits, f.stencilBits);
      }
    }
  }
  // ChoosePixelFormat records the chosen format's depth, stencil and samples in the video layer's
  // GL buffers.
  const PAL::GLBuffers& recorded = PAL::GetGLBuffers();
  EXPECT_EQ(recorded.depth, chosen->depthBits);
  EXPECT_EQ(recorded.stencil, chosen->stencilBits);
  EXPECT_EQ(recorded.samples, chosen->samples);

  // 1 << 20 samples, which the test expects no format to offer, so the choice must fail with 0.
  request.samples = 1 << 20;
  request.sampleBuffers = true;
  EXPECT_EQ(adapter.ChoosePixelFormat(request), 0);
  // The depth recorded by the earlier successful choice is still there after the refused one.
  EXPECT_EQ(PAL::GetGLBuffers().depth, chosen->depthBits) << "a refused request records nothing";
}

// A request the display cannot meet is said, and the renderer runs on the
// window's own format with display parameters that tell what it has.
TEST(PixelFormats, ARefusedRequestIsReportedNotTakenAsSuccess) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  KeepGLBuffers keep;
  PAL::Window window(64, 48);
  Renderer::DisplayParameters parameters(64, 48);
  parameters.window = &window;
  parameters.samples = 1 << 20;
  // Standard error is captured around Create to read the message the refusal prints.
  testing::internal::CaptureStderr();
  Core::Pointer<Renderer::OGLRenderer> renderer = Renderer::OGLRenderer::Create(parameters);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(renderer->IsPixelFormatRefused());
  EXPECT_NE(said.find("no pixel format"), std::string::npos) << said;
  // Format 0 here means the window was never set to a chosen format.
  EXPECT_EQ(window.GetPixelFormat(), 0) << "the window keeps its own";
  const PixelFormatDescription got = renderer->GetRenderingContext()->DescribePixelFormat();
  const Renderer::DisplayParameters now = renderer->GetDisplayParameters();
  // After a refusal, the display parameters are made to describe the context the renderer really
  // got, so the huge sample count is gone.
  EXPECT_EQ(now.samples, got.samples);
  EXPECT_EQ(now.depthBits, got.depthBits);
  EXPECT_EQ(now.stencilBits, got.stencilBits);
  EXPECT_LT(now.samples, 1 << 20);

  // It still draws.
  renderer->ClearColor(Math::Color(1.0f, 0.0f, 0.0f, 1.0f));
  // 64 × 48 pixels at three bytes each, 9216 bytes.
  std::vector<unsigned char> pixels(64 * 48 * 3);
  renderer->ReadPixels(pixels);
  // The first pixel reads as red (255, 0), so the fallback context clears and reads back.
  EXPECT_EQ(pixels[0], 255);
  EXPECT_EQ(pixels[1], 0);
}

}  // namespace

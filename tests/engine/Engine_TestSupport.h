#pragma once
// Shared helpers of the engine tests: temporary files, and a hidden window
// with the OpenGL renderer, a scene graph, a camera and a viewport. With the
// camera at the distance set here one world unit is one window pixel and the
// world origin is the window's centre.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Engine_BitmapFont.h"
#include "engine/Engine_Camera.h"
#include "engine/Engine_Mesh.h"
#include "engine/Engine_SceneGraph.h"
#include "engine/Engine_TransformationGroup.h"
#include "engine/Engine_Viewport.h"
#include "math/Math_BoundingBox.h"
#include "pal/PAL_Video.h"
#include "pal/PAL_Window.h"
#include "renderer/Internal_OGLRenderer.h"
#include "harness/Harness_GLWindow.h"
#include "renderer/Renderer_TestImages.h"

namespace EngineTest {

// The renderer tests' private temporary folder and PNG writer.
using RendererTest::TempFolder;
using RendererTest::TempPath;
using RendererTest::WritePng;

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f != nullptr) {
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// Little-endian writer for hand-made binary files.
struct Bytes {
    std::vector<uint8_t> data;
    Bytes& U16(uint16_t v)
    {
        data.push_back(static_cast<uint8_t>(v));
        data.push_back(static_cast<uint8_t>(v >> 8));
        return *this;
    }
    Bytes& I32(int32_t v)
    {
        const uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<uint8_t>(u >> (8 * i)));
        return *this;
    }
};

// Font metrics of one glyph as the metrics file lists them.
struct Glyph {
    int32_t width, advance, height, xOffset, spacing, yOffset;
};

// A metrics file with the given header words 1 to 8, glyphs from `glyphs`
// for characters 32 upwards and zeros for the rest.
inline std::vector<uint8_t> MakeFbf(const std::vector<int32_t>& header, const std::vector<Glyph>& glyphs,
                                    uint32_t skippedValues = 0)
{
    Bytes b;
    b.I32(static_cast<int32_t>(skippedValues));
    for (uint32_t i = 0; i < skippedValues; ++i)
        b.U16(0xBEEF);
    for (int i = 0; i < 8; ++i)
        b.I32(i < static_cast<int>(header.size()) ? header[static_cast<size_t>(i)] : 0);
    for (int i = 0; i < 96; ++i) {
        const Glyph g = i < static_cast<int>(glyphs.size()) ? glyphs[static_cast<size_t>(i)] : Glyph{0, 0, 0, 0, 0, 0};
        b.U16(static_cast<uint16_t>(32 + i)).I32(g.width).I32(g.advance).I32(g.height).I32(0).I32(0);
        b.I32(g.xOffset).I32(g.spacing).I32(g.yOffset);
    }
    return b.data;
}

// Writes <name>.png (size x size RGBA pixels) and its metrics file
// <name>.fbf beside it, then loads the pair as a font.
inline Core::Pointer<Engine::BitmapFont> WriteFont(const std::string& name, int size, const std::vector<uint8_t>& rgba,
                                                   const std::vector<int32_t>& header, const std::vector<Glyph>& glyphs,
                                                   uint32_t skippedValues = 0)
{
    WritePng(name + ".png", size, size, rgba);
    WriteBytes(TempPath(name + ".fbf"), MakeFbf(header, glyphs, skippedValues));
    return Core::Pointer<Engine::BitmapFont>(new Engine::BitmapFont(TempPath(name)));
}

// A mesh of six indexed vertices in one group.
inline Core::Pointer<Engine::Mesh> QuadMesh(bool blended)
{
    Core::Pointer<Engine::Mesh> mesh(new Engine::Mesh());
    for (int i = 0; i < 6; ++i) {
        mesh->AddVertex(Math::Vector3D());
        mesh->AddIndex(static_cast<uint32_t>(i));
    }
    mesh->AddPrimitiveGroup(Engine::PrimitiveGroup(0, 5, -1, blended));
    return mesh;
}

// The scratch boxes box unions use, made once for the test program.
class ScratchBoxes : public ::testing::Environment {
public:
    void SetUp() override { Math::CreateScratchBoxes(); }
    void TearDown() override { Math::DestroyScratchBoxes(); }
};

class GLScene : public ::testing::Test {
public:
    static constexpr int kSize = 64;

    static void SetUpTestSuite() { Harness::OpenGLWindow(kSize, kSize, s_window, s_renderer); }
    static void TearDownTestSuite() { Harness::CloseGLWindow(s_window, s_renderer); }

protected:
    void SetUp() override
    {
        if (s_renderer == nullptr)
            GTEST_SKIP() << "no display";
        scene = Core::Pointer<Engine::SceneGraph>(new Engine::SceneGraph(s_renderer->Get()));
        scene->SetViewCount(1);
        scene->SetCurrentView(0);
        // 90 degrees vertical: at distance size/2 the view is size units high.
        camera = Core::Pointer<Engine::Camera>(new Engine::Camera(90.0f, 1.0f, 1000.0f));
        cameraMount = Core::Pointer<Engine::TransformationGroup>(new Engine::TransformationGroup());
        cameraMount->SetLocalMatrix(Math::Matrix4::Translation(0.0f, 0.0f, kSize / 2.0f));
        cameraMount->AddChild(camera);
        scene->AddChild(cameraMount);
        viewport = Core::Pointer<Engine::Viewport>(new Engine::Viewport(0, 0, kSize, kSize, 0));
        viewport->SetClearColor(Math::Color(0.0f, 0.0f, 0.0f, 1.0f));
    }

    void TearDown() override
    {
        scene.Reset();
    }

    // A transformation group at (x, y) under the scene graph.
    Core::Pointer<Engine::TransformationGroup> Mount(float x, float y)
    {
        Core::Pointer<Engine::TransformationGroup> group(new Engine::TransformationGroup());
        group->SetLocalMatrix(Math::Matrix4::Translation(x, y, 0.0f));
        scene->AddChild(group);
        return group;
    }

    void RenderFrame()
    {
        scene->UpdateScene(0.0f);
        scene->RenderView(camera, viewport);
    }

    // View `view` of a frame of two: through the camera into the left
    // (view 0) or the right (view 1) half of the window.
    void RenderHalf(int view, const Core::Pointer<Engine::Camera>& through)
    {
        scene->SetViewCount(2);
        scene->SetCurrentView(view);
        Core::Pointer<Engine::Viewport> half(new Engine::Viewport(view == 0 ? 0 : kSize / 2, 0, kSize / 2, kSize, 0));
        scene->RenderView(through, half);
    }

    static Renderer::OGLRenderer& R() { return *s_renderer->Get(); }

    // Pixel at world point (x, y) of the plane z = 0.
    std::vector<int> At(int x, int y)
    {
        std::vector<uint8_t> bytes;
        R().ReadPixels(bytes);
        const size_t row = (kSize * 3 + 3) / 4 * 4;
        const int px = kSize / 2 + x;
        const int py = kSize / 2 + y;
        const uint8_t* p = &bytes.at(static_cast<size_t>(py) * row + static_cast<size_t>(px) * 3);
        return {p[0], p[1], p[2]};
    }

    Core::Pointer<Engine::SceneGraph> scene;
    Core::Pointer<Engine::Camera> camera;
    Core::Pointer<Engine::TransformationGroup> cameraMount;
    Core::Pointer<Engine::Viewport> viewport;

    static PAL::Window* s_window;
    static Core::Pointer<Renderer::OGLRenderer>* s_renderer;
};

inline PAL::Window* GLScene::s_window = nullptr;
inline Core::Pointer<Renderer::OGLRenderer>* GLScene::s_renderer = nullptr;

// Colour channels within a tolerance.
inline ::testing::AssertionResult Near(const std::vector<int>& got, int r, int g, int b, int tolerance = 8)
{
    if (std::abs(got[0] - r) <= tolerance && std::abs(got[1] - g) <= tolerance && std::abs(got[2] - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got[0] << ", " << got[1] << ", " << got[2] << "), want ("
                                         << r << ", " << g << ", " << b << ")";
}

} // namespace EngineTest

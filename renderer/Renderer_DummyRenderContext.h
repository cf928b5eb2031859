#pragma once

namespace PAL {
class Window;
}

namespace Renderer {

// A hidden 100 x 100 window with an OpenGL context, current while the object
// lives, so the window system's formats can be asked before the renderer's
// own context exists. Whatever was current before is current again after.
class DummyRenderContext {
 public:
  DummyRenderContext();
  ~DummyRenderContext();
  DummyRenderContext(const DummyRenderContext&) = delete;
  DummyRenderContext& operator=(const DummyRenderContext&) = delete;

  // False without a display or when no context could be made.
  bool IsValid() const { return m_context != nullptr; }

 private:
  PAL::Window* m_window = nullptr;
  void* m_context = nullptr;
  void* m_previousWindow = nullptr;
  void* m_previousContext = nullptr;
  bool m_libraryLoaded = false;
};

}  // namespace Renderer

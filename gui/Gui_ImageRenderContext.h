#pragma once
#include "engine/Engine_TextRenderContext.h"

namespace GUI {

// The quad of one skin-image piece. Before it is drawn it sets its filter
// mode on the image effect it is drawn with.
class ImageRenderContext : public Engine::TextRenderContext {
public:
    ImageRenderContext() : filterMode(0) {}

    void Reset() override;
    void PrepareDraw() override;

    int filterMode;
};

} // namespace GUI

/*
 * A skin-image quad context that pushes its own filter mode into an image effect right before each
 * draw.
 */
#include "gui/Gui_ImageRenderContext.h"

#include "gui/Gui_ImageEffect.h"

namespace GUI {

void ImageRenderContext::Reset()
{
    filterMode = 0;
    Engine::TextRenderContext::Reset();
}

void ImageRenderContext::PrepareDraw()
{
    if (ImageEffect* imageEffect = dynamic_cast<ImageEffect*>(effect.Get())) {
        imageEffect->SetFilterMode(filterMode);
        imageEffect->ApplyParameters();
    }
}

} // namespace GUI

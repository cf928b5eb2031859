#pragma once
#include "core/Core_Pointer.h"
#include "core/Core_String.h"
#include "engine/Engine_BitmapFont.h"

#include <map>

namespace Engine {

// Fonts shared by exact name. The rendering application owns one and
// publishes it; the empty name is the default font.
class FontCache {
public:
    Core::Pointer<BitmapFont> GetBitmapFont(const Core::String& name);
    void Clear() { m_fonts.clear(); }
    std::size_t GetCount() const { return m_fonts.size(); }

    // The published cache, or null.
    static FontCache* GetInstance();
    static void SetInstance(FontCache* cache);

private:
    std::map<Core::String, Core::Pointer<BitmapFont>> m_fonts;
};

// The published cache's font of that name; a font built on its own when no
// cache is published.
Core::Pointer<BitmapFont> GetBitmapFont(const Core::String& name);

} // namespace Engine

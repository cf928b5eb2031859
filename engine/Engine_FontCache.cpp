/*
 * Shares one font per exact name, made on first request, and keeps the published cache in a
 * file-local pointer.
 */
#include "engine/Engine_FontCache.h"

namespace Engine {

namespace {
FontCache* g_instance = nullptr;
} // namespace

Core::Pointer<BitmapFont> FontCache::GetBitmapFont(const Core::String& name)
{
    // One lower_bound both finds a hit and hints where a miss is inserted.
    std::map<Core::String, Core::Pointer<BitmapFont>>::iterator it = m_fonts.lower_bound(name);
    if (it != m_fonts.end() && it->first == name)
        return it->second;
    return m_fonts.emplace_hint(it, name, Core::Pointer<BitmapFont>(new BitmapFont(name)))->second;
}

FontCache* FontCache::GetInstance()
{
    return g_instance;
}

void FontCache::SetInstance(FontCache* cache)
{
    g_instance = cache;
}

Core::Pointer<BitmapFont> GetBitmapFont(const Core::String& name)
{
    if (FontCache* cache = FontCache::GetInstance())
        return cache->GetBitmapFont(name);
    // Unshared: each call here builds a new font.
    return Core::Pointer<BitmapFont>(new BitmapFont(name));
}

} // namespace Engine

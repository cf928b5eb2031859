// Texture loading (decode, mip levels, conversion, upload) through
// CreateTexture on the game's own pictures. Needs a display (run under
// xvfb-run) and the Resources tree beside the executable. For each set it
// prints the median of five rounds in ms per load, and a checksum of every
// uploaded level read back from the device, so a faster loader can be shown
// to upload the same bytes.
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pal/PAL_Directory.h"
#include "pal/PAL_Executable.h"
#include "pal/PAL_Video.h"
#include "pal/PAL_Window.h"
#include "renderer/Internal_OGLRenderer.h"
#include "renderer/Renderer_ITexture.h"
#include "renderer/Renderer_ImageDecoding.h"

namespace {

const int kRounds = 5;

struct TextureSet {
    std::string name;
    std::vector<std::string> files;  // engine paths
};

// Every PNG of the folders the game's levels take their textures from.
std::vector<std::string> PngsIn(const std::string& folder)
{
    std::vector<Core::String> entries;
    PAL::ListDirectory(folder.c_str(), entries);
    std::vector<std::string> files;
    for (const Core::String& entry : entries) {
        const std::string name = entry.c_str();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
            files.push_back(folder + "\\" + name);
        else if (name != "." && name != ".." && PAL::IsDirectory((folder + "\\" + name).c_str()))
            for (const std::string& inner : PngsIn(folder + "\\" + name))
                files.push_back(inner);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// FNV-1a over every level of the bound texture, as the device holds it.
uint64_t LevelChecksum(unsigned int handle, uint64_t hash)
{
    glBindTexture(GL_TEXTURE_2D, handle);
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<unsigned char> bytes;
    for (GLint level = 0;; ++level) {
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
        if (w == 0 || h == 0)
            break;
        bytes.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        for (unsigned char b : bytes)
            hash = (hash ^ b) * 1099511628211ull;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    glBindTexture(GL_TEXTURE_2D, 0);
    return hash;
}

// Loads every file of the set once; the textures are dropped at the end, so
// the cache gives the next round nothing.
double LoadRoundMs(const TextureSet& set)
{
    std::vector<Core::Pointer<Renderer::ITexture>> held;
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& file : set.files)
        held.push_back(Renderer::CreateTexture(file.c_str(), true));
    glFinish();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

uint64_t SetChecksum(const TextureSet& set)
{
    uint64_t hash = 14695981039346656037ull;
    for (const std::string& file : set.files) {
        Core::Pointer<Renderer::ITexture> texture = Renderer::CreateTexture(file.c_str(), true);
        hash = LevelChecksum(texture->GetHandle(), hash);
    }
    return hash;
}

} // namespace

int main()
{
    if (std::getenv("DISPLAY") == nullptr || !PAL::InitVideo()) {
        std::fprintf(stderr, "renderer_bench: no display (run under xvfb-run)\n");
        return 1;
    }
    const std::string resources = std::string(PAL::GetExecutableDirectory()) + "/Resources";
    std::vector<TextureSet> sets = {
        {"background 2560x1920", {resources + "\\Animations\\BACKGROUND.png"}},
        {"screen 800x600", {resources + "\\Animations\\PAUSEMENU.png"}},
        {"all game pictures", {}},
    };
    for (const char* folder : {"Animations", "ParticleSystems", "Fonts"})
        for (const std::string& file : PngsIn(resources + "\\" + folder))
            sets[2].files.push_back(file);

    PAL::Window window(1024, 768);
    Renderer::DisplayParameters parameters(1024, 768);
    parameters.window = &window;
    parameters.fullScreen = false;
    parameters.verticalSync = false;
    {
        Core::Pointer<Renderer::OGLRenderer> renderer = Renderer::OGLRenderer::Create(parameters);
        std::printf("%-22s %6s %12s %12s  %s\n", "set", "files", "ms/load", "ms/set", "level checksum");
        for (const TextureSet& set : sets) {
            if (set.files.empty()) {
                std::fprintf(stderr, "renderer_bench: no pictures under %s\n", resources.c_str());
                return 1;
            }
            std::vector<double> rounds;
            for (int r = 0; r < kRounds; ++r)
                rounds.push_back(LoadRoundMs(set));
            std::sort(rounds.begin(), rounds.end());
            const double median = rounds[kRounds / 2];
            std::printf("%-22s %6zu %12.2f %12.2f  %016llx\n", set.name.c_str(), set.files.size(),
                        median / static_cast<double>(set.files.size()), median,
                        static_cast<unsigned long long>(SetChecksum(set)));
        }
        // The decoder alone, the part of a load the levels do not touch;
        // after the loads, so the allocator is as warm as theirs.
        std::vector<double> decodes;
        for (int r = 0; r < kRounds; ++r) {
            Renderer::DecodedImage image;
            const auto start = std::chrono::steady_clock::now();
            Renderer::DecodeImageFile(sets[0].files[0].c_str(), image);
            decodes.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(decodes.begin(), decodes.end());
        std::printf("%-22s %6d %12.2f\n", "background decode only", 1, decodes[kRounds / 2]);
    }
    return 0;
}

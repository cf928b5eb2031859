#pragma once

namespace Engine {

// What a rendering application is built with.
struct ApplicationSettings {
    int width;
    int height;
    int refreshRate;  // Hz, used in full screen
    int samples;      // 0: no multisampling
    unsigned char fullScreen;
    unsigned char verticalSync;

    ApplicationSettings(int width_, int height_)
        : width(width_), height(height_), refreshRate(85), samples(0), fullScreen(0), verticalSync(1)
    {
    }
};

} // namespace Engine

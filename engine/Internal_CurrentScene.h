#pragma once
#include "math/Math_Frustum.h"

namespace Engine {

// What nodes and the render queue read of the current scene graph: its
// culling frustum and stamp, and which view of the frame it renders. The
// scene graph that becomes current points these at its own fields, so the
// readers below it never reach the scene graph itself.
class CurrentScene {
public:
    static void Set(void* owner, const Math::Frustum* frustum, const unsigned long long* stamp, const int* view,
                    const int* viewCount)
    {
        s_owner = owner;
        s_frustum = frustum;
        s_stamp = stamp;
        s_view = view;
        s_viewCount = viewCount;
    }
    // Forgets the scene when it is still the current one.
    static void Forget(const void* owner)
    {
        if (s_owner == owner)
            Set(nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    // The scene graph that set these, or null.
    static void* GetOwner() { return s_owner; }
    // Null without a current scene graph.
    static const Math::Frustum* GetCullingFrustum() { return s_frustum; }
    static unsigned long long GetCullingStamp() { return *s_stamp; }
    // True without a current scene graph.
    static bool IsLastView() { return !s_view || *s_view == *s_viewCount - 1; }

private:
    static inline void* s_owner = nullptr;
    static inline const Math::Frustum* s_frustum = nullptr;
    static inline const unsigned long long* s_stamp = nullptr;
    static inline const int* s_view = nullptr;
    static inline const int* s_viewCount = nullptr;
};

} // namespace Engine

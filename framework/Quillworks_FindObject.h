#pragma once
#include "core/Core_String.h"
#include "framework/Quillworks_Game.h"
#include "framework/Quillworks_Layer.h"
#include "framework/Quillworks_Level.h"

#include <vector>

namespace Quillworks {

// Level-wide lookups over the current level's layers in order; the first
// object that is a T (derived classes match) wins. Null without a level.
template <class T>
T* FindObject(const Core::String& name)
{
    Game* game = Game::GetInstance();
    Level* level = game ? game->GetCurrentLevel() : nullptr;
    if (!level)
        return nullptr;
    for (unsigned int i = 0; i < level->GetLayersCount(); ++i)
        if (T* found = level->GetLayer(i)->FindObject<T>(name))
            return found;
    return nullptr;
}

template <class T>
T* FindObjectById(int id)
{
    Game* game = Game::GetInstance();
    Level* level = game ? game->GetCurrentLevel() : nullptr;
    if (!level)
        return nullptr;
    for (unsigned int i = 0; i < level->GetLayersCount(); ++i)
        if (T* found = level->GetLayer(i)->FindObjectById<T>(id))
            return found;
    return nullptr;
}

// Every object of that name, layer by layer; no class test.
inline void GetGameObjectsByName(const Core::String& name, std::vector<GameObject*>& out)
{
    out.clear();
    Game* game = Game::GetInstance();
    if (Level* level = game ? game->GetCurrentLevel() : nullptr)
        level->GetGameObjectsByName(name, out);
}

} // namespace Quillworks

/*
 * After idleWait runs out, each update either spends spawnCooldown or clones one of the msmiley
 * masters with a path mode onto layer 1. smileyCount chooses the master and mode and is lowered
 * again by SmileyGone. OnStart also resets the record's checkpoint to 0.
 */
#include "game/screens/KELMIR_MainMenuClass.h"

#include "core/Core_ClassRegistry.h"
#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_Random.h"
#include "game/screens/KELMIR_MenuDozeroClass.h"
#include "game/KELMIR_ActorSupport.h"
#include "game/KELMIR_GameRecord.h"

QUILL_REGISTER_CLASS(MainMenuClass, "MainMenuClass")

void MainMenuClass::OnStart()
{
    spawnCooldown = 0;
    smileyCount = 0;
    idleWait = 3600;
    if (GameRecord* record = Actors::RunningRecord())
        record->checkpoint = 0;
}

void MainMenuClass::ScriptUpdate(float dt)
{
    (void)dt;
    if (idleWait != 0)
        --idleWait;
    else
        SpawnDozero();
}

void MainMenuClass::SpawnDozero()
{
    if (spawnCooldown != 0) {
        --spawnCooldown;
        return;
    }
    MenuDozeroClass* masters[3] = {Quillworks::FindObject<MenuDozeroClass>("msmiley1"),
                                   Quillworks::FindObject<MenuDozeroClass>("msmiley2"),
                                   Quillworks::FindObject<MenuDozeroClass>("msmiley3")};
    // Counts 0 to 14 use a random master in mode 1 with a 5-update gap; 15–17, 18–20 and 21–39 use
    // masters 1, 2 and 3 in modes 2, 3 and 4 with 10-update gaps. At 40 the menu waits 240 updates
    // and tries again.
    const int c = smileyCount;
    MenuDozeroClass* master = nullptr;
    int mode = 0, cooldown = 0;
    if (c < 15) {
        master = masters[Quillworks::RandomInt(0, 2)];
        mode = 1;
        cooldown = 5;
    } else if (c < 18) {
        master = masters[0];
        mode = 2;
        cooldown = 10;
    } else if (c < 21) {
        master = masters[1];
        mode = 3;
        cooldown = 10;
    } else if (c < 40) {
        master = masters[2];
        mode = 4;
        cooldown = 10;
    } else {
        idleWait = 240;
        return;
    }
    // A missing master still advances the count and spends the cooldown, so its slot in the face
    // stays empty.
    if (master) {
        Core::Pointer<MenuDozeroClass> clone(static_cast<MenuDozeroClass*>(master->Clone()));
        clone->SetPathMode(mode);
        if (Quillworks::Layer* layer = GetLayer(1))
            layer->AddGameObject(clone.Get());
    }
    spawnCooldown = cooldown;
    smileyCount = c + 1;
}

/*
 * Registers the fading charger and runs its fade after the state machine: a countdown from 160
 * sets the sprite's opacity, and the health bar sprites copy it.
 */
#include "game/enemies/KELMIR_ExYourNotClass.h"

#include "game/KELMIR_ContentClasses.h"

KELMIR_DEFINE_GAME_CLASS(ExYourNotClass)
KELMIR_REGISTER_SPRITE(ExYourNotClass);

const Minion::Kind ExYourNotClass::kind = {MinionKinds::ExYourNot, "", "EXYOURNOT_ATTACK",
                                           "EXYOURNOT_DEFAULT", 10, "mexyourattacksound",
                                           "I AM COMING\nFOR YOU.", nullptr};

void ExYourNotClass::OnStart()
{
    fadeTimer = 0;
    ChargerMinion::OnStart();
}

void ExYourNotClass::ExtraStep()
{
    // A dead one is drawn fully opaque here.
    if (Actors::Is(GetName(), "dead")) {
        SetOpacity(1.0f);
    } else if (fadeTimer > 100) {
        SetOpacity(static_cast<float>(fadeTimer - 100) / 60.0f);
        --fadeTimer;
    } else if (fadeTimer > 60) {
        SetOpacity(0.0f);
        --fadeTimer;
    } else if (fadeTimer > 0) {
        SetOpacity(static_cast<float>(60 - fadeTimer) / 60.0f);
        --fadeTimer;
    } else {
        fadeTimer = 160;
    }
    Quillworks::Sprite* fill = Quillworks::FindObjectById<Quillworks::Sprite>(healthBarId);
    Quillworks::Sprite* frame = Quillworks::FindObjectById<Quillworks::Sprite>(barId);
    if (fill && frame) {
        fill->SetOpacity(GetOpacity());
        frame->SetOpacity(GetOpacity());
    }
}

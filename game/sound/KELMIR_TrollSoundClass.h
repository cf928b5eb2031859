#pragma once

#include "game/sound/KELMIR_MasterSoundClass.h"

// The troll's sounds: its evade sounds never overlap one another.
class TrollSoundClass : public MasterSoundClass {
public:
    // The mark of the troll, the one requester these sounds follow.
    struct Requester {};

    TrollSoundClass() {}
    TrollSoundClass(const Core::String& path, int mode, float intensity, bool loop, float split, bool whole)
        : MasterSoundClass(path, mode, intensity, loop, split, whole)
    {
    }
    TrollSoundClass(const TrollSoundClass& other) : MasterSoundClass(other) {}
    Core::Object* Clone() const override { return new TrollSoundClass(*this); }
    const char* GetClassName() const override;
    void ScriptUpdate(float dt) override
    {
        (void)dt;
        FollowRequester();
    }
    void Play(int requesterId, bool restart, int hold, const Math::Point2D& position);
    using MasterSoundClass::Play;

protected:
    Quillworks::GameObject* FindRequester(int id) const override { return FindMarkedRequester<Requester>(id); }
};

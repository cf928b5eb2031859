#pragma once

#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_Sound.h"
#include "math/Math_Point2D.h"

// Base of the game's sound objects: plays for a requester, follows it while
// it sounds, pauses with the game and refuses requests during a hold.
class MasterSoundClass : public Quillworks::Sound {
public:
    MasterSoundClass();
    MasterSoundClass(const Core::String& path, int mode, float intensity, bool loop, float split, bool whole);
    MasterSoundClass(const MasterSoundClass& other);
    ~MasterSoundClass() override;

    Core::Object* Clone() const override { return new MasterSoundClass(*this); }
    const char* GetClassName() const override;
    int GetSize() const override { return sizeof(MasterSoundClass); }
    void OnStart() override;
    void ScriptUpdate(float dt) override { (void)dt; }

    // Plays for the requester unless a hold is running.
    void PlayAt(int requesterId, bool restart, int hold, const Math::Point2D& position);
    void UpdatePlayState();

    bool IsPlayingMarked() const { return m_playing; }
    int GetRequesterId() const { return m_requesterId; }
    int GetHoldCounter() const { return m_hold; }

protected:
    void PlaySteps(int requesterId, bool restart, int hold, const Math::Point2D& position);
    // The per-run behaviour of the sounds that follow their requester.
    void FollowRequester();
    // The requester as the followed class, or null; any game object here.
    virtual Quillworks::GameObject* FindRequester(int id) const;

    bool m_playing;
    int m_requesterId;
    int m_hold;
};

// The object of that id when it carries the mark `Requester`, else null.
// A sound marks the classes it follows with an empty base, so that it need
// not know the classes, which stand on higher floors.
template <class Requester>
Quillworks::GameObject* FindMarkedRequester(int id)
{
    if (id < 0)
        return nullptr;
    Quillworks::GameObject* object = Quillworks::FindObjectById<Quillworks::GameObject>(id);
    return dynamic_cast<Requester*>(object) ? object : nullptr;
}

// The sound classes that only differ in the class of requester they follow;
// a requester of another class (one without the sound's Requester base) is
// not followed.
#define KELMIR_FOLLOWING_SOUND(Class)                                                                \
    class Class : public MasterSoundClass {                                                          \
    public:                                                                                          \
        struct Requester {};                                                                         \
        Class() {}                                                                                   \
        Class(const Core::String& path, int mode, float intensity, bool loop, float split, bool whole) \
            : MasterSoundClass(path, mode, intensity, loop, split, whole)                            \
        {                                                                                            \
        }                                                                                            \
        Class(const Class& other) : MasterSoundClass(other) {}                                       \
        Core::Object* Clone() const override { return new Class(*this); }                            \
        const char* GetClassName() const override;                                                   \
        void ScriptUpdate(float dt) override                                                         \
        {                                                                                            \
            (void)dt;                                                                                \
            FollowRequester();                                                                       \
        }                                                                                            \
                                                                                                     \
    protected:                                                                                       \
        Quillworks::GameObject* FindRequester(int id) const override                                 \
        {                                                                                            \
            return FindMarkedRequester<Requester>(id);                                               \
        }                                                                                            \
    }

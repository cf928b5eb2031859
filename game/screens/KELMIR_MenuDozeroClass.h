#pragma once

#include "framework/Quillworks_Sprite.h"
#include "game/KELMIR_ContentClasses.h"
#include "game/screens/KELMIR_PathFollower.h"
#include "game/screens/KELMIR_SmileyMenu.h"

// A menu smiley: runs along one of four curves that draw a face; during the
// menu's idle wait it flies off and destroys itself.
class MenuDozeroClass : public Quillworks::Sprite {
public:
    enum { FollowerCount = 4 };
    // The engine path, below the game's folder, of a follower's curve file.
    static const char* CurveFile(int follower);

    MenuDozeroClass();
    explicit MenuDozeroClass(const AnimationList& animations);
    MenuDozeroClass(const MenuDozeroClass& other);
    ~MenuDozeroClass() override;
    Core::Object* Clone() const override { return new MenuDozeroClass(*this); }
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override { return sizeof(MenuDozeroClass); }
    void Destroy() override;
    void OnStart() override;
    void ScriptUpdate(float dt) override;
    void FollowPath(float dt);

    void SetPathMode(int mode) { m_pathMode = mode; }
    int GetPathMode() const { return m_pathMode; }
    PathFollower& GetFollower(int i) { return m_followers[i]; }

private:
    PathFollower m_followers[FollowerCount];
    int m_pathMode;
    Math::Vector2D m_direction;
    int m_exitCountdown;
};

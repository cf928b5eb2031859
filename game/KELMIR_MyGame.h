#pragma once

#include "game/KELMIR_GameServices.h"

#include <string>

// The game's application object: the framework game plus the record that
// outlives every level (GameRecord), the global keys and the contact filter.
class MyGame : public GameServices {
public:
    MyGame(Quillworks::LevelFactory* factory, const Engine::ApplicationSettings& settings, int firstLevel);
    ~MyGame() override;

    const char* GetClassName() const override;
    int GetSize() const override { return sizeof(MyGame); }

    void OnLevelStarted() override;
    void OnUpdate(float dt) override;
    bool GetContactProperties(Quillworks::GameObject* a, Quillworks::GameObject* b, float& restitution,
                              float& friction) override;

    bool CanCollide(Quillworks::GameObject* a, Quillworks::GameObject* b) const;
    void SaveGame() override;
    void SaveGameIfChanged() override;
    void LoadGame() override;
    void CheckCheatSequence();

    // Where the save file lives; tests point it elsewhere.
    void SetSavePath(const std::string& path) { m_savePath = path; }
    const std::string& GetSavePath() const { return m_savePath; }

private:
    void StorePlayersExperience();

    std::string m_savePath;
    std::string m_lastSaved;
};

// The running game as the game's own class; null before it exists.
MyGame* GetGame();

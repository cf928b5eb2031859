#pragma once

#include "framework/Quillworks_Game.h"
#include "game/KELMIR_GameRecord.h"
#include "game/KELMIR_SaveService.h"

#include <string>

// The game's application object: the framework game plus the record that
// outlives every level (GameRecord), its save file (SaveService), the global
// keys and the contact filter. The levels and screens see only the record
// and the save file, through Actors::Record() and Actors::Saves().
class MyGame : public Quillworks::Game, public GameRecord, public SaveService {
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
    bool SaveGame() override;
    void SaveGameIfChanged() override;
    void LoadGame() override;
    void SaveAndQuit() override;
    void CheckCheatSequence();

    // A short text in the current level's HUD for a few seconds; a newer
    // one replaces it.
    void ShowNotice(const Core::String& text);
    static const char* NoticeName() { return "noticetext"; }
    // Frames a notice shows for; a quit after a failed save waits as long.
    enum { NoticeFrames = 180 };

    // Where the save file lives; tests point it elsewhere.
    void SetSavePath(const std::string& path) { m_savePath = path; }
    const std::string& GetSavePath() const { return m_savePath; }

private:
    void StorePlayersExperience();
    void ReportSaveFailure(const std::string& error);

    std::string m_savePath;
    std::string m_lastSaved;
    std::string m_lastFailed;
    // Frames left before a delayed quit, and before the notice goes; 0 when
    // none is pending.
    int m_quitCountdown = 0;
    int m_noticeCountdown = 0;
};

// The running game as the game's own class; null before it exists.
MyGame* GetGame();

// The game's factory, named by the program that runs it.
Core::Pointer<Engine::Application> CreateKelmirGame(const char* commandLine);

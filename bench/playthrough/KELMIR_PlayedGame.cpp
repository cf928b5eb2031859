/*
 * Builds a fresh game for a program to play. Object ids are restarted and the camera's listener is
 * cleared before the game exists, so a second game built in the same process gets the same ids as
 * the first.
 */
#include "bench/playthrough/KELMIR_PlayedGame.h"

#include "app/App_ApplicationSettings.h"
#include "framework/Quillworks_Camera.h"
#include "framework/Quillworks_GameObject.h"
#include "game/content/KELMIR_MyGame.h"
#include "game/content/KELMIR_MyLevelFactory.h"

MyGame* NewPlayedGame(int levelIndex, const std::string& saveDir)
{
    Quillworks::GameObject::ResetIdCounter();
    Quillworks::Camera::SetActiveListener(nullptr);
    Engine::ApplicationSettings settings(1024, 768);
    settings.fullScreen = 0;
    settings.verticalSync = 0;
    MyGame* game = new MyGame(new MyLevelFactory(), settings, levelIndex);
    game->LockFrameRate(false);
    game->SetSavePath(saveDir + "/Saves/savefile.sav");
    return game;
}

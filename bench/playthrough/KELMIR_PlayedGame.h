#pragma once

#include <string>

class MyGame;

// A game for a program that plays it: a 1024 x 768 window without vertical
// sync or a frame lock, object ids counted from the start, no listener left
// from an earlier game, and the save file kept in `saveDir`. Its first level
// is built by the first frame the caller runs.
MyGame* NewPlayedGame(int levelIndex, const std::string& saveDir);

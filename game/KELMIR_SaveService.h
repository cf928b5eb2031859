#pragma once

// What the levels and screens ask of the save file: writing the record,
// reading it back, and the save that ends the program. MyGame implements it;
// they reach it through Actors::Saves() and never see the game object.
class SaveService {
public:
    virtual ~SaveService() = default;

    // A save that fails is told on screen and on stderr; the old file stays.
    // True when the file holds the record.
    virtual bool SaveGame() = 0;
    // Writes only when the record differs from the last write or the last
    // failed one (the lose screen asks every frame).
    virtual void SaveGameIfChanged() = 0;
    virtual void LoadGame() = 0;
    // Saves and ends the program; after a failed save the program stays for
    // as long as the notice shows, so that it can be read.
    virtual void SaveAndQuit() = 0;
};

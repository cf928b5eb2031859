#pragma once

// The one list of minion kinds. Every other order of them (the stats rows,
// the spawn order of the main level, the saved kill counts and the HUD's
// counters) is read from this table, so a kind is added or moved here only.
namespace MinionKinds {

// A row of the table; also the row of its stats in GameTables.
enum Id { Geometrash, Dummytrash, Quadripectoral, ExYour, ExYourNot, And, AndNot, Count };

struct Row {
    Id id;
    const char* name;     // the live object's name
    const char* master;   // the content's master that spawns clone
    int spawnRank;        // place in the main level's spawn order; -1 never spawned
    int recordSlot;       // slot of its saved kill count
    const char* killText; // the HUD's kill counter
};

// The tutorial dummy lives under the geometrash's name and counts as one.
inline constexpr Row kRows[Count] = {
    {Geometrash, "geometrash", "mgeometrash", 0, 0, "trashcount"},
    {Dummytrash, "geometrash", "mdummytrash", -1, 0, "trashcount"},
    {Quadripectoral, "quadripectoral", "mquadripectoral", 1, 1, "quadcount"},
    {ExYour, "exyour", "mexyour", 2, 2, "exyourcount"},
    {ExYourNot, "exyournot", "mexyournot", 4, 3, "exyournotcount"},
    {And, "and", "mand", 3, 4, "andcount"},
    {AndNot, "andnot", "mandnot", 5, 5, "andnotcount"},
};

constexpr const Row& Of(Id id) { return kRows[id]; }
constexpr const char* Name(Id id) { return kRows[id].name; }
constexpr const char* Master(Id id) { return kRows[id].master; }

constexpr int CountWhere(int Row::*field)
{
    int highest = -1;
    for (const Row& row : kRows)
        highest = row.*field > highest ? row.*field : highest;
    return highest + 1;
}
// Kinds the level spawns, and kill counts the record keeps.
inline constexpr int SpawnCount = CountWhere(&Row::spawnRank);
inline constexpr int RecordCount = CountWhere(&Row::recordSlot);

// The first row holding that value in the field; Count when none does.
constexpr Id Find(int Row::*field, int value)
{
    for (const Row& row : kRows)
        if (row.*field == value)
            return row.id;
    return Count;
}
constexpr Id BySpawnRank(int rank) { return Find(&Row::spawnRank, rank); }
constexpr Id ByRecordSlot(int slot) { return Find(&Row::recordSlot, slot); }

constexpr bool RowsInPlace()
{
    for (int i = 0; i < Count; ++i)
        if (kRows[i].id != i)
            return false;
    return true;
}
// Each spawn rank below the count names one kind and each slot at least
// one, so both orders are whole.
constexpr bool OrdersWhole()
{
    for (int r = 0; r < SpawnCount; ++r) {
        int holders = 0;
        for (const Row& row : kRows)
            holders += row.spawnRank == r;
        if (holders != 1)
            return false;
    }
    for (int s = 0; s < RecordCount; ++s)
        if (ByRecordSlot(s) == Count)
            return false;
    return true;
}
static_assert(RowsInPlace(), "each row stands at its id");
static_assert(OrdersWhole(), "spawn ranks and record slots leave no gap");

} // namespace MinionKinds

/*
 * Turns the saved part of a GameRecord into text and back, and writes or reads that text through
 * the PAL file calls. ForEachField fixes the order and range of the 28 saved fields. Collect
 * clamps each field. Format stores value v at position i as (v + 1) times that position's
 * multiplier, in lowercase hex ending in 'g'. Parse undoes this and rejects any group that is not
 * such a multiple or is out of range. Write makes the parent folder first, WriteIfChanged skips
 * unchanged text, and Read caps the file size before parsing.
 */
#include "game/KELMIR_SaveFile.h"

#include "game/KELMIR_GameRecord.h"

#include "pal/PAL_SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <sys/types.h>

namespace {

// Fixed forever: files written by one build are read by the next.
const uint32_t multipliers[SaveFile::FieldCount] = {
    37, 41, 43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 89, 97,
    101, 103, 107, 109, 113, 127, 131, 137, 139, 149, 151, 157, 163, 167};

// Largest value whose scrambled form still fits 32 bits.
uint32_t MaxValue(int position)
{
    // At position 0 with 37: 4294967295 / 37 = 116080197, minus 1 is 116080196, and (116080196 +
    // 1) × 37 = 4294967289 still fits.
    return UINT32_MAX / multipliers[position] - 1;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Values a loaded field may hold; anything else means a damaged file.
enum Range { Character, Flag, Positive, Count };

bool InRange(Range range, uint32_t v)
{
    switch (range) {
    case Character:
        return v < GameRecord::CharacterCount;
    case Flag:
        return v <= 1;
    case Positive:
        return v >= 1;
    default:
        // The Count range accepts any non-negative int32.
        return v <= INT32_MAX;
    }
}

static_assert(GameRecord::KindCount == 9, "the file holds nine kill counts and flags");

// The saved fields in file order, each with its range: the one list that
// writing, reading and checking follow.
template <class Record, class Visit>
void ForEachField(Record& r, Visit visit)
{
    // Adding, removing or moving a visit changes both the file layout and the multiplier each
    // field uses.
    visit(r.player1Character, Character);
    visit(r.player2Character, Character);
    for (auto& v : r.experience)
        visit(v, Count);
    for (auto& v : r.kills)
        visit(v, Count);
    for (auto& v : r.killFlags)
        visit(v, Flag);
    visit(r.achievementTarget, Positive);
    visit(r.achievementRecord, Count);
}

int32_t ClampToField(int position, int64_t v)
{
    // Negative values are saved as 0.
    if (v < 0)
        v = 0;
    if (v > int64_t(MaxValue(position)))
        v = MaxValue(position);
    if (v > INT32_MAX)
        v = INT32_MAX;
    return int32_t(v);
}

bool EnsureParentFolder(const std::string& path)
{
    const std::string::size_type slash = path.find_last_of('/');
    // Without a slash, or with only the root slash, there is no folder to make.
    if (slash == std::string::npos || slash == 0)
        return true;
    const std::string folder = path.substr(0, slash);
    struct stat st;
    if (stat(folder.c_str(), &st) == 0) {
        // Setting errno here lets Write's message report why the path failed.
        if (!S_ISDIR(st.st_mode))
            errno = ENOTDIR;
        return S_ISDIR(st.st_mode);
    }
    // Outer folders are made first, so "a/b/f.sav" makes "a" and then "a/b".
    if (!EnsureParentFolder(folder))
        return false;
    // EEXIST is accepted for a folder that appears between the stat and the mkdir.
    return mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST;
}

} // namespace

const char* SaveFile::DefaultPath()
{
    return "Saves/savefile.sav";
}

uint32_t SaveFile::Multiplier(int position)
{
    return position >= 0 && position < FieldCount ? multipliers[position] : 0;
}

void SaveFile::Collect(const GameRecord& r, uint32_t values[FieldCount])
{
    int n = 0;
    ForEachField(r, [&](const int32_t& field, Range) {
        // n is the file position, so each value is clamped against the multiplier Format will use
        // for it.
        values[n] = uint32_t(ClampToField(n, field));
        ++n;
    });
}

std::string SaveFile::Format(const GameRecord& record)
{
    uint32_t values[FieldCount];
    Collect(record, values);
    std::string text;
    char group[16];
    for (int i = 0; i < FieldCount; ++i) {
        // Art (2) at position 0 gives (2 + 1) × 37 = 111, written as "6fg".
        const uint32_t stored = (values[i] + 1u) * multipliers[i];
        std::snprintf(group, sizeof(group), "%xg", stored);
        text += group;
    }
    return text;
}

bool SaveFile::Parse(const std::string& text, GameRecord& record)
{
    uint32_t values[FieldCount];
    std::size_t at = 0;
    for (int i = 0; i < FieldCount; ++i) {
        // Whitespace before each group and at the end is skipped, and uppercase hex is accepted,
        // though Format writes neither.
        while (at < text.size() && IsSpace(text[at]))
            ++at;
        uint64_t stored = 0;
        int digits = 0;
        for (; at < text.size() && HexDigit(text[at]) >= 0; ++at) {
            // At most 8 hex digits are read, so a group never goes beyond 32 bits.
            if (++digits > 8)
                return false;
            stored = stored * 16 + uint64_t(HexDigit(text[at]));
        }
        if (digits == 0 || at >= text.size() || text[at] != 'g')
            return false;
        ++at;
        // Zero and non-multiples are rejected. "6fg" at position 0 gives 111 / 37 = 3, which loads
        // as 2.
        if (stored < multipliers[i] || stored % multipliers[i] != 0)
            return false;
        values[i] = uint32_t(stored / multipliers[i] - 1);
    }
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    // Any trailing text makes the file invalid.
    if (at != text.size())
        return false;

    // Fields are filled on a copy, so a range failure leaves the record unchanged. Unsaved fields
    // such as the difficulty keep their current values.
    GameRecord loaded = record;
    bool valid = true;
    int n = 0;
    ForEachField(loaded, [&](int32_t& field, Range range) {
        valid = valid && InRange(range, values[n]);
        field = int32_t(values[n++]);
    });
    if (!valid)
        return false;
    record = loaded;
    return true;
}

bool SaveFile::Write(const std::string& path, const GameRecord& record, std::string* error)
{
    if (!EnsureParentFolder(path)) {
        // errno still holds the error from EnsureParentFolder.
        if (error)
            *error = path + ": its folder cannot be made (" + std::strerror(errno) + ")";
        return false;
    }
    const std::string text = Format(record);
    return PAL::ReplaceFile(path, text.data(), text.size(), error);
}

bool SaveFile::WriteIfChanged(const std::string& path, const GameRecord& record, std::string& last,
                              std::string* error)
{
    const std::string text = Format(record);
    // Equal text counts as a success without writing.
    if (text == last)
        return true;
    if (!Write(path, record, error))
        return false;
    // last changes only after a successful write, so a failed write is tried again on the next
    // call.
    last = text;
    return true;
}

bool SaveFile::Read(const std::string& path, GameRecord& record, std::string* error)
{
    // A valid file is at most 28 x 9 bytes; anything much longer is not one.
    std::string text;
    // The size cap and any read error come from the PAL call; the record is not touched then.
    if (!PAL::ReadRegularFile(path, 4096, text, error))
        return false;
    if (Parse(text, record))
        return true;
    if (error)
        *error = path + ": not a saved game";
    return false;
}

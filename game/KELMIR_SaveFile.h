#pragma once

#include <cstdint>
#include <string>

class GameRecord;

// The players' progress between runs: 28 numbers, each scrambled with a
// multiplier of its own and written as lower-case hexadecimal ended by 'g'
// ("1a3g"), with nothing before, between or after them.
class SaveFile {
public:
    enum { FieldCount = 28 };

    // "Saves/savefile.sav" under the working directory.
    static const char* DefaultPath();

    // The file's text for a record.
    static std::string Format(const GameRecord& record);
    // All or nothing: on success the saved fields of `record` take the file's
    // values; on a short, garbled, over-long or out-of-range text the record
    // is left untouched and the result is false.
    static bool Parse(const std::string& text, GameRecord& record);

    // Writes through a temporary file flushed to the disk and renamed over
    // the old one, so a failed write never loses the last save. Creates the
    // file's folder when it is missing. False when nothing could be written,
    // with `error` (when given) naming the file and the reason.
    static bool Write(const std::string& path, const GameRecord& record, std::string* error = nullptr);
    // As Write, but skips the write when the text equals `last`, the text of
    // the last successful write, which it then updates. True when the file
    // holds the record's text.
    static bool WriteIfChanged(const std::string& path, const GameRecord& record, std::string& last,
                               std::string* error = nullptr);
    // False (record untouched) when the file is missing, not a regular file
    // or not valid; never waits on what stands at the path.
    static bool Read(const std::string& path, GameRecord& record, std::string* error = nullptr);

    static uint32_t Multiplier(int position);
    // The 28 plain values in file order.
    static void Collect(const GameRecord& record, uint32_t values[FieldCount]);
};

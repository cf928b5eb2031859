// The game's save file text, parsed into a progress record.

#include "fuzz/Fuzz_Support.h"
#include "game/KELMIR_GameRecord.h"
#include "game/KELMIR_SaveFile.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    GameRecord record;
    if (SaveFile::Parse(std::string(reinterpret_cast<const char*>(data), size), record))
        SaveFile::Format(record);
    return 0;
}

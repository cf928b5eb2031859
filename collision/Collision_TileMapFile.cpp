// Reader of the tile-map text file. The format is positional: labels are
// skipped by their length and values are read up to their separator.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdint>
#include <cstdlib>

#include "collision/Collision_TileMap.h"
#include "core/Core_Path.h"
#include "core/Core_RegularFile.h"

namespace Collision2D {

namespace {

// Limits that keep a damaged file from allocating without bound.
constexpr long kMaxSide = kMaxTileMapSide;
constexpr long kMaxCells = 1 << 24;
constexpr long kMaxTiles = 1 << 16;
constexpr long kMaxFrames = 1 << 16;
constexpr long kMaxUsedCells = 1 << 24;
// The file lists used cells only, so a sparse map may be larger than its
// file; past this many cells, each 16 cells need one byte of file.
constexpr long kCellsWithoutBytes = 1 << 16;
constexpr long kCellsPerByte = 16;
// A tile block is at least a heading newline, four labelled lines of one
// value each and the empty line after it.
constexpr long kMinTileBytes = 1 + (5 + 2) + (11 + 2) + (13 + 2) + (4 + 2) + 1;

// Characters of the file as text mode gives them: a carriage return right
// before a newline is dropped. End of file is -1.
class TextSource {
public:
    explicit TextSource(std::FILE* f) : file(f) {}

    int Next()
    {
        int c = std::fgetc(file);
        if (c == '\r') {
            const int n = std::fgetc(file);
            if (n == '\n')
                return '\n';
            if (n != EOF)
                std::ungetc(n, file);
        }
        return c;
    }

    bool Skip(int count)
    {
        for (int i = 0; i < count; ++i)
            if (Next() == EOF)
                return false;
        return true;
    }

    bool SkipLine()
    {
        for (;;) {
            const int c = Next();
            if (c == EOF)
                return false;
            if (c == '\n')
                return true;
        }
    }

    // Reads up to 12 characters until one of the separators; the value text
    // (at most 11 characters) goes to out. False at end of file or when no
    // separator comes within 12 characters.
    bool Value(const char* separators, char* out, int* separatorSeen = nullptr)
    {
        for (int i = 0; i < 12; ++i) {
            const int c = Next();
            if (c == EOF)
                return false;
            for (const char* s = separators; *s; ++s)
                if (c == *s) {
                    out[i] = '\0';
                    if (separatorSeen)
                        *separatorSeen = c;
                    return true;
                }
            out[i] = char(c);
        }
        return false;
    }

    bool Integer(const char* separators, long& value)
    {
        char buffer[13];
        if (!Value(separators, buffer))
            return false;
        errno = 0;
        long v = std::strtol(buffer, nullptr, 10);
        if (errno == ERANGE)
            v = v < 0 ? LONG_MIN : LONG_MAX;
        value = v;
        return true;
    }

    bool Float(const char* separators, float& value)
    {
        char buffer[13];
        if (!Value(separators, buffer))
            return false;
        value = std::strtof(buffer, nullptr);
        return true;
    }

private:
    std::FILE* file;
};

} // namespace

// Reads the whole layout into fresh tiles and cells before touching the map.
class TileMapFileReader {
public:
    static bool Read(TileMap& map, std::FILE* f)
    {
        long fileBytes = 0;
        if (std::fseek(f, 0, SEEK_END) != 0 || (fileBytes = std::ftell(f)) < 0 ||
            std::fseek(f, 0, SEEK_SET) != 0)
            return false;
        TextSource in(f);
        long columns = 0, rows = 0, size = 0, ntiles = 0;
        if (!in.Skip(3) || !in.Integer("\n", columns) || !in.Skip(3) || !in.Integer("\n", rows) ||
            !in.Skip(5) || !in.Integer("\n", size) || !in.Skip(12) || !in.Integer("\n", ntiles) ||
            !in.Skip(1))
            return false;
        if (columns < 0 || rows < 0 || columns > kMaxSide || rows > kMaxSide ||
            columns * rows > kMaxCells || ntiles < 0 || ntiles > kMaxTiles || size < 0 ||
            size > kMaxSide || columns * size > INT32_MAX || rows * size > INT32_MAX)
            return false;
        // Nothing is built that the file is too short to describe.
        if (columns * rows > kCellsWithoutBytes + kCellsPerByte * fileBytes || ntiles > fileBytes / kMinTileBytes)
            return false;

        std::vector<Tile> tiles(static_cast<size_t>(ntiles));
        std::vector<int32_t> images;
        std::vector<float> durations;
        std::vector<uint8_t> ids;
        for (long j = 0; j < ntiles; ++j) {
            images.clear();
            durations.clear();
            ids.clear();
            long n = 0;
            if (!in.SkipLine() || !in.Skip(5) || !in.Integer("\n", n))
                return false;
            // Empty value lines would shift every later skip.
            if (n < 1 || n > kMaxFrames)
                return false;
            if (!in.Skip(11))
                return false;
            for (long k = 0; k < n; ++k) {
                float d = 0;
                if (!in.Float(" \n", d))
                    return false;
                durations.push_back(d);
            }
            if (!in.Skip(13))
                return false;
            for (long k = 0; k < n; ++k) {
                long v = 0;
                if (!in.Integer(" \n", v))
                    return false;
                images.push_back(int32_t(v));
            }
            if (!in.Skip(4))
                return false;
            for (long k = 0; k < n; ++k) {
                long v = 0;
                if (!in.Integer(" \n", v))
                    return false;
                ids.push_back(uint8_t(v & 0xFF));
            }
            if (!in.Skip(1))
                return false;
            tiles[size_t(j)].SetFrames(int32_t(n), images, durations, ids);
        }

        long m = 0;
        if (!in.Skip(12) || !in.Integer("\n", m) || m < 0 || m > kMaxUsedCells)
            return false;
        std::vector<std::vector<Cell>> cells(static_cast<size_t>(columns), std::vector<Cell>(static_cast<size_t>(rows)));
        struct Used { long c, r, t; };
        std::vector<Used> used;
        for (long k = 0; k < m; ++k) {
            long c = 0, r = 0, t = 0;
            if (!in.Skip(1) || !in.Integer(",", c) || !in.Integer(",", r) || !in.Integer(")", t) ||
                !in.Skip(1))
                return false;
            // A line naming a cell or tile the map does not have is ignored.
            if (c < 0 || c >= columns || r < 0 || r >= rows || t < 0 || t >= ntiles)
                continue;
            used.push_back(Used{c, r, t});
        }

        map.tiles.swap(tiles);
        map.cells.swap(cells);
        for (const Used& u : used) {
            Cell& cell = map.cells[size_t(u.c)][size_t(u.r)];
            cell.MyTile = &map.tiles[size_t(u.t)];
            cell.myTileIndex = int32_t(u.t);
            cell.isUsed = true;
        }
        map.dimension = int32_t(size);
        map.numberOfColumns = int32_t(columns);
        map.numberOfRows = int32_t(rows);
        map.numberOfTiles = int32_t(ntiles);
        map.width = int32_t(columns * size);
        map.height = int32_t(rows * size);
        return true;
    }
};

bool TileMap::ReadInformation(const std::string& path)
{
    std::FILE* f = Core::OpenRegularFile(Core::ToNativePath(path));
    if (!f)
        return false;
    const bool ok = TileMapFileReader::Read(*this, f);
    std::fclose(f);
    return ok;
}

} // namespace Collision2D

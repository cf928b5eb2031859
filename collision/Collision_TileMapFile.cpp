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

// The counts the file opens with.
struct TileMapLayout {
    long columns = 0;
    long rows = 0;
    long size = 0;    // side of a cell
    long ntiles = 0;
};

// A used-cell line: column, row and tile.
struct UsedCell {
    long c, r, t;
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
        TileMapLayout layout;
        if (!ReadHeading(in, fileBytes, layout))
            return false;
        std::vector<Tile> tiles(static_cast<size_t>(layout.ntiles));
        if (!ReadTiles(in, tiles))
            return false;
        std::vector<UsedCell> used;
        if (!ReadUsedCells(in, layout, used))
            return false;
        Fill(map, layout, tiles, used);
        return true;
    }

private:
    // The heading's four counts, refused when out of bounds or larger than
    // the file could describe.
    static bool ReadHeading(TextSource& in, long fileBytes, TileMapLayout& l)
    {
        if (!in.Skip(3) || !in.Integer("\n", l.columns) || !in.Skip(3) || !in.Integer("\n", l.rows) ||
            !in.Skip(5) || !in.Integer("\n", l.size) || !in.Skip(12) || !in.Integer("\n", l.ntiles) ||
            !in.Skip(1))
            return false;
        if (l.columns < 0 || l.rows < 0 || l.columns > kMaxSide || l.rows > kMaxSide ||
            l.columns * l.rows > kMaxCells || l.ntiles < 0 || l.ntiles > kMaxTiles || l.size < 0 ||
            l.size > kMaxSide || l.columns * l.size > INT32_MAX || l.rows * l.size > INT32_MAX)
            return false;
        // Nothing is built that the file is too short to describe.
        return !(l.columns * l.rows > kCellsWithoutBytes + kCellsPerByte * fileBytes ||
                 l.ntiles > fileBytes / kMinTileBytes);
    }

    // One labelled line of n values, each converted by `take`.
    template <class Value, class Take>
    static bool ReadValues(TextSource& in, int label, long n, Take take)
    {
        if (!in.Skip(label))
            return false;
        for (long k = 0; k < n; ++k) {
            Value v = 0;
            if (!ReadValue(in, v))
                return false;
            take(v);
        }
        return true;
    }
    static bool ReadValue(TextSource& in, float& v) { return in.Float(" \n", v); }
    static bool ReadValue(TextSource& in, long& v) { return in.Integer(" \n", v); }

    // Each tile block: its frame count, then the durations, images and ids
    // of its frames.
    static bool ReadTiles(TextSource& in, std::vector<Tile>& tiles)
    {
        std::vector<int32_t> images;
        std::vector<float> durations;
        std::vector<uint8_t> ids;
        for (Tile& tile : tiles) {
            images.clear();
            durations.clear();
            ids.clear();
            long n = 0;
            if (!in.SkipLine() || !in.Skip(5) || !in.Integer("\n", n))
                return false;
            // Empty value lines would shift every later skip.
            if (n < 1 || n > kMaxFrames)
                return false;
            if (!ReadValues<float>(in, 11, n, [&](float d) { durations.push_back(d); }) ||
                !ReadValues<long>(in, 13, n, [&](long v) { images.push_back(int32_t(v)); }) ||
                !ReadValues<long>(in, 4, n, [&](long v) { ids.push_back(uint8_t(v & 0xFF)); }) || !in.Skip(1))
                return false;
            tile.SetFrames(int32_t(n), images, durations, ids);
        }
        return true;
    }

    // The used-cell lines; a line naming a cell or tile the map does not
    // have is ignored.
    static bool ReadUsedCells(TextSource& in, const TileMapLayout& l, std::vector<UsedCell>& used)
    {
        long m = 0;
        if (!in.Skip(12) || !in.Integer("\n", m) || m < 0 || m > kMaxUsedCells)
            return false;
        for (long k = 0; k < m; ++k) {
            long c = 0, r = 0, t = 0;
            if (!in.Skip(1) || !in.Integer(",", c) || !in.Integer(",", r) || !in.Integer(")", t) || !in.Skip(1))
                return false;
            if (c < 0 || c >= l.columns || r < 0 || r >= l.rows || t < 0 || t >= l.ntiles)
                continue;
            used.push_back(UsedCell{c, r, t});
        }
        return true;
    }

    static void Fill(TileMap& map, const TileMapLayout& l, std::vector<Tile>& tiles, const std::vector<UsedCell>& used)
    {
        std::vector<std::vector<Cell>> cells(static_cast<size_t>(l.columns), std::vector<Cell>(static_cast<size_t>(l.rows)));
        map.tiles.swap(tiles);
        map.cells.swap(cells);
        for (const UsedCell& u : used) {
            Cell& cell = map.cells[size_t(u.c)][size_t(u.r)];
            cell.MyTile = &map.tiles[size_t(u.t)];
            cell.myTileIndex = int32_t(u.t);
            cell.isUsed = true;
        }
        map.dimension = int32_t(l.size);
        map.numberOfColumns = int32_t(l.columns);
        map.numberOfRows = int32_t(l.rows);
        map.numberOfTiles = int32_t(l.ntiles);
        map.width = int32_t(l.columns * l.size);
        map.height = int32_t(l.rows * l.size);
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

#pragma once

// Builds tile-map text files for tests, with labels of the lengths the
// reader skips.
#include "TempFolder.h"

#include <cstdio>
#include <string>
#include <vector>

namespace CollisionTest {

struct TileText {
    std::vector<std::string> durations;
    std::vector<std::string> images;
    std::vector<std::string> ids;
};

struct CellText {
    int column, row, tile;
};

inline std::string Join(const std::vector<std::string>& values)
{
    std::string s;
    for (size_t i = 0; i < values.size(); ++i)
        s += (i ? " " : "") + values[i];
    return s;
}

inline std::string MapText(int columns, int rows, int size, const std::vector<TileText>& tiles,
                           const std::vector<CellText>& cells, const char* eol = "\n")
{
    std::string s;
    s += "C: " + std::to_string(columns) + eol;
    s += "R: " + std::to_string(rows) + eol;
    s += "Size:" + std::to_string(size) + eol;
    s += "NumberTiles:" + std::to_string(tiles.size()) + eol;
    s += eol;
    for (size_t t = 0; t < tiles.size(); ++t) {
        s += "Tile " + std::to_string(t) + eol;
        s += "NFr: " + std::to_string(tiles[t].durations.size()) + eol;
        s += "Durations: " + Join(tiles[t].durations) + eol;
        s += "ImageIndex:  " + Join(tiles[t].images) + eol;
        s += "Ids:" + Join(tiles[t].ids) + eol;
        s += eol;
    }
    s += "UsedCells:  " + std::to_string(cells.size()) + eol;
    for (const CellText& c : cells)
        s += "(" + std::to_string(c.column) + "," + std::to_string(c.row) + "," +
             std::to_string(c.tile) + ")" + eol;
    return s;
}

// A file in a folder of its own that goes with it.
class TempFile {
    const TempFolder folder{"tilemap"};

public:
    explicit TempFile(const std::string& content) : path(folder.File("tilemap"))
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
    }
    const std::string path;
};

// Every cell of a columns x rows map used with one one-frame tile of `id`.
inline std::string FullMap(int columns, int rows, int size, int id)
{
    std::vector<CellText> cells;
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            cells.push_back({c, r, 0});
    return MapText(columns, rows, size, {{{"1"}, {"0"}, {std::to_string(id)}}}, cells);
}

} // namespace CollisionTest

// The house's floors (docs/architecture.md): a component includes only the
// components below it, the platform libraries stay behind their layers, and
// no header reaches itself again through the headers it includes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = QUILL_SOURCE_DIR;

// What each component may include besides itself. Programs, tools,
// benchmarks, tests and fuzz targets stand on top and may use anything.
const std::map<std::string, std::set<std::string>>& Allowed()
{
    static const std::set<std::string> floor1 = {"core", "math"};
    static const std::set<std::string> floor2 = {"core", "math", "pal", "input"};
    static const std::set<std::string> floor4 = {"core", "math", "pal", "input", "renderer", "engine",
                                                 "collision", "collision/dynamic", "physics", "sound"};
    static std::set<std::string> floor5 = floor4;
    static std::set<std::string> floor6;
    static std::set<std::string> floor7;
    static std::map<std::string, std::set<std::string>> allowed;
    if (allowed.empty()) {
        floor5.insert({"gui", "app", "network"});
        floor6 = floor5;
        floor6.insert("framework");
        floor7 = floor6;
        floor7.insert({"netlayer", "script"});
        allowed = {
            {"core", {}},
            {"math", {"core"}},
            {"pal", floor1},
            {"input", floor1},
            {"renderer", floor2},
            {"engine", {"core", "math", "pal", "input", "renderer"}},
            {"collision", floor2},
            {"collision/dynamic", {"core", "math", "pal", "input", "collision"}},
            {"physics", floor2},
            {"sound", floor2},
            {"gui", floor4},
            {"app", floor4},
            {"network", floor2},
            {"framework", floor5},
            {"netlayer", floor6},
            {"script", floor6},
            {"game", floor7},
        };
    }
    return allowed;
}

// The component a path (relative to the root) belongs to, or "" for the
// folders on top.
std::string ComponentOf(const std::string& path)
{
    const std::string first = path.substr(0, path.find('/'));
    for (const char* nested : {"collision/dynamic/"})
        if (path.rfind(nested, 0) == 0)
            return std::string(nested, std::char_traits<char>::length(nested) - 1);
    return Allowed().count(first) ? first : std::string();
}

struct Source {
    std::string path;
    std::vector<std::string> includes;        // project headers, from the root
    std::vector<std::string> systemIncludes;  // <...>
};

// The name in `#include "name"` or `#include <name>` and its opening mark;
// false for any other line.
bool ParseInclude(const std::string& line, char& mark, std::string& name)
{
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#')
        return false;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0)
        return false;
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || (line[i] != '"' && line[i] != '<'))
        return false;
    mark = line[i];
    const std::size_t end = line.find(mark == '"' ? '"' : '>', i + 1);
    if (end == std::string::npos)
        return false;
    name = line.substr(i + 1, end - i - 1);
    return true;
}

std::vector<Source> ReadSources()
{
    std::vector<Source> sources;
    for (const auto& [component, unused] : Allowed()) {
        (void)unused;
        if (component.find('/') != std::string::npos)
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(kRoot / component)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
                continue;
            Source source;
            source.path = fs::relative(entry.path(), kRoot).generic_string();
            std::ifstream in(entry.path());
            std::string line;
            char mark = 0;
            std::string name;
            while (std::getline(in, line)) {
                if (!ParseInclude(line, mark, name))
                    continue;
                if (mark == '<')
                    source.systemIncludes.push_back(name);
                else if (name.find('/') != std::string::npos)
                    source.includes.push_back(name);
            }
            sources.push_back(source);
        }
    }
    return sources;
}

const std::vector<Source>& Sources()
{
    static const std::vector<Source> sources = ReadSources();
    return sources;
}

TEST(Floors, EveryIncludeRunsDown)
{
    ASSERT_GT(Sources().size(), 100u) << "source tree not found at " << kRoot;
    for (const Source& source : Sources()) {
        const std::string from = ComponentOf(source.path);
        for (const std::string& header : source.includes) {
            const std::string to = ComponentOf(header);
            if (to.empty() || to == from)
                continue;
            EXPECT_TRUE(Allowed().at(from).count(to))
                << source.path << " (" << from << ") includes " << header << " (" << to << ")";
        }
    }
}

TEST(Floors, PlatformLibrariesStayInTheirLayers)
{
    struct Library {
        const char* prefix;
        std::set<std::string> components;
    };
    const Library libraries[] = {
        {"SDL", {"pal", "input", "renderer"}},
        {"GL/", {"renderer"}},
        {"AL/", {"sound"}},
        {"vorbis/", {"sound"}},
    };
    for (const Source& source : Sources())
        for (const std::string& header : source.systemIncludes)
            for (const Library& library : libraries)
                if (header.rfind(library.prefix, 0) == 0) {
                    EXPECT_TRUE(library.components.count(ComponentOf(source.path)))
                        << source.path << " includes <" << header << ">";
                }
}

TEST(Floors, NoHeaderIncludesItselfAgain)
{
    std::map<std::string, std::vector<std::string>> edges;
    for (const Source& source : Sources())
        if (source.path.size() > 2 && source.path.compare(source.path.size() - 2, 2, ".h") == 0)
            edges[source.path] = source.includes;

    // Depth-first walk; a header met again while still on the path is a loop.
    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& header) {
        state[header] = 1;
        path.push_back(header);
        for (const std::string& next : edges[header]) {
            if (!edges.count(next))
                continue;
            if (state[next] == 1) {
                std::string loop;
                for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it)
                    loop += *it + " -> ";
                ADD_FAILURE() << "include loop: " << loop << next;
            } else if (state[next] == 0) {
                visit(next);
            }
        }
        path.pop_back();
        state[header] = 2;
    };
    for (const auto& [header, unused] : edges) {
        (void)unused;
        if (state[header] == 0)
            visit(header);
    }
}

} // namespace

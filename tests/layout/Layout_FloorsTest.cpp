// The house's floors (docs/architecture.md): a component includes only the
// components below it, the platform libraries stay behind their layers, no
// header reaches itself again through the headers it includes, and no two
// source files depend on each other, directly or round a loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The source root comes from the QUILL_SOURCE_DIR macro, and every path below is read or reported
// relative to it.
const fs::path kRoot = QUILL_SOURCE_DIR;

// What each component may include besides itself. Programs, tools,
// benchmarks, tests and fuzz targets stand on top and may use anything.
const std::map<std::string, std::set<std::string>>& Allowed()
{
    // These sets are fixed when first initialised. The floor5 to floor7 sets below are built from
    // them on the first call only.
    static const std::set<std::string> floor1 = {"core", "math"};
    static const std::set<std::string> floor2 = {"core", "math", "pal", "input"};
    static const std::set<std::string> floor4 = {"core", "math", "pal", "input", "renderer", "engine",
                                                 "collision", "collision/dynamic", "physics", "sound"};
    // floor5 starts as a copy of floor4 and gains gui, app and network. floor6 adds framework and
    // floor7 adds netlayer and script, so each set holds every component of the floors under it.
    static std::set<std::string> floor5 = floor4;
    static std::set<std::string> floor6;
    static std::set<std::string> floor7;
    static std::map<std::string, std::set<std::string>> allowed;
    // Only the first call finds the map empty and fills it. Every later call returns the same map
    // unchanged.
    if (allowed.empty()) {
        floor5.insert({"gui", "app", "network"});
        floor6 = floor5;
        floor6.insert("framework");
        floor7 = floor6;
        floor7.insert({"netlayer", "script"});
        // The keys double as the list of folders ReadSources scans. For example, gui may include
        // sound (in floor4) but not app, and engine gets its own set that leaves out collision.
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
    // The top-level folder: "renderer/Renderer_X.h" gives "renderer".
    const std::string first = path.substr(0, path.find('/'));
    // Nested components are tried before the top folder, so "collision/dynamic/A.h" maps to
    // "collision/dynamic" rather than "collision". The trailing slash is cut from the returned
    // name.
    for (const char* nested : {"collision/dynamic/"})
        if (path.rfind(nested, 0) == 0)
            return std::string(nested, std::char_traits<char>::length(nested) - 1);
    // A folder that is not a key of Allowed, such as tests, gives "", which UpwardIncludes treats
    // as a folder on top.
    return Allowed().count(first) ? first : std::string();
}

// One file's path, relative to the root with forward slashes, and the include names it uses.
// ParseSource builds it from the disk or from planted text.
struct Source {
    std::string path;
    // Only quoted names that hold a slash land here, such as "core/Core_A.h". A quoted bare name
    // is dropped.
    std::vector<std::string> includes;        // project headers, from the root
    std::vector<std::string> systemIncludes;  // <...>
};

// The name in `#include "name"` or `#include <name>` and its opening mark;
// false for any other line.
bool ParseInclude(const std::string& line, char& mark, std::string& name)
{
    // Spaces and tabs are allowed before '#' and between '#' and the keyword. So "  #  include
    // \"x\"" parses, as the planted sound case relies on.
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#')
        return false;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0)
        return false;
    // Whitespace after the keyword is optional, but the next character must open the name with '"'
    // or '<'.
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || (line[i] != '"' && line[i] != '<'))
        return false;
    mark = line[i];
    // The closing mark follows the opening one: '"' for a quoted name, '>' for an angled one. A
    // line whose name is never closed is rejected.
    const std::size_t end = line.find(mark == '"' ? '"' : '>', i + 1);
    if (end == std::string::npos)
        return false;
    name = line.substr(i + 1, end - i - 1);
    return true;
}

// One file's includes, read from its text.
Source ParseSource(const std::string& path, std::istream& in)
{
    Source source;
    source.path = path;
    std::string line;
    char mark = 0;
    std::string name;
    // mark and name are reused from line to line; they are read only when ParseInclude returns
    // true.
    while (std::getline(in, line)) {
        if (!ParseInclude(line, mark, name))
            continue;
        // Every angled include goes to systemIncludes, whatever its form, for the platform-library
        // check.
        if (mark == '<')
            source.systemIncludes.push_back(name);
        else if (name.find('/') != std::string::npos)
            source.includes.push_back(name);
    }
    return source;
}

std::vector<Source> ReadSources()
{
    std::vector<Source> sources;
    // Walks the top-level components named in Allowed.
    for (const auto& [component, unused] : Allowed()) {
        (void)unused;
        // The nested "collision/dynamic" is skipped because recursing into "collision" already
        // reaches its files, so no file is read twice.
        if (component.find('/') != std::string::npos)
            continue;
        // A component folder missing under kRoot makes the iterator's constructor throw, which
        // fails the test.
        for (const auto& entry : fs::recursive_directory_iterator(kRoot / component)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
                continue;
            std::ifstream in(entry.path());
            // Storing the path relative to the root in generic form makes it comparable with
            // include names like "core/Core_A.h".
            sources.push_back(ParseSource(fs::relative(entry.path(), kRoot).generic_string(), in));
        }
    }
    return sources;
}

const std::vector<Source>& Sources()
{
    // Parsed once on first use and shared by every test that calls Sources().
    static const std::vector<Source> sources = ReadSources();
    return sources;
}

// Each include that runs up a floor, as "file (component) includes header
// (component)".
std::vector<std::string> UpwardIncludes(const std::vector<Source>& sources)
{
    std::vector<std::string> found;
    for (const Source& source : sources) {
        // Every scanned or planted path lies under a key of Allowed, so from is never "" and
        // at(from) below finds its entry.
        const std::string from = ComponentOf(source.path);
        for (const std::string& header : source.includes) {
            const std::string to = ComponentOf(header);
            // Skipped: targets on top (""), includes within the same component, and includes into
            // an allowed lower one. Example: core/Core_A.cpp including engine/Engine_B.h has from
            // "core", whose set is empty, so it is reported.
            if (to.empty() || to == from || Allowed().at(from).count(to))
                continue;
            found.push_back(source.path + " (" + from + ") includes " + header + " (" + to + ")");
        }
    }
    return found;
}

// A unit is a header and its same-named .cpp; a unit depends on every unit
// whose header one of its files includes. Returns each group of units that
// depend on each other in a loop (strongly connected), names sorted.
std::vector<std::vector<std::string>> UnitLoops(const std::vector<Source>& sources)
{
    // Cuts at the last '.', so "sound/Sound_File.h" and "sound/Sound_File.cpp" both become the
    // unit "sound/Sound_File".
    const auto unitOf = [](const std::string& path) { return path.substr(0, path.rfind('.')); };
    std::map<std::string, std::set<std::string>> edges;
    // Every scanned unit becomes a node first, so the check below can drop includes of headers
    // outside the scanned set.
    for (const Source& source : sources)
        edges[unitOf(source.path)];
    for (const Source& source : sources)
        for (const std::string& header : source.includes) {
            const std::string from = unitOf(source.path);
            const std::string to = unitOf(header);
            // Self-edges are dropped so that a .cpp including its own header is not taken for a
            // loop.
            if (to != from && edges.count(to))
                edges[from].insert(to);
        }

    // Tarjan's strongly connected components.
    std::map<std::string, int> index;
    std::map<std::string, int> low;
    std::set<std::string> onStack;
    std::vector<std::string> stack;
    std::vector<std::vector<std::string>> loops;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& unit) {
        // index is the order of discovery. low is the smallest index reachable through descendants
        // and edges back to units still on the stack.
        index[unit] = low[unit] = next++;
        stack.push_back(unit);
        onStack.insert(unit);
        for (const std::string& to : edges[unit]) {
            if (!index.count(to)) {
                visit(to);
                // After the recursive visit, the child's low may pull this unit's low down to an
                // ancestor.
                low[unit] = std::min(low[unit], low[to]);
            } else if (onStack.count(to)) {
                // An edge to a unit still on the stack closes a cycle inside the current search
                // path.
                low[unit] = std::min(low[unit], index[to]);
            }
        }
        // Only the root of a group (low equal to its own index) pops the group. Other units stay
        // on the stack for their root.
        if (low[unit] != index[unit])
            return;
        std::vector<std::string> group;
        std::string member;
        // Pops down to and including the root; the popped units are exactly one strongly connected
        // group.
        do {
            member = stack.back();
            stack.pop_back();
            onStack.erase(member);
            group.push_back(member);
        } while (member != unit);
        // A single unit is never a loop here because self-edges were removed.
        if (group.size() > 1) {
            std::sort(group.begin(), group.end());
            loops.push_back(group);
        }
    };
    // Every unit in map order is a possible start, so units unreachable from earlier starts are
    // still visited.
    for (const auto& [unit, unused] : edges) {
        (void)unused;
        if (!index.count(unit))
            visit(unit);
    }
    // Sorting both the groups and the list makes the result deterministic, so EXPECT_EQ can
    // compare it with planted expectations.
    std::sort(loops.begin(), loops.end());
    return loops;
}

// Renders a loop as "a <-> b <-> c".
std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : " <-> ") + name;
    return text;
}

TEST(Floors, EveryIncludeRunsDown)
{
    // A tree with few sources means kRoot points at the wrong place. Without this guard, the check
    // would pass with nothing to check.
    ASSERT_GT(Sources().size(), 100u) << "source tree not found at " << kRoot;
    // Each upward include is its own failure, so one run reports all of them.
    for (const std::string& include : UpwardIncludes(Sources()))
        ADD_FAILURE() << include;
}

TEST(Floors, NoUnitsDependOnEachOtherInALoop)
{
    ASSERT_GT(Sources().size(), 100u) << "source tree not found at " << kRoot;
    for (const std::vector<std::string>& loop : UnitLoops(Sources()))
        ADD_FAILURE() << "units in a loop: " << Joined(loop);
}

// The classes a header defines at namespace scope (lines that open with
// `class Name` and do not end in a semicolon). Structs are plain-data records
// and may stand beside the class they serve.
std::vector<std::string> ClassesDefinedIn(const fs::path& header)
{
    // Only lines that start at column 0 are read, so indented nested classes are ignored, and
    // forward declarations like "class X;" are dropped by the ';' test.
    std::vector<std::string> names;
    std::ifstream in(header);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t at = 0;
        // For "template <typename T> class Name", the position lands on "class " after skipping ">
        // ". Template lines without that exact form are skipped.
        if (line.rfind("template", 0) == 0) {
            at = line.find("> class ");
            if (at == std::string::npos)
                continue;
            at += 2;
        }
        if (line.compare(at, 6, "class ") != 0 || line.find(';') != std::string::npos)
            continue;
        at += 6;
        std::size_t end = at;
        // The name ends at the first character that is neither alphanumeric nor '_', so "class
        // Mixer final {" gives "Mixer".
        while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_'))
            ++end;
        if (end > at)
            names.push_back(line.substr(at, end - at));
    }
    return names;
}

// Headers that hold a family of small classes besides (or instead of) the
// one their name gives, each with exactly the classes it may hold.
const std::map<std::string, std::set<std::string>>& FamilyHeaders()
{
    // Keyed by header path relative to the root, the same form as Source::path, so the lookup at
    // 562 can find it.
    static const std::map<std::string, std::set<std::string>> headers = {
        {"core/Core_Memory.h", {"BadAllocation", "MemoryLock"}},
        {"renderer/Renderer_Adapter.h", {"AdapterHandle"}},
        {"renderer/Renderer_Diagnostics.h", {"ErrorLog"}},
        {"renderer/Renderer_MaterialState.h", {"Material"}},
        {"renderer/Renderer_TexturingState.h",
         {"TextureUnit0State", "TextureUnit1State", "TextureUnit2State", "TextureUnit3State", "TextureUnit4State",
          "TextureUnit5State", "TextureUnit6State", "TextureUnit7State"}},
        {"collision/Collision_Records.h",
         {"COLLISION_C", "BRECT_C", "ShapeContact_C", "DGEO_C", "TMAP_DATA_BASE", "TMAP_DATA", "TMAP_C", "CIR_C",
          "LNS_C"}},
        {"collision/Collision_StaticShapes.h",
         {"StaticCollisionShape", "StaticCollisionCircle", "StaticCollisionLineSegment"}},
        {"collision/Collision_DynamicShapes.h",
         {"DynamicCollisionCircle", "DynamicCollisionLineSegment", "DynamicCollisionHotSpot"}},
        {"collision/Collision_GridCell.h", {"SlotList"}},
        {"collision/Collision_Tile.h", {"Cell"}},
        {"gui/Gui_MemberFunction.h",
         {"MemberFunctionBase1Param", "MemberFunctionBase2Param", "MemberFunction1Param", "MemberFunction2Param"}},
        {"netlayer/NetLayer_NetMessage.h", {"NetSessionMessage", "NetPlayerMessage", "NetTextMessage", "NetDataMessage"}},
        {"netlayer/NetLayer_NetworkProtocol.h", {"NetworkPayloadReader", "NetworkPayloadWriter"}},
        {"framework/Quillworks_StateMachine.h", {"StateBase"}},
        {"script/Lua_ScriptLimits.h", {"CallScope"}},
    };
    return headers;
}

// To find a class by its file: every class has a file whose name ends in
// `_ClassName`, with its component's prefix in front.
TEST(Names, EveryClassHasAFileNamedAfterIt)
{
    // Keeps the part of each .h or .cpp stem after its first '_'. For example, "Lua_ScriptLimits"
    // gives "ScriptLimits".
    std::set<std::string> stems;
    for (const Source& source : Sources()) {
        const std::string name = fs::path(source.path).stem().string();
        const std::size_t cut = name.find('_');
        if (cut != std::string::npos)
            stems.insert(name.substr(cut + 1));
    }
    // Records each family header in which at least one listed class was actually found.
    std::set<std::string> listedHeaders;
    for (const Source& source : Sources()) {
        if (fs::path(source.path).extension() != ".h")
            continue;
        const auto family = FamilyHeaders().find(source.path);
        for (const std::string& name : ClassesDefinedIn(kRoot / source.path)) {
            // A listed class is exempt from the naming rule and only marks its header as still in
            // use.
            if (family != FamilyHeaders().end() && family->second.count(name)) {
                listedHeaders.insert(source.path);
                continue;
            }
            // Every other class must match some stem exactly.
            EXPECT_TRUE(stems.count(name)) << source.path << " holds " << name << ": no file is named after it";
        }
    }
    // A family header none of whose listed classes was found fails here, so the list cannot keep
    // stale entries.
    for (const auto& [header, unused] : FamilyHeaders()) {
        (void)unused;
        EXPECT_TRUE(listedHeaders.count(header)) << header << " holds none of its listed classes: update the list";
    }
}

// The checks themselves, on small planted trees.
TEST(Floors, ChecksCatchPlantedFaults)
{
    // Planted files are parsed from strings through ParseSource, so the checks run without
    // touching the disk.
    struct File {
        const char* path;
        const char* text;
    };
    struct Case {
        const char* name;
        std::vector<File> files;
        std::vector<std::string> upward;
        std::vector<std::vector<std::string>> loops;
    };
    // In the sound case the headers are empty, but each .cpp includes the other unit's header,
    // which joins the two units into one loop. In the clean case, <vector> goes to systemIncludes
    // and affects neither check.
    const Case cases[] = {
        {"clean",
         {{"core/Core_A.h", ""},
          {"core/Core_A.cpp", "#include \"core/Core_A.h\"\n"},
          {"engine/Engine_B.h", "#include \"core/Core_A.h\"\n"},
          {"engine/Engine_B.cpp", "#include \"engine/Engine_B.h\"\n#include <vector>\n"}},
         {},
         {}},
        {"file loop through the .cpp files only",
         {{"sound/Sound_SoundData.h", ""},
          {"sound/Sound_SoundData.cpp", "#include \"sound/Sound_SoundData.h\"\n#include \"sound/Sound_File.h\"\n"},
          {"sound/Sound_File.h", ""},
          {"sound/Sound_File.cpp", "  #  include \"sound/Sound_SoundData.h\"\n"}},
         {},
         {{"sound/Sound_File", "sound/Sound_SoundData"}}},
        {"loop of three across folders",
         {{"game/KELMIR_A.h", "#include \"game/bombs/KELMIR_B.h\"\n"},
          {"game/bombs/KELMIR_B.h", ""},
          {"game/bombs/KELMIR_B.cpp", "#include \"game/shots/KELMIR_C.h\"\n"},
          {"game/shots/KELMIR_C.h", ""},
          {"game/shots/KELMIR_C.cpp", "#include \"game/KELMIR_A.h\"\n"}},
         {},
         {{"game/KELMIR_A", "game/bombs/KELMIR_B", "game/shots/KELMIR_C"}}},
        {"upward include",
         {{"core/Core_A.h", ""},
          {"core/Core_A.cpp", "#include \"core/Core_A.h\"\n#include \"engine/Engine_B.h\"\n"},
          {"engine/Engine_B.h", ""}},
         {"core/Core_A.cpp (core) includes engine/Engine_B.h (engine)"},
         {}},
    };
    for (const Case& c : cases) {
        std::vector<Source> tree;
        for (const File& file : c.files) {
            std::istringstream in(file.text);
            tree.push_back(ParseSource(file.path, in));
        }
        // UpwardIncludes and UnitLoops take the sources as an argument, so planted trees bypass
        // Sources().
        EXPECT_EQ(UpwardIncludes(tree), c.upward) << c.name;
        EXPECT_EQ(UnitLoops(tree), c.loops) << c.name;
    }
}

TEST(Floors, PlatformLibrariesStayInTheirLayers)
{
    struct Library {
        const char* prefix;
        std::set<std::string> components;
    };
    // Each prefix is matched against the start of an angled include name. "SDL" has no slash, so
    // it catches "SDL.h" and any "SDL…/" folder alike.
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
                    // One expectation per matching include; ComponentOf of the including file must
                    // be in the library's list.
                    EXPECT_TRUE(library.components.count(ComponentOf(source.path)))
                        << source.path << " includes <" << header << ">";
                }
}

TEST(Floors, NoHeaderIncludesItselfAgain)
{
    // Only headers are nodes, each mapped to the project headers it includes.
    std::map<std::string, std::vector<std::string>> edges;
    for (const Source& source : Sources())
        if (source.path.size() > 2 && source.path.compare(source.path.size() - 2, 2, ".h") == 0)
            edges[source.path] = source.includes;

    // Depth-first walk; a header met again while still on the path is a loop.
    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& header) {
        // The state is 0 when unvisited (the default from operator[]), 1 while on the current path
        // and 2 when finished.
        state[header] = 1;
        path.push_back(header);
        for (const std::string& next : edges[header]) {
            // Includes of headers outside the scanned set are not followed.
            if (!edges.count(next))
                continue;
            // The message lists the path from the first place of next onward. For example, "a.h ->
            // b.h -> a.h".
            if (state[next] == 1) {
                std::string loop;
                for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it)
                    loop += *it + " -> ";
                ADD_FAILURE() << "include loop: " << loop << next;
            } else if (state[next] == 0) {
                visit(next);
            }
        }
        // The header leaves the path before it is marked done, so path and state agree when the
        // walk returns to the caller.
        path.pop_back();
        state[header] = 2;
    };
    for (const auto& [header, unused] : edges) {
        (void)unused;
        // Any header not reached from an earlier start begins a new walk.
        if (state[header] == 0)
            visit(header);
    }
}

} // namespace

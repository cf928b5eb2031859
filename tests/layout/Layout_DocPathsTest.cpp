// Every file and folder the README and docs/architecture.md name stands in
// the tree: backticked paths, the commands of their shell blocks, and the
// targets of their links.
#include <gtest/gtest.h>

#include "layout/Layout_TextFile.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = QUILL_SOURCE_DIR;

const char* const kDocs[] = {"README.md", "docs/architecture.md"};

// Extensions that make a name without a slash a file name.
const std::set<std::string> kFileExtensions = {".h", ".cpp", ".md", ".txt", ".sh", ".cmake", ".png", ".lua", ".supp"};

bool HasFileExtension(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    return dot != std::string::npos && dot > 0 && kFileExtensions.count(name.substr(dot));
}

// Folders a program makes beside itself or in the working directory, not
// part of the repository: the build trees, the saves and the Resources
// folder beside the executable.
bool IsRuntimePath(const std::string& path)
{
    const std::string first = path.substr(0, path.find('/'));
    return first == "build" || first.rfind("build-", 0) == 0 || first == "Saves" || first == "Resources";
}

// `a/b.{h,cpp}` stands for `a/b.h` and `a/b.cpp`.
std::vector<std::string> Expanded(const std::string& path)
{
    const std::size_t open = path.find('{');
    const std::size_t close = path.find('}', open);
    if (open == std::string::npos || close == std::string::npos)
        return {path};
    std::vector<std::string> paths;
    std::stringstream choices(path.substr(open + 1, close - open - 1));
    std::string choice;
    while (std::getline(choices, choice, ','))
        paths.push_back(path.substr(0, open) + choice + path.substr(close + 1));
    return paths;
}

// The repository path a backticked name claims (`./name` is at the root), or
// "" when it is no path: code and commands (spaces, quotes, brackets, `=`,
// `::`), placeholders (`<folder>`, `…`, `Foo`), a bare extension, a name with
// neither a slash nor a file extension, and the folders programs make
// (IsRuntimePath).
std::string ClaimedPath(const std::string& name)
{
    const bool pathChars = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || (c != '\0' && std::strchr("_./{},+-", c));
    });
    if (!pathChars || name.find("Foo") != std::string::npos)
        return "";
    const std::string bare = name.rfind("./", 0) == 0 ? name.substr(2) : name;
    if ((bare == name && name.find('/') == std::string::npos && !HasFileExtension(name)) || IsRuntimePath(bare))
        return "";
    return name;
}

// The paths a markdown text names, relative to the root; `folder` is the
// document's own folder ("" for the root), against which links resolve.
std::vector<std::string> NamedPaths(const std::string& text, const std::string& folder)
{
    std::vector<std::string> paths;
    const auto add = [&paths](const std::string& name) {
        const std::string path = ClaimedPath(name);
        if (!path.empty())
            for (const std::string& one : Expanded(path))
                paths.push_back(one);
    };
    std::istringstream lines(text);
    std::string line;
    std::string untickedProse;  // the text outside code, for the links
    bool inFence = false;
    bool shellFence = false;
    while (std::getline(lines, line)) {
        if (line.rfind("```", 0) == 0) {
            shellFence = !inFence && (line == "```sh" || line == "```bash");
            inFence = !inFence;
            continue;
        }
        if (!inFence) {
            // Backticked spans, each within its line.
            std::size_t at = 0;
            for (std::size_t open; (open = line.find('`', at)) != std::string::npos;) {
                const std::size_t close = line.find('`', open + 1);
                if (close == std::string::npos)
                    break;
                untickedProse += line.substr(at, open - at) + " ";
                add(line.substr(open + 1, close - open - 1));
                at = close + 1;
            }
            untickedProse += line.substr(at) + "\n";
            continue;
        }
        // In a shell block, the program each command runs.
        if (shellFence) {
            std::istringstream words(line);
            std::string first;
            if (words >> first && first[0] != '#')
                add(first);
        }
    }
    // Link targets: `[text](target)` and `![alt](target)`.
    for (std::size_t at = 0; (at = untickedProse.find("](", at)) != std::string::npos;) {
        const std::size_t close = untickedProse.find(')', at + 2);
        if (close == std::string::npos)
            break;
        std::string target = untickedProse.substr(at + 2, close - at - 2);
        at = close + 1;
        const bool spaced = std::any_of(target.begin(), target.end(),
                                        [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
        if (target.empty() || spaced || target.find("://") != std::string::npos ||
            target.rfind("mailto:", 0) == 0 || target[0] == '#')
            continue;
        target = target.substr(0, target.find('#'));
        const std::string path = (fs::path(folder) / target).lexically_normal().generic_string();
        // A link names one place: a file at the root is written `./name`.
        paths.push_back(path.find('/') == std::string::npos ? "./" + path : path);
    }
    return paths;
}

// The names in `paths` that nothing in `tree` (files and folders, relative
// to the root) answers. A path without an extension may name a unit (its
// `.h` or `.cpp`); a file or folder named without its parent folders (`bombs/`
// where the text is about game/) may stand anywhere, one written `./name`
// only at the root.
std::vector<std::string> Missing(const std::vector<std::string>& paths, const std::set<std::string>& tree)
{
    std::set<std::string> fileNames;
    for (const std::string& entry : tree)
        fileNames.insert(entry.substr(entry.rfind('/') + 1));
    std::vector<std::string> missing;
    for (std::string path : paths) {
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        if (path.rfind("./", 0) == 0)
            path = path.substr(2);
        else if (path.find('/') == std::string::npos) {
            if (!fileNames.count(path))
                missing.push_back(path);
            continue;
        }
        if (!tree.count(path) && !tree.count(path + ".h") && !tree.count(path + ".cpp"))
            missing.push_back(path);
    }
    return missing;
}

// Every file and folder of the source tree, relative to the root; build
// trees (a folder with a CMakeCache.txt) and .git are left out.
std::set<std::string> RepositoryTree()
{
    std::set<std::string> tree;
    for (auto it = fs::recursive_directory_iterator(kRoot); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& path = it->path();
        if (it->is_directory() && (path.filename() == ".git" || fs::exists(path / "CMakeCache.txt"))) {
            it.disable_recursion_pending();
            continue;
        }
        tree.insert(fs::relative(path, kRoot).generic_string());
    }
    return tree;
}

using Layout::ReadFile;

TEST(DocPaths, EveryPathTheDocsNameExists)
{
    const std::set<std::string> tree = RepositoryTree();
    ASSERT_TRUE(tree.count("core/Core_Object.h")) << "source tree not found at " << kRoot;
    for (const char* doc : kDocs) {
        const std::string text = ReadFile(kRoot / doc);
        ASSERT_FALSE(text.empty()) << doc;
        const std::vector<std::string> paths = NamedPaths(text, fs::path(doc).parent_path().generic_string());
        EXPECT_GT(paths.size(), 10u) << doc << ": the docs name paths; the reader finds none";
        for (const std::string& path : Missing(paths, tree))
            ADD_FAILURE() << doc << " names " << path << ", which is not in the tree";
    }
}

TEST(DocPaths, TheCheckFindsMissingPathsAndPassesOverOtherNames)
{
    const std::set<std::string> tree = {"core",       "core/Core_A.h",   "core/Core_A.cpp", "core/Core_B.h",
                                        "docs",       "docs/pic.png",    "tools",           "tools/run.sh",
                                        "test.sh",    "bench/figures",   "bench",           ".ci/run"};
    const struct {
        const char* what;
        const char* text;
        const char* folder;
        std::vector<std::string> missing;
    } cases[] = {
        {"files, folders and units that stand",
         "`core/Core_A.h`, `core/`, `core/Core_A`, `core/Core_B.h`, `Core_A.cpp`, `bench/figures/`, `.ci/run`",
         "",
         {}},
        {"a file, a folder and a unit that do not", "`core/Core_C.h` in `gone/`, the unit `core/Core_D`", "",
         {"core/Core_C.h", "gone", "core/Core_D"}},
        {"names without their folders", "`Core_Gone.cpp` beside `Core_A.cpp`; `figures/` and `attic/`", "",
         {"Core_Gone.cpp", "attic"}},
        {"both halves of a pair", "`core/Core_A.{h,cpp}` and `core/Core_B.{h,cpp}`", "", {"core/Core_B.cpp"}},
        {"links from the root and from docs/",
         "![a](docs/pic.png) [b](docs/none.png) [c](https://example.org/x.png) [d](#floors) [e](pic.png)", "",
         {"docs/none.png", "pic.png"}},
        {"links resolve from the document's folder", "[a](pic.png) [b](../core/Core_A.h) [c](gone.png)", "docs",
         {"docs/gone.png"}},
        {"shell blocks: the program of each command",
         "```sh\n./test.sh   # runs all\n./run.sh\ntools/run.sh --list\ntools/gone.sh 600\nbuild-fuzz/bin/fuzz_wav FILE\n```\n",
         "",
         {"run.sh", "tools/gone.sh"}},
        {"no paths: code, commands, placeholders and runtime folders",
         "`Script.Run`, `io.read`, `obj:Method(...)`, `QUILL_ASSERTIONS=0/1`, `git ls-files '*A*'`, "
         "`#include \"core/Core_Z.h\"`, `tests/<folder>/`, `…Script.cpp`, `.cpp`, `core/Core_FooClass.{h,cpp}`, "
         "`::Sound::`, `netdemo`, `build-game/bin/netdemo`, `build/bin/x`, `Saves/savefile.sav`, "
         "`Resources/Scripts/`",
         "",
         {}},
        {"backticks inside a code block do not pair", "```lua\nx = `core/Core_Z.h`\n```\n`core/Core_A.h`", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Missing(NamedPaths(c.text, c.folder), tree), c.missing) << c.what;
}

} // namespace

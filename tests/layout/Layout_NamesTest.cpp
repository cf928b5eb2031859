// One namespace per component: every type an engine header defines stands
// inside its component's namespace (docs/architecture.md, Conventions).
#include <gtest/gtest.h>

#include "layout/Layout_TextFile.h"

#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = QUILL_SOURCE_DIR;

// The namespace of each engine folder. script/ and the game are not listed:
// the game's classes have none.
const std::map<std::string, std::string>& ComponentNamespaces()
{
    static const std::map<std::string, std::string> namespaces = {
        {"core", "Core"},           {"pal", "PAL"},
        {"math", "Math"},           {"input", "Input"},
        {"renderer", "Renderer"},   {"engine", "Engine"},
        {"app", "Engine"},          {"collision", "Collision2D"},
        {"physics", "Physics2D"},   {"network", "Network"},
        {"netlayer", "Quillworks"}, {"gui", "GUI"},
        {"framework", "Quillworks"}, {"sound", "Sound"},
        {"harness", "Harness"},
    };
    return namespaces;
}

// The text with comments, string and character literals and preprocessor
// lines blanked, so that only code is left to read.
std::string CodeOnly(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    bool lineStart = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (lineStart && c == '#') {
            // A directive runs to the end of the line, and on past a backslash.
            while (i < text.size() && text[i] != '\n')
                i += text[i] == '\\' && i + 1 < text.size() ? 2 : 1;
            out += '\n';
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n')
                ++i;
            out += '\n';
            lineStart = true;
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 1;
            out += ' ';
            continue;
        }
        if (c == '"' || c == '\'') {
            for (++i; i < text.size() && text[i] != c; ++i)
                if (text[i] == '\\')
                    ++i;
            out += ' ';
            continue;
        }
        out += c;
        if (c == '\n')
            lineStart = true;
        else if (!std::isspace(static_cast<unsigned char>(c)))
            lineStart = false;
    }
    return out;
}

bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The end of the name (with `::` inside, as in `namespace Core::Detail`)
// that starts at `at`.
std::size_t NameEnd(const std::string& code, std::size_t at)
{
    while (at < code.size()) {
        if (IsNameChar(code[at]))
            ++at;
        else if (code.compare(at, 2, "::") == 0 && at + 2 < code.size() && IsNameChar(code[at + 2]))
            at += 2;
        else
            break;
    }
    return at;
}

// The names of the types defined in `text` (classes, structs, unions and
// enums with a body) outside namespace `space`, or in no namespace at all.
// Specialisations of a template declared elsewhere (`struct hash<T> {`) and
// whatever stands in namespace std are not counted.
std::vector<std::string> TypesOutsideNamespace(const std::string& text, const std::string& space)
{
    const std::string code = CodeOnly(text);
    std::vector<std::string> words;   // the words since the last ; { or }
    std::vector<std::string> scopes;  // "ns:Name" or "" for other blocks
    std::vector<std::string> outside;
    std::size_t i = 0;
    while (i < code.size()) {
        const char c = code[i];
        if (IsNameChar(c)) {
            const std::size_t end = NameEnd(code, i);
            words.push_back(code.substr(i, end - i));
            i = end;
            continue;
        }
        if (c == '<') {
            // A template's parameters or arguments: only that they stand
            // there matters, not the `class T` inside.
            words.push_back("<");
            int depth = 0;
            for (; i < code.size() && code[i] != ';' && code[i] != '{' && code[i] != '}'; ++i) {
                depth += code[i] == '<' ? 1 : code[i] == '>' ? -1 : 0;
                if (depth == 0) {
                    ++i;
                    break;
                }
            }
            continue;
        }
        if (c == '(') {
            words.push_back("(");
            ++i;
            continue;
        }
        if (c == ';') {
            words.clear();
        } else if (c == '}') {
            if (!scopes.empty())
                scopes.pop_back();
            words.clear();
        } else if (c == '{') {
            std::string scope;
            const bool inNamespacesOnly = [&] {
                for (const std::string& s : scopes)
                    if (s.rfind("ns:", 0) != 0)
                        return false;
                return true;
            }();
            if (!words.empty() && words[0] == "namespace") {
                scope = "ns:" + (words.size() > 1 ? words[1] : std::string());
            } else if (inNamespacesOnly) {
                for (std::size_t w = 0; w + 1 < words.size(); ++w) {
                    const std::string& kw = words[w];
                    if (kw != "class" && kw != "struct" && kw != "union" && kw != "enum")
                        continue;
                    std::size_t n = w + 1;
                    if (kw == "enum" && (words[n] == "class" || words[n] == "struct") && n + 1 < words.size())
                        ++n;
                    const bool specialisation = n + 1 < words.size() && words[n + 1] == "<";
                    const std::string outer = scopes.empty() ? std::string() : scopes[0].substr(3);
                    const std::string first = outer.substr(0, outer.find("::"));
                    if (!specialisation && IsNameChar(words[n][0]) && first != space && first != "std")
                        outside.push_back(words[n]);
                    break;
                }
            }
            scopes.push_back(scope);
            words.clear();
        }
        ++i;
    }
    return outside;
}

using Layout::ReadFile;

TEST(Names, EngineTypesStandInTheirComponentsNamespace)
{
    for (const auto& [folder, space] : ComponentNamespaces()) {
        for (const auto& entry : fs::recursive_directory_iterator(kRoot / folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".h")
                continue;
            const std::string path = fs::relative(entry.path(), kRoot).generic_string();
            for (const std::string& type : TypesOutsideNamespace(ReadFile(entry.path()), space))
                ADD_FAILURE() << path << ": " << type << " stands outside namespace " << space;
        }
    }
}

TEST(Names, NamespaceCheckReadsPlantedHeaders)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> outside;
    };
    const Case cases[] = {
        {"inside", "namespace Core {\nclass A final : public B, C::D {\n};\nstruct B { int x; };\nenum class C { X };\n}\n", {}},
        {"nested namespaces", "namespace Core {\nnamespace Detail {\nstruct A {};\n}\n}\nnamespace Core::More {\nclass B {};\n}\n", {}},
        {"no namespace", "#pragma once\nclass A: public B {\n};\nenum C : int { X };\n", {"A", "C"}},
        {"another component's", "namespace Math {\nclass A {};\n}\n", {"A"}},
        {"anonymous", "namespace {\nstruct A {};\n}\n", {"A"}},
        {"after the namespace closes", "namespace Core {\nclass A {\n    void F() { if (x) { } }\n};\n}\nclass B {};\n", {"B"}},
        {"declarations and members only", "class A;\nnamespace Core {\nclass B {\n    class C {};\n    struct D { };\n};\n}\n", {}},
        {"words in comments, strings and directives",
         "// class A {}\n/* struct B {} */\n#define C class D {}\nnamespace Core {\nconst char* s = \"class E {\";\n}\n", {}},
        {"templates", "namespace Core {\ntemplate <class T, class U = V<T>>\nclass A {};\n}\ntemplate <class T>\nT* Make(const char* name) { return nullptr; }\n", {}},
        {"specialisations and std", "template <> struct Traits<int> {};\nnamespace std {\ntemplate <class T> struct hash<Core::P<T>> {};\n}\n", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypesOutsideNamespace(c.text, "Core"), c.outside) << c.name;
}

} // namespace

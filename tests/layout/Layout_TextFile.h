#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace Layout {

// A file of the tree, whole; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace Layout

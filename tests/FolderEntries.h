#ifndef QUILL_TESTS_FOLDERENTRIES_H
#define QUILL_TESTS_FOLDERENTRIES_H

// The names in a folder but "." and "..", sorted; none when it cannot be read.

#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

inline std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

#endif

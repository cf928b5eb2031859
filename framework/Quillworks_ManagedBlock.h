#pragma once

#include "core/Core_Object.h"
#include "core/Core_Pointer.h"

#include <vector>

namespace Core {
class File;
}

namespace Quillworks {

// The bodies of the objects a script manages, saved as one block with its
// length in front. Whether the loading side can take them in (its script
// restarted, is not waiting, and added the same objects again) is not known
// when writing; the length keeps the rest of the file in step either way.
class ManagedBlock {
public:
    using Objects = std::vector<Core::Pointer<Core::Object>>;

    // The length, then (when `ready`) the count and each present body.
    static void Write(Core::File* file, const Objects& objects, bool ready);
    // Takes the block out of the file; false, and the file failed, when it
    // is cut short.
    static bool Read(Core::File* file, std::vector<unsigned char>& bytes);
    // Loads the bodies into `objects` when the block holds as many as there
    // are. The file fails when the bodies do not end where the block does.
    static void Apply(Core::File* file, const std::vector<unsigned char>& bytes, const Objects& objects);
};

} // namespace Quillworks

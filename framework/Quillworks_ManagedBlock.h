#pragma once

#include "core/Core_Object.h"
#include "core/Core_Pointer.h"

#include <vector>

namespace Core {
class File;
}

namespace Quillworks {

// The bodies of the objects a script manages, as a record writes them.
// In layout 0 they follow one another with nothing around them, written
// only while the script is ready and read only when the restarted script is.
// From layout 1 on they form one block with its length in front: whether
// the loading side can take them in (its script restarted, is not waiting,
// and added the same objects again) is not known when writing, and the
// length keeps the rest of the file in step either way.
class ManagedBlock {
public:
    using Objects = std::vector<Core::Pointer<Core::Object>>;

    static void Write(Core::File* file, const Objects& objects, bool ready);

    // Takes the block out of the file before the script restarts (layout 1);
    // false, and the file failed, when it is cut short. Layout 0 has nothing
    // to take here.
    bool Read(Core::File* file);
    // Whether a block was read and held nothing: its writer was not ready.
    bool Empty() const { return m_block && m_bytes.empty(); }
    // Loads the bodies into `objects` once the script is ready: from the
    // block when it holds as many as there are, or (layout 0) from the file.
    // The file fails when a block's bodies do not end where it does.
    void Apply(Core::File* file, const Objects& objects) const;

private:
    std::vector<unsigned char> m_bytes;
    bool m_block = false;
};

} // namespace Quillworks

/*
 * Stores a level's managed objects in a save file in one of two forms, chosen by the file's layout
 * version. At version 0 the bodies are written inline and read straight back. Later versions wrap
 * an object count and the bodies in a length-prefixed block, so the bytes can be consumed before
 * the objects exist and applied afterwards. Read must come before Apply, which uses what Read left
 * behind.
 */
#include "framework/Quillworks_ManagedBlock.h"

#include "core/Core_File.h"
#include "core/Core_MemoryFile.h"

#include <cstdint>

namespace Quillworks {

void ManagedBlock::Write(Core::File* file, const Objects& objects, bool ready)
{
    // At version 0 there is no length, so when not ready nothing at all is written.
    if (file->GetLayoutVersion() == 0) {
        if (ready)
            for (const Core::Pointer<Core::Object>& object : objects)
                if (object)
                    object->Save(file);
        return;
    }
    Core::MemoryFile block;
    block.SetLayoutVersion(file->GetLayoutVersion());
    if (ready) {
        // The count is written only when ready; otherwise the block is empty and its length is 0.
        block << static_cast<unsigned int>(objects.size());
        for (const Core::Pointer<Core::Object>& object : objects)
            if (object)
                object->Save(&block);
    }
    // The length prefix lets Read take exactly these bytes even when they are never applied.
    const Core::ByteBuffer& bytes = block.GetBuffer();
    *file << static_cast<unsigned int>(bytes.GetSize());
    if (bytes.GetSize() > 0)
        file->Write(bytes.GetData(), bytes.GetSize());
}

bool ManagedBlock::Read(Core::File* file)
{
    std::vector<unsigned char>& bytes = m_bytes;
    bytes.clear();
    m_block = file->GetLayoutVersion() > 0;
    if (!m_block)
        return !file->Failed();
    std::uint32_t length = 0;
    if (!file->ReadCount(length, 1))
        return false;
    bytes.assign(length, 0);
    // A short read marks the outer file failed.
    if (length > 0 && !file->Read(bytes.data(), length)) {
        file->MarkFailed();
        return false;
    }
    return true;
}

void ManagedBlock::Apply(Core::File* file, const Objects& objects) const
{
    if (!m_block) {
        for (const Core::Pointer<Core::Object>& object : objects)
            if (object && !file->Failed())
                object->Load(file);
        return;
    }
    const std::vector<unsigned char>& bytes = m_bytes;
    // An empty block, written when the script was not ready, applies nothing.
    if (bytes.empty())
        return;
    Core::MemoryFile block(bytes.data(), bytes.size());
    block.SetLayoutVersion(file->GetLayoutVersion());
    // For example, if 3 objects were saved but the rerun script added 2, the block is skipped and
    // the outer file stays good.
    unsigned int count = 0;
    block >> count;
    // Bodies go to the objects the restarted script has added, when they
    // are the ones that were saved; otherwise the block is skipped whole.
    if (block.Failed() || count != objects.size())
        return;
    for (const Core::Pointer<Core::Object>& object : objects)
        if (object && !block.Failed())
            object->Load(&block);
    // A failed body or leftover bytes mark the outer file failed.
    if (block.Failed() || block.GetRemaining() != 0)
        file->MarkFailed();
}

} // namespace Quillworks

#include "framework/Quillworks_CloneGraph.h"

#include "core/Core_Memory.h"
#include "core/Core_ScriptObjectRegistry.h"

namespace Quillworks {

namespace {

// The graph that walks now on this thread. A clone made during the walk
// that no graph asked for (by a hook, say) opens a graph of its own.
thread_local CloneGraph* t_current = nullptr;

// Bytes already charged to copies made inside the one being measured.
thread_local std::uint64_t t_charged = 0;
// What the heap keeps for each block beside its bytes.
const std::uint64_t kBlockOverhead = 16;

std::uint64_t Allocated()
{
    return Core::GetThreadAllocatedBytes() + kBlockOverhead * Core::GetThreadAllocationCount();
}

struct Current {
    explicit Current(CloneGraph* graph) : outer(t_current) { t_current = graph; }
    ~Current() { t_current = outer; }
    CloneGraph* outer;
};

} // namespace

void CloneGraph::Copy(const Core::Object& source, Core::Object& copy, const Objects& objects, const Take& take,
                      const Done& done)
{
    if (t_current && t_current->Joins(source, copy)) {
        if (!objects.empty())
            t_current->Push(source, objects, take, done);
        else if (done)
            done();
        return;
    }
    if (objects.empty()) {
        if (done)
            done();
        return;
    }
    CloneGraph graph;
    graph.m_copies.emplace(&source, &copy);
    Current current(&graph);
    graph.Push(source, objects, take, done);
    graph.Walk();
}

bool CloneGraph::Joins(const Core::Object& source, Core::Object& copy)
{
    const auto found = m_copies.find(&source);
    if (found != m_copies.end())
        return found->second == &copy;
    if (m_asked != &source)
        return false;
    m_copies.emplace(&source, &copy);
    return true;
}

void CloneGraph::Push(const Core::Object& source, const Objects& objects, const Take& take, const Done& done)
{
    ++m_open[&source];
    m_frames.push_back(Frame{&source, objects, take, done, 0});
}

void CloneGraph::Walk()
{
    while (!m_frames.empty()) {
        // By index: copying may push frames and move the vector.
        const std::size_t top = m_frames.size() - 1;
        if (m_frames[top].next == m_frames[top].objects.size()) {
            const Frame frame = std::move(m_frames[top]);
            m_frames.pop_back();
            --m_open[frame.source];
            if (frame.done)
                frame.done();
            continue;
        }
        const std::size_t index = m_frames[top].next++;
        Core::Object* copy = CopyOf(m_frames[top].objects[index].Get());
        // Taking a copy makes no copies, so the frame stays where it is.
        m_frames[top].take(index, copy);
    }
}

bool CloneGraph::CloneCharged(const Core::Object& object, Core::Object*& copy)
{
    const std::uint64_t before = Allocated();
    const std::uint64_t chargedBefore = t_charged;
    copy = object.Clone();
    const std::uint64_t inner = t_charged - chargedBefore;
    const std::uint64_t all = Allocated() - before;
    const std::uint64_t own = all > inner ? all - inner : 0;
    t_charged = chargedBefore + all;
    return !copy || Core::ScriptObjectRegistry::Charge(copy, static_cast<std::size_t>(own));
}

Core::Object* CloneGraph::Clone(const Core::Object& source)
{
    Core::Object* copy = nullptr;
    CloneCharged(source, copy);
    return copy;
}

bool CloneGraph::ChargeEntry(const Core::Object* owner, const Core::String& name)
{
    return Core::ScriptObjectRegistry::Charge(owner, name.size() + kEntryBytes);
}

bool CloneGraph::MayCopyManaged(const std::vector<Core::String>& names)
{
    std::size_t bytes = kCopyBytes;
    for (const Core::String& name : names)
        bytes += name.size() + kEntryBytes;
    return Core::ScriptObjectRegistry::MayCharge(bytes);
}

Core::Object* CloneGraph::CopyOf(Core::Object* object)
{
    if (!object)
        return nullptr;
    const auto found = m_copies.find(object);
    if (found != m_copies.end()) {
        const auto open = m_open.find(object);
        return open != m_open.end() && open->second > 0 ? nullptr : found->second;
    }
    // Asked before the copy is made, so a full memory stops the walk at once.
    if (m_refused || !Core::ScriptObjectRegistry::MayCharge(kCopyBytes)) {
        m_refused = true;
        return nullptr;
    }
    const Core::Object* asked = m_asked;
    m_asked = object;
    Core::Object* copy = nullptr;
    if (!CloneCharged(*object, copy))
        m_refused = true;
    m_asked = asked;
    if (copy)
        m_copies[object] = copy;
    return copy;
}

} // namespace Quillworks

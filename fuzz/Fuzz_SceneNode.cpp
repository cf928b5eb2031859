// A saved scene-graph node (a node, group, sprite or text with its subtree),
// then the calls a level makes on it: update, search by name, save, copy.
// Texts and sprites make textures: without a display nothing is tested.

#include "core/Core_MemoryFile.h"
#include "core/Core_Pointer.h"
#include "engine/Engine_Node.h"
#include "fuzz/Fuzz_GLWindow.h"
#include "fuzz/Fuzz_Support.h"

// libFuzzer opens the window before the first input, outside its time limit.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::OpenGLWindowOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!Fuzz::OpenGLWindowOnce())
        return 0;
    Core::MemoryFile in(data, size);
    Core::Pointer<Engine::Node> node(in.ReadObjectAs<Engine::Node>());
    if (!node)
        return 0;
    node->Update(1.0f / 60.0f);
    node->FindByName("loop");
    Core::MemoryFile out;
    out.WriteObject(node.Get());
    Core::Pointer<Core::Object> copy(node->Clone());
    return 0;
}

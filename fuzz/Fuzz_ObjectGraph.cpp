// Any object graph in the core binary file: the object is created by class
// name, loaded, written back and copied.
// Texts and sprites make textures: without a display nothing is tested.

#include "core/Core_MemoryFile.h"
#include "core/Core_Pointer.h"
#include "fuzz/Fuzz_Physics.h"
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
    Fuzz::ResetPhysicsSettings();
    Core::MemoryFile in(data, size);
    Core::Pointer<Core::Object> object(in.ReadObject());
    if (!object)
        return 0;
    Core::MemoryFile out;
    out.WriteObject(object.Get());
    Core::Pointer<Core::Object> copy(object->Clone());
    return 0;
}

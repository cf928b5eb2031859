// A curve file (a count, then eight floats per Bezier segment), then a walk
// along the curve by parameter and by length.

#include "core/Core_MemoryFile.h"
#include "framework/Quillworks_CompositeBezierCurve.h"
#include "fuzz/Fuzz_Support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = Fuzz::WriteScratchFile("curve", data, size);
    Core::Pointer<Quillworks::CompositeBezierCurve> curve(new Quillworks::CompositeBezierCurve(path.c_str()));
    for (int i = -1; i <= 11; ++i) {
        const float t = static_cast<float>(i) / 10.0f;
        curve->Evaluate(t);
        curve->EvaluateTangent(t);
        curve->Evaluate(curve->GetParameterFromLength(t));
    }
    Core::MemoryFile out;
    out.WriteObject(curve.Get());
    return 0;
}

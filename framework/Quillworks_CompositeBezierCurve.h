#pragma once

#include "core/Core_Object.h"
#include "core/Core_String.h"
#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

#include <vector>

namespace Quillworks {

// A path of cubic Bezier segments joined end to end, with a table from
// normalised arc length to curve parameter so that a walker can move along
// it at constant speed. Segment i of n covers the parameter range
// [i/n, (i+1)/n].
class CompositeBezierCurve : public Core::Object {
public:
    struct Segment {
        Math::Point2D p0, p1, p2, p3;
        // Normalised cumulative chord length and local parameter of 21
        // evenly spaced samples; kept with the segment, not looked up.
        std::vector<float> lengths;
        std::vector<float> parameters;

        Math::Point2D Point(float u) const;
        // Derivative by the local parameter (not normalised).
        Math::Vector2D Tangent(float u) const;
        void BuildTables();
        // Linear scan of the segment's own table.
        float GetParameterFromLength(float length) const;
    };

    CompositeBezierCurve();
    // Reads a curve file (u32 count, then 8 floats per segment). A file
    // that is missing, short or holds no segment leaves the curve empty.
    explicit CompositeBezierCurve(const Core::String& path);

    void PushToScript(lua_State* state) override;
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }

    // Point at curve parameter t (clamped to 0..1); (0, 0) for an empty curve.
    Math::Point2D Evaluate(float t) const;
    // Derivative of the segment holding t by its local parameter.
    Math::Vector2D EvaluateTangent(float t) const;
    // Curve parameter at normalised arc length s (clamped to 0..1).
    float GetParameterFromLength(float s) const;

    // Segment holding t and the local parameter there.
    void GetSegmentIndex(float t, unsigned int& index, float& u) const;

    void BuildArcLengthTables();
    // Alternative builder sampling the parameter evenly; unused by the game.
    void BuildUniformTables();

    bool IsEmpty() const { return m_segments.empty(); }
    unsigned int GetSegmentCount() const { return static_cast<unsigned int>(m_segments.size()); }
    const Segment& GetSegment(unsigned int i) const { return m_segments[i]; }
    const std::vector<float>& GetLengths() const { return m_lengths; }
    const std::vector<float>& GetParameters() const { return m_parameters; }
    float GetInverseSegmentCount() const { return m_inverseSegmentCount; }
    float GetTotalLength() const { return m_totalLength; }

private:
    struct Sample {
        float t;
        Math::Point2D point;
        float length;
    };

    // Index of s in the lengths, or of the last probe when s is not there.
    int FindLength(float s, bool& found) const;
    void RefineInterval(float a, float b, std::vector<Sample>& samples) const;
    void Clear();

    std::vector<Segment> m_segments;
    std::vector<float> m_lengths;
    std::vector<float> m_parameters;
    float m_inverseSegmentCount;
    float m_totalLength;
};

} // namespace Quillworks

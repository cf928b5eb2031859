#pragma once

#include "framework/Quillworks_Camera.h"
#include "math/Math_Point2D.h"

// The main level's camera "camera0": follows player 1, or frames both
// players, inside a small box around the arena centre; with no player left
// it drifts home and slowly zooms in.
class CameraFollowClass : public Quillworks::Camera {
public:
    CameraFollowClass() : CameraFollowClass(45.0f) {}
    explicit CameraFollowClass(float fieldOfView);
    CameraFollowClass(const CameraFollowClass& other);
    Core::Object* Clone() const override { return new CameraFollowClass(*this); }
    const char* GetClassName() const override;
    int GetSize() const override { return sizeof(CameraFollowClass); }
    void OnStart() override;
    void ScriptUpdate(float dt) override;

    // One frame of following: p1 and p2 are null when absent.
    void Follow(bool twoPlayers, const Math::Point2D* p1, const Math::Point2D* p2);
    void SetLimits(int left, int right, int top, int bottom);

private:
    void GoTo(const Math::Point2D& p);
    void DriftHome();

    int m_left, m_right, m_top, m_bottom;
    int m_baseFov;
};

// The battle camera: it orbits the world origin between the two fields and always looks at it.
// Requested turns and zooms are eased in over a few frames, a hit shakes it briefly, and at the end
// of a game it circles by itself. It also serves the scene: view and projection, the mirrored copy
// for the reflection pass, and the sea point under a screen position.
#pragma once

#include "framework/CMatrix4.h"

struct RenderContext;

struct CameraPose {
    CVector3 position;
    CVector3 right;
    CVector3 up;
    CVector3 forward;
    float pitch;
    float yaw;
    float zoom;
};

// out = in x the upper-left 3 x 3 of the matrix (a row vector times the matrix).
void TransformVector3x3(const CMatrix4& matrix, CVector3* out, const CVector3& in);

class Camera {
public:
    // Upper and lower pitch limits, as stored.
    static const float kMaxPitch;
    static const float kMinPitch;

    Camera();

    void SetViewport(float width, float height);
    // Projection and view of the current pose on the context's device.
    void ApplyTransforms(RenderContext* context);

    void AddRotation(float dPitch, float dYaw);
    void AddZoom(float d);
    void Rotate(float dPitch, float dYaw, bool commit);
    void Zoom(float d, bool commit);
    void Update(float dt);

    void SavePoseAndShake();
    void RestorePose();
    void SetAutoOrbit(bool on);
    void TopView();
    void SideView();

    Camera* GetMirrored(Camera* out) const;
    // The sea point (y = 0) seen at a normalised screen position (v.x, v.y, v.z = -1). False when
    // that ray does not descend to the sea (at or above the horizon): there is no such point.
    bool ScreenToSeaPoint(D3DVECTOR* out, D3DVECTOR v) const;
    void SeaCornerA(D3DVECTOR* out) const;
    void SeaCornerB(D3DVECTOR* out) const;
    void SeaCornerC(D3DVECTOR* out) const;
    void SeaCornerD(D3DVECTOR* out) const;
    void ProjectToScreen(D3DVECTOR* out, D3DVECTOR p) const;

    // The current view matrix of the axes and position.
    CMatrix4 GetView() const;

    D3DMATRIX m_Projection;
    float m_fZoom;
    float m_fPitch;
    float m_fYaw;
    float m_fNearRadius;
    float m_fFarRadius;
    float m_fViewportWidth;
    float m_fViewportHeight;
    CameraPose m_SavedPose;
    unsigned char m_bShaking;
    float m_fShakeTime;
    unsigned char m_bAutoOrbit;
    float m_fPendingZoom;
    float m_fPendingPitch;
    float m_fPendingYaw;
    CVector3 m_Right;
    CVector3 m_Up;
    CVector3 m_Forward;
    CVector3 m_Position;

private:
    CMatrix3 Axes() const;
    CVector3 WorldDirection(const CVector3& cameraSpace) const;
    // The ray's sea point, or, for a ray at or above the horizon, a point far out on the horizon.
    void SeaPointOrHorizon(D3DVECTOR* out, float x, float y) const;
    void SideDirection(D3DVECTOR* out, const CVector3& a, const CVector3& b) const;
    void SavePose();
    void TurnAbout(const CVector3& axis, float angle);
};

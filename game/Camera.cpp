/*
 * Keeps position, axes, pitch, yaw and zoom in step while the camera orbits the world origin.
 * Requests only add to pending amounts; Update restores the saved pose, applies and commits a
 * share of them, then lays an uncommitted shake on top. m_Forward points from the origin to the
 * camera, so the view runs along its negative. The screen and sea conversions need SetViewport
 * first, because they use its projection and size.
 */
#include "game/Camera.h"

#include <cmath>

#include "game/Random.h"
#include "game/RenderContext.h"

const float Camera::kMaxPitch = 1.5707964f;
const float Camera::kMinPitch = static_cast<float>(0.15707963705062866);

namespace {

const float kShakeSeconds = 0.4f;
const float kHorizonDistance = 1000.0f;

// A non-negative draw gives whole steps from -1000 to 1000, so a scale of 0.00001 means at most
// 0.01 radians.
float ShakeDraw(float scale) { return static_cast<float>(Random::Next() % 2001 - 1000) * scale; }

}  // namespace

void TransformVector3x3(const CMatrix4& m, CVector3* out, const CVector3& in) {
    *out = CVector3(in.x * m.m[0][0] + in.y * m.m[1][0] + in.z * m.m[2][0],
                    in.x * m.m[0][1] + in.y * m.m[1][1] + in.z * m.m[2][1],
                    in.x * m.m[0][2] + in.y * m.m[1][2] + in.z * m.m[2][2]);
}

Camera::Camera()
    : m_Projection(CMatrix4().ToD3D()),
      m_fZoom(25.0f),
      m_fPitch(0.0f),
      m_fYaw(0.0f),
      m_fNearRadius(50.0f),
      m_fFarRadius(100.0f),
      m_fViewportWidth(0.0f),
      m_fViewportHeight(0.0f),
      m_SavedPose(),
      m_bShaking(0),
      m_fShakeTime(0.0f),
      m_bAutoOrbit(0),
      m_fPendingZoom(0.0f),
      m_fPendingPitch(0.0f),
      m_fPendingYaw(0.0f),
      m_Right(1, 0, 0),
      m_Up(0, 1, 0),
      m_Forward(0, 0, 1),
      m_Position(0, 0, 87.5f) {
    m_SavedPose.right = m_Right;
    m_SavedPose.up = m_Up;
    m_SavedPose.forward = m_Forward;
    // Pitch starts at 0, below the minimum, so this zero turn is clamped up to kMinPitch and does
    // tilt the camera; the next one adds 0.1.
    Rotate(0.0f, 0.0f, true);
    Rotate(0.1f, 0.0f, true);
}

void Camera::SetViewport(float width, float height) {
    CMatrix4 p;
    p.SetPerspective(width, height, 1.0f, 1000.0f);
    m_Projection = p.ToD3D();
    m_fViewportWidth = width;
    m_fViewportHeight = height;
}

void Camera::ApplyTransforms(RenderContext* context) {
    context->pDevice->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &m_Projection);
    D3DMATRIX view = GetView().ToD3D();
    context->pDevice->SetTransform(D3DTRANSFORMSTATE_VIEW, &view);
}

void Camera::AddRotation(float dPitch, float dYaw) {
    m_fPendingPitch += dPitch;
    m_fPendingYaw += dYaw;
}

void Camera::AddZoom(float d) { m_fPendingZoom += d; }

void Camera::TurnAbout(const CVector3& axis, float angle) {
    // The end points of the axes are turned with the position, so the axes stay a rigid frame.
    const CVector3 r = (m_Position + m_Right).RotateAround(axis, angle);
    // The axis may be m_Right itself, passed by reference, so all rotations are done before an
    // axis is overwritten.
    const CVector3 u = (m_Position + m_Up).RotateAround(axis, angle);
    const CVector3 f = (m_Position + m_Forward).RotateAround(axis, angle);
    m_Position = m_Position.RotateAround(axis, angle);
    m_Right = r - m_Position;
    m_Up = u - m_Position;
    m_Forward = f - m_Position;
}

void Camera::Rotate(float dPitch, float dYaw, bool commit) {
    float d = dPitch;
    // The step is cut rather than the result, so the pose turns by just what the stored pitch
    // gains: at 1.5 a request of 0.2 gives about 0.071.
    if (m_fPitch + d > kMaxPitch) d = kMaxPitch - m_fPitch;
    if (m_fPitch + d < kMinPitch) d = kMinPitch - m_fPitch;
    m_fPitch += d;
    m_fYaw += dYaw;
    // Yaw turns about the world's vertical and comes first, so that the pitch uses the already
    // turned right axis.
    TurnAbout(CVector3(0, 1, 0), dYaw);
    TurnAbout(m_Right, -d);
    if (commit) SavePose();
}

void Camera::Zoom(float d, bool commit) {
    if (m_fZoom + d > 100.0f)
        d = 100.0f - m_fZoom;
    else if (m_fZoom + d < 0.0f)
        d = -m_fZoom;
    m_fZoom += d;
    // With radii 50 and 100, one unit of zoom moves the camera 0.5 towards the origin: zoom 0 lies
    // at distance 100, 25 at 87.5 and 100 at 50.
    m_Position = m_Position + m_Forward * ((m_fFarRadius - m_fNearRadius) * d * -0.01f);
    if (commit) SavePose();
}

void Camera::SavePose() {
    m_SavedPose.position = m_Position;
    m_SavedPose.right = m_Right;
    m_SavedPose.up = m_Up;
    m_SavedPose.forward = m_Forward;
    m_SavedPose.pitch = m_fPitch;
    m_SavedPose.yaw = m_fYaw;
    m_SavedPose.zoom = m_fZoom;
}

void Camera::RestorePose() {
    m_Position = m_SavedPose.position;
    m_Right = m_SavedPose.right;
    m_Up = m_SavedPose.up;
    m_Forward = m_SavedPose.forward;
    m_fPitch = m_SavedPose.pitch;
    m_fYaw = m_SavedPose.yaw;
    m_fZoom = m_SavedPose.zoom;
}

void Camera::Update(float dt) {
    RestorePose();
    // A frame of 0.025 s takes a tenth of what is pending, so 1.0 leaves 0.9; the cap at 1 keeps
    // frames longer than 0.25 s from overshooting.
    const float k = std::fmin(4.0f * dt, 1.0f);

    // The pending pitch is clamped as well, or a surplus past the limit would have to be worked
    // off before the camera could turn back.
    if (m_fPitch + m_fPendingPitch > kMaxPitch) m_fPendingPitch = kMaxPitch - m_fPitch;
    if (m_fPitch + m_fPendingPitch < kMinPitch) m_fPendingPitch = kMinPitch - m_fPitch;
    Rotate(k * m_fPendingPitch, k * m_fPendingYaw, true);
    m_fPendingPitch -= k * m_fPendingPitch;
    m_fPendingYaw -= k * m_fPendingYaw;

    if (m_fZoom + m_fPendingZoom > 100.0f)
        m_fPendingZoom = 100.0f - m_fZoom;
    else if (m_fZoom + m_fPendingZoom < 0.0f)
        m_fPendingZoom = -m_fZoom;
    Zoom(k * m_fPendingZoom, true);
    m_fPendingZoom -= k * m_fPendingZoom;

    // One jitter a frame while the shake lasts; the committed pose is restored first, so the
    // jitter never accumulates.
    if (m_bShaking) {
        if (m_fShakeTime < kShakeSeconds) {
            m_fShakeTime += dt;
            RestorePose();
            // Separate statements fix the order of the two draws, which argument evaluation would
            // leave open.
            const float b = ShakeDraw(0.00001f);
            const float a = ShakeDraw(0.00001f);
            Rotate(a, b, false);
            Zoom(ShakeDraw(0.001f), false);
        }
        if (m_fShakeTime >= kShakeSeconds) {
            m_bShaking = 0;
            RestorePose();
        }
    }

    // At 0.2 radians a second a full circle takes about 31 s.
    if (m_bAutoOrbit) Rotate(0.0f, dt * 0.2f, true);
}

void Camera::SavePoseAndShake() {
    SavePose();
    m_bShaking = 1;
    m_fShakeTime = 0.0f;
}

void Camera::SetAutoOrbit(bool on) { m_bAutoOrbit = on ? 1 : 0; }

void Camera::TopView() {
    const float turn = 6.2831855f, perTurn = 0.15915494f;
    const float f = turn * std::floor(m_fYaw * perTurn);
    const float c = turn * std::ceil(m_fYaw * perTurn);
    // Takes the shorter way to a whole turn: yaw 7.0 lies between 6.283 and 12.566, so the pending
    // yaw becomes -0.717.
    m_fPendingYaw = (m_fYaw - f < c - m_fYaw) ? f - m_fYaw : c - m_fYaw;
    // This exceeds what is left from any allowed pitch; Update clamps it so that the turn ends at
    // the upper limit.
    m_fPendingPitch = kMaxPitch;
    m_fPendingZoom += 25.0f - m_fZoom;
}

void Camera::SideView() {
    TopView();
    m_fPendingPitch = -kMaxPitch;
}

Camera* Camera::GetMirrored(Camera* out) const {
    *out = *this;
    // Turning back by twice the pitch puts the copy as far below the sea as this camera is above
    // it; the copy's m_fPitch keeps the old value.
    out->TurnAbout(m_Right, 2.0f * m_fPitch);
    return out;
}

CMatrix3 Camera::Axes() const { return CMatrix3(m_Right, m_Up, m_Forward); }

CMatrix4 Camera::GetView() const {
    CMatrix4 view;
    view.SetView(Axes(), m_Position);
    return view;
}

CVector3 Camera::WorldDirection(const CVector3& cameraSpace) const {
    CVector3 d;
    TransformVector3x3(CMatrix4(Axes(), CVector3()), &d, cameraSpace);
    return d;
}

bool Camera::ScreenToSeaPoint(D3DVECTOR* out, D3DVECTOR v) const {
    const CVector3 d = WorldDirection(CVector3(v.x / m_Projection._11, v.y / m_Projection._22, v.z));
    if (!(d.y < -1e-6f)) return false;
    // The ray meets y = 0 after -m_Position.y / d.y steps: from height 50 with d = (0.2, -0.5, -1)
    // that is 100, so x grows by 20 and z falls by 100.
    out->x = m_Position.x - d.x * m_Position.y / d.y;
    out->y = 0.0f;
    out->z = m_Position.z - d.z * m_Position.y / d.y;
    return true;
}

void Camera::SeaPointOrHorizon(D3DVECTOR* out, float x, float y) const {
    if (ScreenToSeaPoint(out, D3DVECTOR{x, y, -1.0f})) return;
    CVector3 d = WorldDirection(CVector3(x / m_Projection._11, y / m_Projection._22, -1.0f));
    d.y = 0.0f;
    const float len = d.Length();
    // A ray straight up has no horizontal part to scale, so the point below the camera is used.
    const CVector3 p = len > 0.0f ? m_Position + d * (kHorizonDistance / len) : m_Position;
    *out = CVector3(p.x, 0.0f, p.z);
}

void Camera::SeaCornerA(D3DVECTOR* out) const { SeaPointOrHorizon(out, -1.01f, -1.01f); }

void Camera::SeaCornerB(D3DVECTOR* out) const { SeaPointOrHorizon(out, 1.01f, -1.01f); }

void Camera::SideDirection(D3DVECTOR* out, const CVector3& a, const CVector3& b) const {
    const CVector3 wa = WorldDirection(a), wb = WorldDirection(b);
    // The two rays span the plane through one screen edge; side is horizontal and perpendicular to
    // its normal, so it follows that edge's line on the sea. Swapping a and b reverses it.
    CVector3 n = wb.Cross(wa);
    n = n / n.Length();
    CVector3 side(n.z, 0.0f, -n.x);
    *out = side / side.Length();
}

void Camera::SeaCornerC(D3DVECTOR* out) const {
    const float ix = 1.0f / m_Projection._11, iy = 1.0f / m_Projection._22;
    SideDirection(out, CVector3(-ix, iy, -1.0f), CVector3(-ix, -iy, -1.0f));
}

void Camera::SeaCornerD(D3DVECTOR* out) const {
    const float ix = 1.0f / m_Projection._11, iy = 1.0f / m_Projection._22;
    SideDirection(out, CVector3(ix, -iy, -1.0f), CVector3(ix, iy, -1.0f));
}

void Camera::ProjectToScreen(D3DVECTOR* out, D3DVECTOR p) const {
    Camera mirrored;
    GetMirrored(&mirrored);
    const CVector3 v = CVector3(p) - mirrored.m_Position;
    // Negated because the camera looks against m_Forward, so points ahead get a positive depth.
    const float depth = -v.Dot(mirrored.m_Forward);
    out->x = v.Dot(mirrored.m_Right) * m_Projection._11 / depth;
    out->y = v.Dot(mirrored.m_Up) * m_Projection._22 / depth * (m_fViewportWidth / m_fViewportHeight);
    out->z = 0.0f;
}

/*
 * The slider keeps a value, limited to its range, and a pixel offset from which Draw places the
 * thumb. A press on the thumb arrives through OnCommand, which takes the parent's capture;
 * captured moves then become values through SetValueAndThumb until a release, a click command or
 * LetGo ends the drag. Create makes the thumb and records its home rectangle, which Draw relies
 * on.
 */
#include "Lum/controls/luslider.h"

#include <algorithm>

#include "Lum/controls/lustatic.h"
#include "Lum/luhost.h"
#include "Lum/lumshapesimple.h"

namespace {

const char kThumbTexture[] = "menu\\windRose.dds";

// The thumb: a picture that can be moved along the track. It is placed on every frame, so its
// skin is shifted where it stands rather than made anew.
class LUSliderThumb : public LUStatic {
public:
    LUSliderThumb(const RECT& rect, LUObject* parent) : LUStatic(LUSlider::ID_THUMB, kThumbTexture, rect, parent) {}

    void MoveTo(const RECT& rect) {
        // The shift is relative, so it must be taken before m_Rect is overwritten: a left edge
        // going from 100 to 130 moves every vertex by 30.
        const float dx = float(rect.left - m_Rect.left), dy = float(rect.top - m_Rect.top);
        m_Rect = rect;
        auto* skin = dynamic_cast<LUMShapeSimple*>(m_pShape);
        if (!skin || (dx == 0.0f && dy == 0.0f)) return;
        for (size_t i = 0; i < skin->Vertices().size(); ++i) {
            const D3DTLVERTEX& v = skin->Vertices()[i];
            skin->SetVertexPosition(i, v.sx + dx, v.sy + dy);
        }
    }
};

// Scales from a design width of 1024: on a host 1280 pixels wide, 15 becomes 18.75.
float DesignX(int designPixels) {
    LUHost* host = LUHost::Current();
    return host ? float(designPixels) * float(host->PermilleToPixelsX(1000)) / 1024.0f : float(designPixels);
}

}  // namespace

LUSlider::LUSlider(int32_t id, const RECT& rect, LUObject* parent)
    : LUContainer(id, "", rect, parent), m_fTrackStart(DesignX(15)), m_fTrackEnd(DesignX(193)) {}

LUSlider::~LUSlider() = default;

void LUSlider::SetValue(int v) {
    m_nValue = std::clamp(v, m_nMinimum, m_nMaximum);
}

void LUSlider::SetValueAndThumb(int v) {
    // The offset comes from v before limiting. With a track from 15 to 193 and a range of 0 to
    // 1000, v = 250 gives 44.5, stored as 44.
    m_nThumbOffset = int32_t((m_fTrackEnd - m_fTrackStart) / float(m_nMaximum - m_nMinimum) * float(v));
    SetValue(v);
}

void LUSlider::ReleaseParentCapture() {
    if (auto* parent = dynamic_cast<LUContainer*>(m_pParent)) parent->ReleaseCapture();
}

bool LUSlider::OnCommand(const LUMessage* message) {
    if (message->event == LUEVT_CLICK) {
        m_bDragging = false;
        ReleaseParentCapture();
    }
    if (message->senderId == ID_THUMB && message->event == LUEVT_PRESS && m_pThumb) {
        Notify(LUEVT_THUMBGRAB);
        // The cast through int16_t restores the sign of a negative x.
        const int pressX = int16_t(uint32_t(message->param2) & 0xFFFFu);
        // Keeps the thumb from jumping to the pointer: left edge 120 pressed at 130 stores -10,
        // which OnMouseMove adds back.
        m_nGrabOffset = m_pThumb->GetRect().left - pressX;
        m_bDragging = true;
        if (auto* parent = dynamic_cast<LUContainer*>(m_pParent)) parent->SetCapture(this);
    }
    return false;
}

bool LUSlider::OnMouseMove(int x, int y, uint32_t keyFlags) {
    if (m_bDragging) {
        const float perValue = (m_fTrackEnd - m_fTrackStart) / float(m_nMaximum - m_nMinimum);
        // The reverse of SetValueAndThumb: pointer 210, grab offset -10, slider left 100 and track
        // start 15 leave 85 pixels, which at 0.178 per value make 477.
        SetValueAndThumb(int((float(x + m_nGrabOffset - m_Rect.left) - m_fTrackStart) / perValue));
    } else {
        LUContainer::OnMouseMove(x, y, keyFlags);
    }
    Notify(LUEVT_CHANGE);
    return true;
}

void LUSlider::LetGo() {
    m_bDragging = false;
    LUContainer::LetGo();
}

bool LUSlider::OnLButtonUp(int x, int y, uint32_t keyFlags) {
    if (!m_bDragging) {
        LUContainer::OnLButtonUp(x, y, keyFlags);
        return false;
    }
    m_bDragging = false;
    ReleaseParentCapture();
    return true;
}

void LUSlider::Draw(IDirect3DDevice3* device, int dx, int dy, bool active) {
    if (auto* thumb = static_cast<LUSliderThumb*>(m_pThumb)) {
        const int x = std::clamp(int(float(m_nThumbOffset) + m_fTrackStart), int(m_fTrackStart), int(m_fTrackEnd));
        // Starting from the home rectangle each time keeps offsets from adding up between frames.
        RECT moved = m_ThumbHome;
        moved.left += x;
        moved.right += x;
        thumb->MoveTo(moved);
    }
    LUContainer::Draw(device, dx, dy, active);
}

HRESULT LUSlider::Create(IDirect3DDevice3* device) {
    m_Name = "menu\\element-scroller.dds";
    SetShape(new LUMShapeSimple(m_Rect, m_Name, 0xFFFFFFFFu));
    LUHost* host = LUHost::Current();
    const auto px = [host](int permille) { return host ? host->PermilleToPixelsX(permille) : 0; };
    const auto py = [host](int permille) { return host ? host->PermilleToPixelsY(permille) : 0; };
    m_pThumb = new LUSliderThumb(RECT{px(0), py(10), px(30), py(40)}, this);
    AddChild(m_pThumb);
    const HRESULT result = LUContainer::Create(device);
    m_nGrabOffset = 0;
    // A virtual call, so a derived slider's SetValue also runs with 0 here.
    SetValue(0);
    m_ThumbHome = m_pThumb->GetRect();
    return result;
}

HRESULT LUSlider::Destroy() {
    LUContainer::Destroy();
    // Draw and OnCommand test this pointer and leave the thumb alone until the next Create.
    m_pThumb = nullptr;
    return S_OK;
}

/*
 * Holds a list of child controls, passes input, updates and drawing on to them, and slides the
 * whole group in and out. Mouse events go to the usable children under the pointer, and moves and
 * releases also to the captured child; characters go to the focused child, commands to the
 * children whose id matches. Draw advances the slide by the frame time and shifts the children by
 * the result. Create puts the group at its starting offset, and Destroy deletes the children.
 * Focus and capture are borrowed pointers, so Destroy clears them too.
 */
#include "Lum/lucontainer.h"

#include <algorithm>
#include <cmath>

#include "Lum/luhost.h"
#include "Lum/lumshapebase.h"
#include "framework/TraceDirectDrawError.h"

namespace {
// The gate for input. Drawing asks for visibility alone, so a disabled control is still shown.
bool Usable(const LUObject* child) {
    return child->IsEnabled() && child->IsVisible();
}
}  // namespace

LUContainer::LUContainer(int32_t id, const std::string& name, const RECT& rect, LUObject* parent)
    : LUObject(id, name, rect, parent) {}

LUContainer::~LUContainer() = default;

bool LUContainer::Qualifies(LUObject* child) {
    return child && Usable(child) && child->CanFocus();
}

// The captured child counts as reached wherever the pointer is, so a drag can go on and end
// outside its rect.
bool LUContainer::Reaches(LUObject* child, const POINT& point) const {
    return child->HitTest(&point) || child == m_pCapture;
}

// The container takes ownership: the child must come from new and be added once, because Destroy
// deletes every entry. The destructor deletes no children, so Destroy has to come before it.
void LUContainer::AddChild(LUObject* child) {
    m_Children.push_back(child);
}

void LUContainer::SetFocus(LUObject* child) {
    // The old focus goes even when the new child does not qualify; null or a disabled child
    // therefore leaves no focus at all.
    if (m_pFocus) m_pFocus->SetFocused(false);
    m_pFocus = nullptr;
    if (Qualifies(child)) {
        m_pFocus = child;
        child->SetFocused(true);
    }
}

void LUContainer::ClearFocus() {
    SetFocus(nullptr);
}

void LUContainer::SetFocused(bool focused) {
    LUObject::SetFocused(focused);
    // Losing the focus clears it inside as well; gaining it picks no child.
    if (!focused && m_pFocus) ClearFocus();
}

void LUContainer::SetCapture(LUObject* child) {
    m_pCapture = child;
}

void LUContainer::ReleaseCapture() {
    m_pCapture = nullptr;
}

void LUContainer::Update(float timeSec, float dtSec) {
    for (LUObject* child : m_Children) child->Update(timeSec, dtSec);
}

bool LUContainer::OnLButtonDown(int x, int y, uint32_t keyFlags) {
    const POINT point = {x, y};
    // The loop does not stop at the first hit: overlapping children all get the press, and the
    // last one hit decides the focus. If that one cannot take it, nothing is focused. A press on
    // empty ground leaves the focus alone.
    for (LUObject* child : m_Children) {
        if (!Usable(child) || !child->HitTest(&point)) continue;
        SetFocus(child);
        child->OnLButtonDown(x, y, keyFlags);
    }
    return false;
}

bool LUContainer::OnLButtonUp(int x, int y, uint32_t keyFlags) {
    const POINT point = {x, y};
    for (LUObject* child : m_Children)
        if (Usable(child) && Reaches(child, point)) child->OnLButtonUp(x, y, keyFlags);
    return false;
}

bool LUContainer::OnRButtonDown(int x, int y, uint32_t keyFlags) {
    const POINT point = {x, y};
    // A right press needs a real hit; capture does not count here, and the focus stays where it
    // is.
    for (LUObject* child : m_Children)
        if (Usable(child) && child->HitTest(&point)) child->OnRButtonDown(x, y, keyFlags);
    return false;
}

bool LUContainer::OnRButtonUp(int x, int y, uint32_t keyFlags) {
    const POINT point = {x, y};
    for (LUObject* child : m_Children)
        if (Usable(child) && Reaches(child, point)) child->OnRButtonUp(x, y, keyFlags);
    return false;
}

bool LUContainer::OnMouseMove(int x, int y, uint32_t keyFlags) {
    const POINT point = {x, y};
    for (LUObject* child : m_Children) {
        if (!Usable(child)) continue;
        // Enter and leave are derived by comparing the hit with the child's hover flag, and enter
        // comes before the first move. A captured child stays hovered while the pointer is
        // elsewhere.
        if (Reaches(child, point)) {
            if (!child->IsHover()) child->OnMouseEnter();
            child->OnMouseMove(x, y, keyFlags);
        } else if (child->IsHover()) {
            child->OnMouseLeave();
        }
    }
    return true;
}

bool LUContainer::OnChar(char ch) {
    if (ch == '\t') {
        LUHost* host = LUHost::Current();
        if (host && host->IsShiftDown())
            FocusPrev();
        else
            FocusNext();
        return true;
    }
    // A control disabled or hidden while focused keeps the focus pointer but must not act.
    if (m_pFocus && Usable(m_pFocus)) m_pFocus->OnChar(ch);
    // False even when a control has seen the character, so a derived screen can call this first
    // and then act on the key itself. Tab alone reports true.
    return false;
}

bool LUContainer::OnCommand(const LUMessage* message) {
    // The message names the parent of its sender, so it goes to the child with that id. If several
    // match, the last one's answer counts; with none the result is false.
    bool result = false;
    for (LUObject* child : m_Children)
        if (child->GetId() == message->parentId) result = child->OnCommand(message);
    return result;
}

void LUContainer::FocusNext() {
    const size_t n = m_Children.size();
    if (n < 2) return;
    const auto found = std::find(m_Children.begin(), m_Children.end(), m_pFocus);
    // Without a usable start the pass covers every child from the first, the first examined last
    // only when it was the start itself.
    size_t start = 0;
    size_t steps = n;
    if (m_pFocus && found != m_Children.end()) {
        start = size_t(found - m_Children.begin());
        steps = start == 0 ? n : n - 1;
    } else if (m_pFocus) {
        // A focus outside the list: every child once, from the beginning.
        for (LUObject* child : m_Children)
            if (Qualifies(child)) return SetFocus(child);
        return;
    }
    // With four children and the focus on 2 the order is 3, 0, 1; with no focus it is 1, 2, 3, 0.
    // When none qualifies the focus stays as it was.
    for (size_t k = 1; k <= steps; ++k) {
        LUObject* child = m_Children[(start + k) % n];
        if (Qualifies(child)) return SetFocus(child);
    }
}

void LUContainer::FocusPrev() {
    const size_t n = m_Children.size();
    if (n == 0) return;
    const auto found = std::find(m_Children.begin(), m_Children.end(), m_pFocus);
    size_t start = n - 1;
    size_t steps = n;
    if (m_pFocus && found != m_Children.end()) {
        start = size_t(found - m_Children.begin());
        steps = start == n - 1 ? n : n - 1;
    } else if (m_pFocus) {
        // Counts down from n - 1 to 0; the test comes before the decrement, so the unsigned index
        // is never used after wrapping.
        for (size_t k = n; k-- > 0;)
            if (Qualifies(m_Children[k])) return SetFocus(m_Children[k]);
        return;
    }
    for (size_t k = 1; k <= steps; ++k) {
        // Adding n before subtracting keeps the unsigned index from going below zero. With four
        // children and the focus on 1 the order is 0, 3, 2; with no focus it is 2, 1, 0, 3.
        LUObject* child = m_Children[(start + n - k % n) % n];
        if (Qualifies(child)) return SetFocus(child);
    }
}

// In ASCII '(' is 0x28 and '&' is 0x26, the values of VK_DOWN and VK_UP on Windows. The result
// tells the caller whether the key was used.
bool LUContainer::MoveFocusByKey(char ch) {
    if (ch == '(')
        FocusNext();
    else if (ch == '&')
        FocusPrev();
    else
        return false;
    return true;
}

// Adds the slide of the direct parent only, not of containers further up. Each part is cut to
// whole pixels on its own: 10.6 and 5.6 give 15.
LUPoint LUContainer::SlideOffset() const {
    LUPoint offset{int(m_fSlideX), int(m_fSlideY)};
    if (auto* parent = dynamic_cast<LUContainer*>(m_pParent))
        offset.Offset(int(parent->GetSlideX()), int(parent->GetSlideY()));
    return offset;
}

// The offsets passed in are ignored; the container works out its own. Each call advances the
// slide, so drawing twice in a frame would move it twice.
void LUContainer::Draw(IDirect3DDevice3* device, int, int, bool active) {
    UpdateAnimation();
    const LUPoint offset = SlideOffset();
    LUObject::Draw(device, offset.x, offset.y, active);
    DrawChildren(device, offset.x, offset.y);
}

void LUContainer::DrawChildren(IDirect3DDevice3* device, int ox, int oy) {
    for (LUObject* child : m_Children)
        if (child->IsVisible() && child != m_pCapture) child->Draw(device, ox, oy, true);
    // Drawn last so that a dragged control lies over its siblings.
    if (m_pCapture) m_pCapture->Draw(device, ox, oy, true);
}

// Moves the offset towards zero by dt from either side and stops at zero when the step would cross
// it: with dt 16, 40 goes to 24, 8, 0, and -40 to -24, -8, 0.
void LUContainer::StepOpening(float& offset, float dt) {
    if (std::fabs(offset) <= 0.1f) {
        offset = 0.0f;
        return;
    }
    const bool wasAbove = offset > 0.0f;
    offset += wasAbove ? -dt : dt;
    if ((offset > 0.0f) != wasAbove) offset = 0.0f;
}

int LUContainer::UpdateAnimation() {
    LUHost* host = LUHost::Current();
    if (m_nSlideDirection == SLIDE_NONE) return m_nShown == 1 ? ANIM_OPEN : ANIM_CLOSED;
    // Milliseconds are used directly as pixels, so the slide runs at one pixel per millisecond at
    // any frame rate. Without a host it stands still.
    const float dt = host ? host->FrameTimeMs() : 0.0f;
    if (m_nShown == 1) {
        StepOpening(m_fSlideX, dt);
        StepOpening(m_fSlideY, dt);
        return std::fabs(m_fSlideX) < 0.0001f && std::fabs(m_fSlideY) < 0.0001f ? ANIM_OPEN : ANIM_OPENING;
    }
    bool finished = false;
    switch (m_nSlideDirection) {
    case SLIDE_LEFT:
        finished = m_fSlideX <= float(m_Rect.left - m_Rect.right);
        if (!finished) m_fSlideX -= dt;
        break;
    case SLIDE_TOP:
        // Leaving goes on until the bottom edge is off the screen. A box from 100 to 500 comes in
        // from -400 but leaves until -500 or beyond. The test precedes the step, so with dt 16 the
        // offset reaches -512 on the 32nd call and the 33rd reports the end.
        finished = float(m_Rect.bottom) + m_fSlideY <= 0.0f;
        if (!finished) m_fSlideY -= dt;
        break;
    case SLIDE_RIGHT:
        finished = m_fSlideX > float(host ? host->PermilleToPixelsX(1000) : 0);
        if (!finished) m_fSlideX += dt;
        break;
    case SLIDE_BOTTOM:
        finished = m_fSlideY > float(host ? host->PermilleToPixelsY(1000) : 0);
        if (!finished) m_fSlideY += dt;
        break;
    default:
        return ANIM_CLOSING;
    }
    if (!finished) return ANIM_CLOSING;
    // The switch waits for the end of the slide, so the box is not replaced while still in view.
    if (host) host->SwitchToNext();
    return ANIM_CLOSED;
}

HRESULT LUContainer::Create(IDirect3DDevice3* device) {
    HRESULT result = S_OK;
    if (m_pShape) {
        result = m_pShape->Create(device);
        if (FAILED(result)) TraceDirectDrawError(result, "lucontainer", 261);
    }
    for (LUObject* child : m_Children) {
        result = child->Create(device);
        if (FAILED(result)) TraceDirectDrawError(result, "lucontainer", 267);
    }
    ClearFocus();
    LUHost* host = LUHost::Current();
    // The starting offset for the slide in, which UpdateAnimation brings back to zero: one box
    // size to the left or above, a full screen to the right or below. Without a host the last two
    // start in place.
    switch (m_nSlideDirection) {
    case SLIDE_LEFT:
        m_fSlideX = float(m_Rect.left - m_Rect.right);
        m_fSlideY = 0.0f;
        break;
    case SLIDE_TOP:
        m_fSlideX = 0.0f;
        m_fSlideY = float(m_Rect.top - m_Rect.bottom);
        break;
    case SLIDE_RIGHT:
        m_fSlideX = float(host ? host->PermilleToPixelsX(1000) : 0);
        m_fSlideY = 0.0f;
        break;
    case SLIDE_BOTTOM:
        m_fSlideX = 0.0f;
        m_fSlideY = float(host ? host->PermilleToPixelsY(1000) : 0);
        break;
    default:
        break;
    }
    return result;
}

HRESULT LUContainer::Destroy() {
    const HRESULT own = LUObject::Destroy();
    if (FAILED(own)) TraceDirectDrawError(own, "lucontainer", 296);
    HRESULT result = S_OK;
    for (LUObject* child : m_Children) {
        result = child->Destroy();
        if (FAILED(result)) TraceDirectDrawError(result, "lucontainer", 300);
        // Only after the child's own Destroy, which needs the object alive.
        delete child;
    }
    m_Children.clear();
    // Both may point at a child just deleted.
    m_pFocus = nullptr;
    m_pCapture = nullptr;
    return result;
}

void LUContainer::LetGo() {
    m_pCapture = nullptr;
    // Unlike ReleaseCapture this goes down to every child, captured or not, so nested containers
    // drop their capture too.
    for (LUObject* child : m_Children) child->LetGo();
}

void LUContainer::OnActivate() {
    ClearFocus();
    // A made-up move to the top left corner: children still hovered from the last showing get
    // their leave, unless they lie under that point.
    OnMouseMove(0, 0, 0);
}

// No slide here: the change is immediate, and a derived dialog that slides out overrides this.
void LUContainer::Close() {
    if (LUHost* host = LUHost::Current()) host->SwitchToNext();
}

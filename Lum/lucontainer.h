// An element that owns an ordered list of children: routes mouse and character input to them,
// keeps one focused and one captured child, and can slide into and out of the screen.
#pragma once

#include <vector>

#include "Lum/luobject.h"
#include "Lum/lupoint.h"

class LUContainer : public LUObject {
public:
    // UpdateAnimation results.
    enum { ANIM_CLOSED = 0, ANIM_CLOSING = 1, ANIM_OPENING = 2, ANIM_OPEN = 3 };
    // Slide directions: the screen edge the container leaves by and comes in from.
    enum { SLIDE_NONE = 0, SLIDE_LEFT = 1, SLIDE_TOP = 2, SLIDE_RIGHT = 3, SLIDE_BOTTOM = 4 };

    LUContainer(int32_t id, const std::string& name, const RECT& rect, LUObject* parent);
    // Frees only the list: Destroy deletes the children, and every owner calls it first.
    ~LUContainer() override;

    void SetFocused(bool focused) override;
    void Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;
    void Update(float timeSec, float dtSec) override;
    bool OnLButtonDown(int x, int y, uint32_t keyFlags) override;
    bool OnLButtonUp(int x, int y, uint32_t keyFlags) override;
    bool OnRButtonDown(int x, int y, uint32_t keyFlags) override;
    bool OnRButtonUp(int x, int y, uint32_t keyFlags) override;
    bool OnMouseMove(int x, int y, uint32_t keyFlags) override;
    bool OnChar(char ch) override;
    bool OnCommand(const LUMessage* message) override;
    HRESULT Create(IDirect3DDevice3* device) override;
    HRESULT Destroy() override;
    // Releases the capture and lets every child go.
    void LetGo() override;

    virtual void SetFocus(LUObject* child);
    virtual void SetCapture(LUObject* child);
    virtual void ReleaseCapture();
    virtual void OnActivate();
    virtual void Close();
    virtual int UpdateAnimation();

    void AddChild(LUObject* child);
    void FocusNext();
    void FocusPrev();
    // '(' moves the focus on and '&' back, after the focused control has seen the key; true when
    // the key was one of them.
    bool MoveFocusByKey(char ch);
    void DrawChildren(IDirect3DDevice3* device, int ox, int oy);
    void ClearFocus();

    const std::vector<LUObject*>& GetChildren() const { return m_Children; }
    LUObject* GetFocus() const { return m_pFocus; }
    LUObject* GetCapture() const { return m_pCapture; }
    int GetShown() const { return m_nShown; }
    int GetSlideDirection() const { return m_nSlideDirection; }
    float GetSlideX() const { return m_fSlideX; }
    float GetSlideY() const { return m_fSlideY; }

protected:
    static bool Qualifies(LUObject* child);
    // One step of an opening offset toward 0.
    static void StepOpening(float& offset, float dt);
    // Where this container is drawn: its own slide plus the slide of the container it is in.
    LUPoint SlideOffset() const;
    // Children that take a button-up or a move: those under the point and the captured one.
    bool Reaches(LUObject* child, const POINT& point) const;

    std::vector<LUObject*> m_Children;
    LUObject* m_pFocus = nullptr;
    LUObject* m_pCapture = nullptr;
    int32_t m_nShown = 0;
    int32_t m_nSlideDirection = SLIDE_NONE;
    float m_fSlideX = 0.0f;
    float m_fSlideY = 0.0f;
};

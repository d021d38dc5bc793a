// The base of every GUI element: a screen rectangle with an id, state flags, an owned skin shape
// and a parent that hears its notifications.
#pragma once

#include <cstdint>
#include <string>

#include "Lum/lumessage.h"
#include "platform/d3d.h"
#include "platform/win32.h"

class LUMShapeBase;

class LUObject {
public:
    // rect is relative to the parent's top-left corner; it is stored in screen pixels.
    LUObject(int32_t id, const std::string& name, const RECT& rect, LUObject* parent);
    virtual ~LUObject();
    LUObject(const LUObject&) = delete;
    LUObject& operator=(const LUObject&) = delete;

    virtual bool HitTest(const POINT* point);
    virtual void SetVisible(bool visible);
    virtual void SetEnabled(bool enabled);
    virtual void SetFocused(bool focused);
    virtual bool CanFocus();
    virtual void Draw(IDirect3DDevice3* device, int dx, int dy, bool active);
    virtual void Update(float timeSec, float dtSec);
    virtual void OnMouseEnter();
    virtual void OnMouseLeave();
    virtual bool OnLButtonDown(int x, int y, uint32_t keyFlags);
    virtual bool OnLButtonUp(int x, int y, uint32_t keyFlags);
    virtual bool OnRButtonDown(int x, int y, uint32_t keyFlags);
    virtual bool OnRButtonUp(int x, int y, uint32_t keyFlags);
    virtual bool OnMouseMove(int x, int y, uint32_t keyFlags);
    virtual bool OnChar(char ch);
    virtual bool OnCommand(const LUMessage* message);
    virtual HRESULT Create(IDirect3DDevice3* device);
    virtual HRESULT Destroy();
    // Forgets a press not yet let go, as when its screen closes or becomes active: the release
    // may come on another screen, and must not leave a drag behind.
    virtual void LetGo();

    // Tells the parent (or, without one, the current dialog) about the event, carrying param1
    // and param2.
    void Notify(int event);

    std::string GetName() const { return m_Name; }
    int32_t GetId() const { return m_nId; }
    bool IsVisible() const { return m_bVisible; }
    bool IsFocused() const { return m_bFocused; }
    bool IsEnabled() const { return m_bEnabled; }
    bool IsHover() const { return m_bHover; }
    const RECT& GetRect() const { return m_Rect; }
    LUObject* GetParent() const { return m_pParent; }
    LUMShapeBase* GetShape() const { return m_pShape; }

    int32_t m_nParam1 = 0;
    int32_t m_nParam2 = 0;

protected:
    // Takes ownership; the classes build their skin from the name.
    void SetShape(LUMShapeBase* shape);

    std::string m_Name;
    int32_t m_nId;
    bool m_bVisible = true;
    bool m_bFocused = false;
    bool m_bEnabled = true;
    bool m_bHover = false;
    RECT m_Rect;
    LUObject* m_pParent;
    LUMShapeBase* m_pShape = nullptr;
};

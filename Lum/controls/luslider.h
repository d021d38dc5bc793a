// A horizontal slider: a track with a thumb dragged with the left button under the dialog's
// capture, holding a value between a minimum and a maximum. Tells its parent when the thumb is
// grabbed and on every mouse move.
#pragma once

#include "Lum/lucontainer.h"

class LUStatic;

class LUSlider : public LUContainer {
public:
    enum { ID_THUMB = 22 };

    LUSlider(int32_t id, const RECT& rect, LUObject* parent);
    ~LUSlider() override;

    bool CanFocus() override { return true; }
    void Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;
    bool OnLButtonUp(int x, int y, uint32_t keyFlags) override;
    bool OnMouseMove(int x, int y, uint32_t keyFlags) override;
    bool OnCommand(const LUMessage* message) override;
    HRESULT Create(IDirect3DDevice3* device) override;
    HRESULT Destroy() override;
    void LetGo() override;
    // Stores v limited to minimum..maximum.
    virtual void SetValue(int v);

    // Places the thumb for v, then sets the value through SetValue.
    void SetValueAndThumb(int v);

    int GetValue() const { return m_nValue; }
    int GetMinimum() const { return m_nMinimum; }
    int GetMaximum() const { return m_nMaximum; }
    bool IsDragging() const { return m_bDragging; }
    int GetThumbOffset() const { return m_nThumbOffset; }
    float GetTrackStart() const { return m_fTrackStart; }
    float GetTrackEnd() const { return m_fTrackEnd; }
    LUStatic* GetThumb() const { return m_pThumb; }

protected:
    void ReleaseParentCapture();
    // The value as a fraction of the range.
    double Fraction(int value) const { return double(value) / double(m_nMaximum - m_nMinimum); }

    int32_t m_nMinimum = 0;
    int32_t m_nMaximum = 1000;
    int32_t m_nValue = 0;
    bool m_bDragging = false;
    int32_t m_nGrabOffset = 0;
    int32_t m_nThumbOffset = 0;
    float m_fTrackStart = 0.0f;  // from the slider's left edge
    float m_fTrackEnd = 0.0f;
    RECT m_ThumbHome = {0, 0, 0, 0};
    LUStatic* m_pThumb = nullptr;
};

// A toggle: checking sounds on the press, unchecking on the release; shown focused while checked.
#pragma once

#include "Lum/controls/lubutton.h"

class LUCheckButton : public LUButton {
public:
    LUCheckButton(int32_t id, const std::string& texture, const RECT& rect, LUObject* parent,
                  const std::string& pressCue, const std::string& releaseCue);

    void Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;
    bool OnLButtonDown(int x, int y, uint32_t keyFlags) override;
    bool OnLButtonUp(int x, int y, uint32_t keyFlags) override;

    // Without sound or notification.
    void SetChecked(bool checked) { m_bChecked = checked; }
    bool IsChecked() const { return m_bChecked; }

private:
    std::string m_PressCue;
    std::string m_ReleaseCue;
    bool m_bChecked = false;
};

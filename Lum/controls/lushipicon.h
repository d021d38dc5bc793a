// One ship of the fleet panel: a framed picture, drawn only while the ship is afloat. It takes no
// input.
#pragma once

#include <string>

#include "Lum/luobject.h"

class LUMShapeSimple;

class LUShipIcon : public LUObject {
public:
    // name is the frame's border texture, picture the ship's; rect is in screen pixels from (0, 0).
    LUShipIcon(const std::string& name, const std::string& picture, const RECT& rect);
    ~LUShipIcon() override;

    // Only while alive, at the offset passed in.
    void Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;
    HRESULT Create(IDirect3DDevice3* device) override;
    HRESULT Destroy() override;

    void SetAlive(bool alive) { m_bAlive = alive; }
    bool IsAlive() const { return m_bAlive; }

private:
    void BuildShape();

    bool m_bAlive = true;
    LUMShapeSimple* m_pPicture;
};

/*
 * Pairs a bordered frame, held as the object's shape, with a ship picture the icon owns itself.
 * Create, Destroy and Draw handle both, and the frame is drawn first so that the picture lies over
 * it.
 */
#include "Lum/controls/lushipicon.h"

#include "Lum/lumshapesimple.h"
#include "Lum/lumshapewithfixedborders.h"
#include "Lum/lusystem.h"

namespace {
const char* const kFilling = "menu\\under_ship_filling2.dds";
constexpr int kBorderDesign = 9;
}  // namespace

LUShipIcon::LUShipIcon(const std::string& name, const std::string& picture, const RECT& rect)
    : LUObject(-1, name, rect, nullptr), m_pPicture(new LUMShapeSimple(m_Rect, picture, 0xFFFFFFFFu)) {
    BuildShape();
}

LUShipIcon::~LUShipIcon() {
    delete m_pPicture;
}

void LUShipIcon::BuildShape() {
    LUSystem* system = LUSystem::GetInstance();
    // The border is 9 design pixels, used unscaled when there is no LUSystem yet.
    const int bx = system ? int(system->ScaleX(kBorderDesign)) : kBorderDesign;
    const int by = system ? int(system->ScaleY(kBorderDesign)) : kBorderDesign;
    SetShape(new LUMShapeWithFixedBorders(m_Rect, m_Name, kFilling, bx, by));
}

HRESULT LUShipIcon::Create(IDirect3DDevice3* device) {
    LUObject::Create(device);
    m_pPicture->Create(device);
    return S_OK;
}

HRESULT LUShipIcon::Destroy() {
    // The picture object stays until the destructor deletes it, so the pointer remains valid for
    // another Create.
    m_pPicture->Release();
    return LUObject::Destroy();
}

void LUShipIcon::Draw(IDirect3DDevice3* device, int dx, int dy, bool active) {
    if (!m_bAlive) return;
    LUObject::Draw(device, dx, dy, active);
    m_pPicture->Draw(device, dx, dy, active);
}

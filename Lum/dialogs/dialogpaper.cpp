/*
 * Gives the paper menu screens their shared frame, text placement, picture and key handling.
 * Derived dialogs set the paper shape, add their controls and then create everything through the
 * container. Positions come in thousandths of the screen or in pixels of a 1024 by 768 design, and
 * both are scaled by the current host. Text and picture are shifted by the slide offsets at
 * drawing time, so they travel with the frame.
 */
#include "Lum/dialogs/dialogpaper.h"

#include "Lum/luhost.h"
#include "Lum/lumshapesimple.h"
#include "Lum/lumshapewithfixedborders.h"
#include "Lum/lusystem.h"
#include "framework/TraceDirectDrawError.h"

namespace {
constexpr const char* kPaper = "menu\\paper.dds";
constexpr int kBorder = 70;

uint32_t ScreenWidth() {
    // 1000 thousandths are the whole width; without a host the size is 0, and so is everything
    // scaled from it.
    const LUHost* host = LUHost::Current();
    return host ? uint32_t(host->PermilleToPixelsX(1000)) : 0u;
}

uint32_t ScreenHeight() {
    const LUHost* host = LUHost::Current();
    return host ? uint32_t(host->PermilleToPixelsY(1000)) : 0u;
}
}  // namespace

LUDialogPaper::LUDialogPaper(int32_t id, const std::string& name, const RECT& rect, LUObject* parent,
                             int32_t dialogId, int32_t slideDirection)
    : LUContainer(id, name, rect, parent) {
    // These members are inherited, so they are assigned here and cannot stand in the initialiser
    // list.
    m_nDialogId = dialogId;
    m_nSlideDirection = slideDirection;
}

LUDialogPaper::~LUDialogPaper() = default;

void LUDialogPaper::OnActivate() {
    m_nShown = 1;
    LUContainer::OnActivate();
}

void LUDialogPaper::Close() {
    m_nShown = 0;
}

bool LUDialogPaper::OnChar(char ch) {
    // The focused control has the first say, then the focus keys; Escape counts only if neither
    // took the character.
    if (LUContainer::OnChar(ch) || MoveFocusByKey(ch)) return true;
    if (ch == 27) ShowDialog(DLG_MAINMENU);
    return false;
}

HRESULT LUDialogPaper::Destroy() {
    if (m_pPicture) m_pPicture->Release();
    return LUContainer::Destroy();
}

void LUDialogPaper::SetPaperShape() {
    // Multiplying before dividing keeps the scale exact: at 1600 by 1200 both borders are 1600 *
    // 70 / 1024 = 109 pixels, while dividing first would give 70.
    SetShape(new LUMShapeWithFixedBorders(m_Rect, m_Name, kPaper, int(ScreenWidth() * kBorder / 1024),
                                          int(ScreenHeight() * kBorder / 768)));
}

HRESULT LUDialogPaper::CreateTraced(IDirect3DDevice3* device, const char* source, int line) {
    const HRESULT hr = LUContainer::Create(device);
    // Success codes other than S_OK are traced too, and the result is passed on unchanged.
    if (hr != S_OK) TraceDirectDrawError(hr, source, line);
    return hr;
}

void LUDialogPaper::DrawCaption(IDirect3DDevice3* device, const char* text, float scale, D3DCOLOR colour,
                                uint32_t flags, int designX, int designY) const {
    LUHost* host = LUHost::Current();
    if (!host) return;
    const int x = int(float(m_Rect.left) + m_fSlideX + DesignX(designX));
    const int y = int(float(m_Rect.top) + m_fSlideY + DesignY(designY));
    host->DrawTextScaled(scale, scale, device, float(x), float(y), text, colour, flags, 0);
}

void LUDialogPaper::DrawTitle(IDirect3DDevice3* device, const char* text) const {
    LUHost* host = LUHost::Current();
    if (!host) return;
    // The anchor is the middle of the dialog: with left at 100 and right at 500 it is 300, plus
    // the slide.
    const int x = int(float(m_Rect.left + (m_Rect.right - m_Rect.left) / 2) + m_fSlideX);
    const int y = int(float(m_Rect.top) + m_fSlideY + DesignY(48));
    host->DrawTextScaled(0.7f, 0.7f, device, float(x), float(y), text, kTitleColour, 0x11, 0);
}

void LUDialogPaper::MakePicture(IDirect3DDevice3* device, const RECT& area, const char* texture) {
    // Replaces and frees a picture made earlier.
    m_pPicture.reset(new LUMShapeSimple(area, texture, 0xFFFFFFFFu));
    m_pPicture->Create(device);
}

void LUDialogPaper::DrawPicture(IDirect3DDevice3* device) const {
    if (m_pPicture) m_pPicture->Draw(device, int(m_fSlideX), int(m_fSlideY), true);
}

RECT LUDialogPaper::PermilleRect(int l, int t, int r, int b) {
    const LUHost* host = LUHost::Current();
    if (!host) return RECT{0, 0, 0, 0};
    return RECT{host->PermilleToPixelsX(l), host->PermilleToPixelsY(t), host->PermilleToPixelsX(r),
                host->PermilleToPixelsY(b)};
}

RECT LUDialogPaper::DesignRect(int l, int t, int r, int b) {
    return RECT{LONG(DesignX(l)), LONG(DesignY(t)), LONG(DesignX(r)), LONG(DesignY(b))};
}

// As the GUI system scales: the product taken as an unsigned 32-bit number, then the fraction.
float LUDialogPaper::DesignX(int v) {
    // The factor is 1 / 1024: at a width of 1600, 80 design pixels become 128000 / 1024 = 125.
    return float(uint32_t(ScreenWidth() * uint32_t(v))) * 0.0009765625f;
}

float LUDialogPaper::DesignY(int v) {
    // The factor is 1 / 768, so at a height of 1200, 48 design pixels become 75.
    return float(uint32_t(ScreenHeight() * uint32_t(v))) * 0.0013020834f;
}

void LUDialogPaper::ShowDialog(int dialogId) {
    if (LUSystem* system = LUSystem::GetInstance()) system->ShowDialog(dialogId);
}

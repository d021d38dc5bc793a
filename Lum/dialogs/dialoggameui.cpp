/*
 * Builds, draws and feeds the battle screen's bottom panel. Create must come first: it makes the
 * buttons, compass, map, fleet panel and flag shapes, and points two globals at the map and its
 * toggle. After that the setters and Update change what Draw shows, and most setters do nothing
 * while their target is null. Mouse events pass through Receiver, which picks the panel, the
 * visible map or nobody, and button clicks come back through OnCommand. Destroy clears the globals
 * while the children still exist, then leaves the children to the base container.
 */
#include "Lum/dialogs/dialoggameui.h"

#include <string>

#include "Lum/controls/lubutton.h"
#include "Lum/controls/lucheckbutton.h"
#include "Lum/controls/lufleetpanel.h"
#include "Lum/controls/luradialstatic.h"
#include "Lum/controls/luroundbutton.h"
#include "Lum/controls/lutextservices.h"
#include "Lum/dialogs/dialogmap.h"
#include "Lum/ludialog.h"
#include "Lum/luhost.h"
#include "Lum/lumshapesimple.h"
#include "Lum/lupoint.h"
#include "Lum/lusystem.h"
#include "framework/CRenderStateGuard.h"
#include "framework/CTexManager6.h"
#include "framework/CTextureStageStateGuard.h"
#include "game/CBrinewar.h"

// Neither global owns its object. Create overwrites both, so they refer to the panel created last.
LUDialogMap* g_pMapDialog = nullptr;
LUCheckButton* g_pMapToggleButton = nullptr;

namespace {
constexpr D3DCOLOR kWhite = 0xFFFFFFFFu;
constexpr D3DCOLOR kPlayerColour = 0xFF0000FFu;
constexpr D3DCOLOR kOpponentColour = 0xFFFF0000u;
constexpr D3DCOLOR kNationColour = 0xFF206E01u;
constexpr D3DCOLOR kWellColour = 0xFF2B1D12u;
constexpr int kTextFont = 1;
constexpr uint32_t kCentreX = 0x01;
constexpr uint32_t kCentreXY = 0x11;
constexpr float kNationScale = 0.8f;
// Texture rows per second the sand moves by.
constexpr float kSandSpeed = 0.5f;

// Indexed by nation number, in the same order as the flag textures below. Neutral, index 5, has a
// name but no flag, so this array is one longer.
const char* const kNationNames[] = {"Spain", "Portugal", "Holland", "England", "France", "Neutral"};
const char* const kFlagTextures[LUDialogGameUI::NATION_FLAGS] = {
    "Menu\\GameMenu_flag_spain.dds",   "Menu\\GameMenu_flag_portugal.dds", "Menu\\GameMenu_flag_holland.dds",
    "Menu\\GameMenu_flag_england.dds", "Menu\\GameMenu_flag_france.dds",
};

// Dereferences the instance without a test, so the GUI system must exist before anything here
// scales a coordinate.
LUSystem& System() {
    return *LUSystem::GetInstance();
}

RECT Design(int l, int t, int r, int b) {
    return System().RectFromDesign(l, t, r, b);
}

// A vertex of the sand strip at a design point of the screen.
D3DTLVERTEX SandVertex(int x, int y, float u, float v) {
    // Both colours are 0, which works only because DrawSand takes colour and alpha from the
    // texture alone.
    return D3DTLVERTEX{System().ScaleX(x), System().ScaleY(y), 0.0f, 1.0f, 0, 0, u, v};
}

// The battle stays loaded behind the menu and can be resumed from it.
void ShowMenu() {
    if (CBrinewar* game = CBrinewar::GetInstance()) game->SetAppState(APPSTATE_MENU);
}

// Guards the flag arrays: 0 to 4 are valid indices, while neutral (5) would read one past the end.
bool HasFlag(int nation) {
    return nation >= 0 && nation < LUDialogGameUI::NATION_FLAGS;
}
}  // namespace

// The callbacks are only stored here; Create hands them to the map. The null parent makes this
// panel the root of its own tree.
LUDialogGameUI::LUDialogGameUI(int32_t id, const std::string& name, const RECT& rect, CellCallback shoot,
                               CellCallback aim)
    : LUContainer(id, name, rect, nullptr), m_pfnShoot(shoot), m_pfnAim(aim) {
    m_nSlideDirection = SLIDE_NONE;
}

LUDialogGameUI::~LUDialogGameUI() {
    ReleaseShapes();
    ForgetGlobals();
}

// Each global is cleared only if it still points at this panel's object, so destroying an old
// panel leaves a newer one's pointers alone. It needs m_pMap and the child list intact, so it has
// to run before either is cleared.
void LUDialogGameUI::ForgetGlobals() {
    if (g_pMapDialog && g_pMapDialog == m_pMap) g_pMapDialog = nullptr;
    if (g_pMapToggleButton && g_pMapToggleButton == FindChild(ID_MAP_TOGGLE)) g_pMapToggleButton = nullptr;
}

LUObject* LUDialogGameUI::FindChild(int id) const {
    for (LUObject* child : m_Children)
        if (child->GetId() == id) return child;
    return nullptr;
}

const char* LUDialogGameUI::NationName(int nation) {
    // Out-of-range values fall back to neutral: -1 and 6 both give "Neutral", as 5 does.
    return nation >= 0 && nation <= NATION_NEUTRAL ? kNationNames[nation] : kNationNames[NATION_NEUTRAL];
}

HRESULT LUDialogGameUI::Create(IDirect3DDevice3* device) {
    // The panel's name doubles as the texture name of its skin.
    SetShape(new LUMShapeSimple(m_Rect, m_Name, kWhite));

    AddChild(new LUButton(ID_MENU, "menu\\GameMenu_menu_button.dds", Design(180, 98, 256, 128), this, "Button3"));
    AddChild(new LUButton(ID_HELP, "menu\\GameMenu_help_button.dds", Design(280, 98, 356, 128), this, "Button3"));
    auto* fleetToggle = new LUCheckButton(ID_FLEET_TOGGLE, "menu\\GameMenu_fleet_button.dds",
                                          Design(379, 98, 455, 128), this, "Button3", "Button4");
    AddChild(fleetToggle);
    auto* mapToggle = new LUCheckButton(ID_MAP_TOGGLE, "menu\\GameMenu_map_button.dds", Design(570, 98, 646, 128),
                                        this, "Button3", "Button4");
    AddChild(mapToggle);
    AddChild(new LURoundButton(ID_TOP_VIEW, "menu\\GameMenu_topview_button.dds", Design(694, 82, 751, 132), this,
                               "Button3"));
    AddChild(new LURoundButton(ID_SIDE_VIEW, "menu\\GameMenu_sideview_button.dds", Design(766, 82, 823, 132), this,
                               "Button3"));
    // Arrow and glass share one rectangle and one pivot, so equal angles keep the two pictures
    // aligned.
    const LUPoint pivot = LUPoint::FromDesign(100, 715);
    m_pCompassArrow = new LURadialStatic(ID_COMPASS_ARROW, "menu\\GameMenu_compassarrow.dds",
                                         Design(36, 21, 164, 149), pivot.x, pivot.y, this);
    AddChild(m_pCompassArrow);
    m_pCompassGlass = new LURadialStatic(ID_COMPASS_GLASS, "menu\\GameMenu_compassglass.dds",
                                         Design(36, 21, 164, 149), pivot.x, pivot.y, this);
    AddChild(m_pCompassGlass);
    m_pMap = new LUDialogMap(ID_MAP, "menu\\GameMenu_map.dds", Design(654, 0, 1024, 210), m_pfnShoot, m_pfnAim,
                             &LUDialogGameUI::OnMapClosed);
    AddChild(m_pMap);
    // The map starts shown and its toggle checked. The two must agree from the start, because a
    // click flips the map's own visibility without looking at the check mark.
    m_pMap->SetVisible(true);
    mapToggle->SetChecked(true);
    fleetToggle->SetChecked(false);
    g_pMapDialog = m_pMap;
    g_pMapToggleButton = mapToggle;

    m_pFleetPanel = new LUFleetPanel();
    m_pFleetPanel->Build(device);

    // A strip 4 by 22 design pixels showing a fifth of the texture's height. The order top left,
    // top right, bottom left, bottom right is what a triangle strip needs to cover the rectangle.
    m_aSand[0] = SandVertex(896, 716, 0.0f, 0.0f);
    m_aSand[1] = SandVertex(900, 716, 1.0f, 0.0f);
    m_aSand[2] = SandVertex(896, 738, 0.0f, 0.2f);
    m_aSand[3] = SandVertex(900, 738, 1.0f, 0.2f);

    m_PlayerFlagRect = Design(188, 613, 316, 677);
    // Left lies right of right: the opponent's flag is drawn mirrored, facing the player's.
    m_OpponentFlagRect = Design(842, 613, 714, 677);
    // Every flag is made for both sides up front, so a later change of nation needs no device and
    // loads nothing.
    for (int nation = 0; nation < NATION_FLAGS; ++nation) {
        m_apPlayerFlags[nation] = new LUMShapeSimple(m_PlayerFlagRect, kFlagTextures[nation], kWhite);
        m_apPlayerFlags[nation]->Create(device);
        m_apOpponentFlags[nation] = new LUMShapeSimple(m_OpponentFlagRect, kFlagTextures[nation], kWhite);
        m_apOpponentFlags[nation]->Create(device);
    }
    // The wells reuse the flag rectangles, so whichever shape DrawFlags picks fills the same
    // window.
    for (auto* well : {&m_pPlayerWell, &m_pOpponentWell}) {
        *well = new LUMShapeSimple(well == &m_pPlayerWell ? m_PlayerFlagRect : m_OpponentFlagRect, "", kWellColour);
        (*well)->SetDrawWithoutTexture(true);
        (*well)->Create(device);
    }

    // Runs after all the AddChild calls, so the base class finds the full set of children. Any
    // success code is reduced to S_OK.
    const HRESULT result = LUContainer::Create(device);
    return FAILED(result) ? result : S_OK;
}

void LUDialogGameUI::ReleaseShapes() {
    // Takes the pointer by reference to null it after deletion. That lets the destructor call
    // ReleaseShapes again after Destroy without freeing anything twice.
    const auto release = [](LUMShapeSimple*& shape) {
        if (!shape) return;
        shape->Release();
        delete shape;
        shape = nullptr;
    };
    for (int nation = 0; nation < NATION_FLAGS; ++nation) {
        release(m_apPlayerFlags[nation]);
        release(m_apOpponentFlags[nation]);
    }
    release(m_pPlayerWell);
    release(m_pOpponentWell);
    delete m_pFleetPanel;
    m_pFleetPanel = nullptr;
}

HRESULT LUDialogGameUI::Destroy() {
    if (m_pShape) m_pShape->Release();
    SetShape(nullptr);
    ReleaseShapes();
    // Must precede the next line and the base Destroy: with m_pMap already null the comparison
    // would fail and the global would keep a dead pointer.
    ForgetGlobals();
    // These three were added as children, so they are only forgotten here, not deleted.
    m_pMap = nullptr;
    m_pCompassArrow = nullptr;
    m_pCompassGlass = nullptr;
    return LUContainer::Destroy();
}

// Only stores the indices, so it also works before Create. They are range-checked when drawn, and
// any value without a flag shows the well and the name "Neutral".
void LUDialogGameUI::SetNations(IDirect3DDevice3*, int playerNation, int opponentNation) {
    m_nPlayerNation = playerNation;
    m_nOpponentNation = opponentNation;
}

// Counts sent before Create or after Destroy are dropped, not remembered, so they must be sent
// again once the panel exists. The map and compass setters below behave alike.
void LUDialogGameUI::SetFleetCounts(int own[4], int enemy[4]) {
    if (m_pFleetPanel) m_pFleetPanel->SetFleetCounts(own, enemy);
}

void LUDialogGameUI::SetMapGrids(int own[100], int enemy[100]) {
    if (m_pMap) m_pMap->SetGrids(own, enemy);
}

void LUDialogGameUI::ResetMapAim(bool enable) {
    if (m_pMap) m_pMap->ResetAim(enable);
}

void LUDialogGameUI::SetMapAim(int x, int y) {
    if (m_pMap) m_pMap->SetAimedCell(x, y);
}

void LUDialogGameUI::SetCompassTarget(float angle) {
    if (m_pCompassArrow) m_pCompassArrow->SetTargetAngle(angle);
    if (m_pCompassGlass) m_pCompassGlass->SetAngle(angle);
}

void LUDialogGameUI::SetCompassAngle(float angle) {
    if (m_pCompassArrow) m_pCompassArrow->SetAngle(angle);
    if (m_pCompassGlass) m_pCompassGlass->SetAngle(angle);
}

void LUDialogGameUI::Update(float timeSec, float dtSec) {
    if (m_pCompassArrow) m_pCompassArrow->Update(timeSec, dtSec);
    // All four vertices move together, so the strip keeps showing 0.2 of the texture. At 0.5 per
    // second the sand runs down 55 design pixels a second; a frame of 0.02 s lowers v by 0.01.
    for (D3DTLVERTEX& vertex : m_aSand) vertex.tv -= kSandSpeed * dtSec;
}

// Static because the map's close callback is a plain function pointer that carries no object; the
// globals supply the panel's map and toggle instead. Unchecking the toggle keeps it in step with
// the hidden map.
void LUDialogGameUI::OnMapClosed() {
    if (g_pMapDialog) g_pMapDialog->SetVisible(false);
    if (g_pMapToggleButton) g_pMapToggleButton->SetChecked(false);
}

// The panel is tested first and wins any overlap. A hidden map takes nothing, so its area goes
// back to the 3D field.
LUContainer* LUDialogGameUI::Receiver(int x, int y) {
    const auto contains = [x, y](const RECT& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; };
    if (contains(m_Rect)) return this;
    if (m_pMap && m_pMap->IsVisible() && contains(m_pMap->GetRect())) return m_pMap;
    return nullptr;
}

bool LUDialogGameUI::OnLButtonDown(int x, int y, uint32_t keyFlags) {
    LUContainer* receiver = Receiver(x, y);
    // The qualified call is essential: a virtual call on this would re-enter this override and
    // recurse without end. The map, a different object, is called virtually.
    if (receiver == this) LUContainer::OnLButtonDown(x, y, keyFlags);
    else if (receiver) receiver->OnLButtonDown(x, y, keyFlags);
    // A press on a bare part of the panel also returns false, so it does not fall through to the
    // field behind.
    return !receiver;
}

bool LUDialogGameUI::OnLButtonUp(int x, int y, uint32_t keyFlags) {
    // The receiver is worked out afresh from the release point, not remembered from the press.
    LUContainer* receiver = Receiver(x, y);
    if (receiver == this) LUContainer::OnLButtonUp(x, y, keyFlags);
    else if (receiver) receiver->OnLButtonUp(x, y, keyFlags);
    return !receiver;
}

bool LUDialogGameUI::OnMouseMove(int x, int y, uint32_t keyFlags) {
    LUContainer* receiver = Receiver(x, y);
    if (receiver == this) LUContainer::OnMouseMove(x, y, keyFlags);
    else if (receiver) receiver->OnMouseMove(x, y, keyFlags);
    return !receiver;
}

bool LUDialogGameUI::OnCommand(const LUMessage* message) {
    // Presses and other events are ignored; only a completed click acts.
    if (message->event != LUEVT_CLICK) return true;
    switch (message->senderId) {
    case ID_MENU:
        SetFocus(nullptr);
        ShowMenu();
        break;
    case ID_HELP:
        SetFocus(nullptr);
        // The game enters the menu state before the rules page is requested and switched to.
        ShowMenu();
        System().ShowDialog(DLG_RULES1);
        System().SwitchToNext();
        break;
    case ID_FLEET_TOGGLE:
        SetFocus(nullptr);
        if (m_pFleetPanel) m_pFleetPanel->ToggleVisible();
        break;
    case ID_MAP_TOGGLE:
        SetFocus(nullptr);
        // Flips the map's actual state, so it stays right after the map was closed by its own
        // button.
        if (m_pMap) m_pMap->SetVisible(!m_pMap->IsVisible());
        break;
    case ID_TOP_VIEW:
        SetFocus(nullptr);
        CBrinewar::CameraTopView();
        break;
    case ID_SIDE_VIEW:
        SetFocus(nullptr);
        CBrinewar::CameraSideView();
        break;
    default:
        break;
    }
    return true;
}

void LUDialogGameUI::DrawFlags(IDirect3DDevice3* device, int dx, int dy) {
    // The flag index is used only after HasFlag accepts it. Before Create both candidates are null
    // and nothing is drawn.
    LUMShapeSimple* player = HasFlag(m_nPlayerNation) ? m_apPlayerFlags[m_nPlayerNation] : m_pPlayerWell;
    LUMShapeSimple* opponent = HasFlag(m_nOpponentNation) ? m_apOpponentFlags[m_nOpponentNation] : m_pOpponentWell;
    if (player) player->Draw(device, dx, dy, true);
    if (opponent) opponent->Draw(device, dx, dy, true);
}

void LUDialogGameUI::DrawSand(IDirect3DDevice3* device) {
    LUHost* host = LUHost::Current();
    CTexManager6* textures = host ? host->GetTextureManager() : nullptr;
    IDirect3DTexture2* sand = textures ? textures->GetTexture("Menu\\GameMenu_sand.dds") : nullptr;
    CRenderStateGuard blend(device, D3DRENDERSTATE_ALPHABLENDENABLE);
    CRenderStateGuard source(device, D3DRENDERSTATE_SRCBLEND);
    CRenderStateGuard destination(device, D3DRENDERSTATE_DESTBLEND);
    CTextureStageStateGuard addressU(device, 0, D3DTSS_ADDRESSU);
    CTextureStageStateGuard addressV(device, 0, D3DTSS_ADDRESSV);
    CTextureStageStateGuard colourOp(device, 0, D3DTSS_COLOROP);
    CTextureStageStateGuard colourArg(device, 0, D3DTSS_COLORARG1);
    CTextureStageStateGuard alphaOp(device, 0, D3DTSS_ALPHAOP);
    CTextureStageStateGuard alphaArg(device, 0, D3DTSS_ALPHAARG1);
    blend.Set(TRUE);
    source.Set(D3DBLEND_SRCALPHA);
    destination.Set(D3DBLEND_INVSRCALPHA);
    // Clamping keeps filtering from mixing the left and right edges of the narrow strip. Wrapping
    // vertically is required, since Update drives v below 0 without limit.
    addressU.Set(D3DTADDRESS_CLAMP);
    addressV.Set(D3DTADDRESS_WRAP);
    // Selecting the texture alone for colour and alpha bypasses the vertex colour; modulating with
    // its 0 would make the sand black and fully transparent.
    colourOp.Set(D3DTOP_SELECTARG1);
    colourArg.Set(D3DTA_TEXTURE);
    alphaOp.Set(D3DTOP_SELECTARG1);
    alphaArg.Set(D3DTA_TEXTURE);
    device->SetTexture(0, sand);
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, m_aSand, 4, D3DDP_WAIT);
    // Unbinds the texture so that the device keeps no reference to it and later untextured drawing
    // does not pick it up.
    device->SetTexture(0, nullptr);
}

void LUDialogGameUI::DrawTexts(IDirect3DDevice3* device, int dx, int dy) {
    LUHost* host = LUHost::Current();
    if (!host) return;
    CBrinewar* game = CBrinewar::GetInstance();
    LUTextServices* text = LUTextServices::Current();
    // Without a game or text services only the players' names and ship counts are skipped; the
    // nation names need just the host.
    if (game && text) {
        const auto line = [&](int x, int y, const std::string& caption, D3DCOLOR colour) {
            // These positions are design points of the screen, so dx and dy do not move them,
            // unlike the nation names below.
            const LUPoint at = LUPoint::FromDesign(x, y);
            text->DrawText(device, float(at.x), float(at.y), caption.c_str(), colour, kCentreX, kTextFont);
        };
        line(320, 642, game->GetPlayerName(), kPlayerColour);
        line(700, 642, game->GetOpponentName(), kOpponentColour);
        line(467, 660, std::to_string(game->CountPlayerShipsAfloat()), kPlayerColour);
        line(556, 660, std::to_string(game->CountOpponentShipsAfloat()), kOpponentColour);
    }
    LUSystem& system = System();
    // Measured from the panel's own corner plus the offset, with the scaled distance cut to whole
    // pixels.
    const float top = float(m_Rect.top + dy + int(system.ScaleY(56)));
    host->DrawTextScaled(kNationScale, kNationScale, device, float(m_Rect.left + dx + int(system.ScaleX(232))), top,
                         NationName(m_nPlayerNation), kNationColour, kCentreXY, kTextFont);
    host->DrawTextScaled(kNationScale, kNationScale, device, float(m_Rect.left + dx + int(system.ScaleX(794))), top,
                         NationName(m_nOpponentNation), kNationColour, kCentreXY, kTextFont);
}

void LUDialogGameUI::Draw(IDirect3DDevice3* device, int dx, int dy, bool active) {
    CRenderStateGuard zTest(device, D3DRENDERSTATE_ZENABLE);
    // The depth test stays off for the whole panel, so the battle scene already in the depth
    // buffer cannot hide it.
    zTest.Set(FALSE);
    // Order is the only layering here. Flags go first so that the panel's skin frames them through
    // its windows; the fleet panel, sand and texts follow on top.
    DrawFlags(device, dx, dy);
    LUContainer::Draw(device, dx, dy, active);
    if (m_pFleetPanel) m_pFleetPanel->Draw(device);
    DrawSand(device);
    DrawTexts(device, dx, dy);
}

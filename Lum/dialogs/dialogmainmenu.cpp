/*
 * Lays out the wheel from one constant table and turns the messages of its buttons into pointer
 * turns and screen changes. Create scales the table rows into radial buttons, and OnCommand looks
 * the sender up in the same table, so both sides share ids and angles. Hovering gives the pointer
 * and its shadow a new target angle; a click goes on to OnClick, which asks LUSystem for another
 * dialog or changes the game's state. LUSystem must exist before Create, which uses it unchecked.
 */
#include "Lum/dialogs/dialogmainmenu.h"

#include "Lum/controls/luradialbutton.h"
#include "Lum/controls/luradialstatic.h"
#include "Lum/controls/lustatic.h"
#include "Lum/lusystem.h"
#include "game/CBrinewar.h"

namespace {

// One button of the wheel: its place in thousandths of the screen, its picture, and the wheel
// geometry; the distance and both radii are fractions of the screen height.
struct WheelButton {
    int id;
    const char* texture;
    int l, t, r, b;
    const char* clickCue;
    // Angles are in radians. Distance and radii are negative in every row and are multiplied by
    // the screen height later: -0.405 at a height of 768 gives about -311 pixels. The outer radius
    // is 0.045 beyond the inner one in every row.
    float distance, wheelAngle, ownAngle, minAngle, maxAngle, innerRadius, outerRadius;
    // In every row this is the midpoint of minAngle and maxAngle, for Rules (0.1745329 +
    // 0.6981317) / 2 = 0.4363323, so it has to move when they do.
    float hoverAngle;  // where the pointer turns while the mouse is over the button
};

// In the order they are drawn and hit.
const WheelButton kWheel[] = {
    {LUDialogMainMenu::ID_EXIT, "menu\\exit.dds", 434, 779, 559, 859, "Button2", -0.405f, -1.7217964f, 0.02f,
     -1.9198622f, -1.5707964f, -0.41f, -0.455f, -1.7453293f},
    {LUDialogMainMenu::ID_NEWGAME, "menu\\NewGame.dds", 392, 779, 640, 859, "Button2", -0.384f, 0.0f, 0.0f,
     -0.3490659f, 0.3490659f, -0.39f, -0.435f, 0.0f},
    {LUDialogMainMenu::ID_RESUME, "menu\\Resume.dds", 437, 783, 561, 858, "Button2", -0.415f, 1.7707964f, -0.07f,
     1.5707964f, 1.9198622f, -0.41f, -0.455f, 1.7453293f},
    {LUDialogMainMenu::ID_ABOUT, "menu\\About165x256.dds", 417, 783, 573, 866, "Button1", -0.358f, -1.2962635f,
     0.02f, -1.5707964f, -1.0471976f, -0.355f, -0.4f, -1.3089969f},
    {LUDialogMainMenu::ID_OPTIONS, "menu\\Options.dds", 372, 783, 617, 866, "Button1", -0.346f, -0.4135988f,
     -0.08f, -0.8726646f, -0.1745329f, -0.34f, -0.385f, -0.5235988f},
    {LUDialogMainMenu::ID_RULES, "menu\\Rules.155x256.dds", 420, 783, 570, 866, "Button1", -0.346f, 0.4735988f,
     -0.06f, 0.1745329f, 0.6981317f, -0.34f, -0.385f, 0.4363323f},
    {LUDialogMainMenu::ID_HIGHSCORES, "menu\\High Scores.dds", 372, 783, 617, 866, "Button1", -0.361f,
     1.3367305f, -0.15f, 0.8726646f, 1.5707964f, -0.35f, -0.395f, 1.2217305f},
};

// Returns nullptr for an id outside the table, such as the -1 given to the pointer, its shadow and
// the light.
const WheelButton* FindWheelButton(int id) {
    for (const WheelButton& button : kWheel)
        if (button.id == id) return &button;
    return nullptr;
}

void ShowDialog(int dialogId) {
    // Without an LUSystem the request is dropped.
    if (LUSystem* system = LUSystem::GetInstance()) system->ShowDialog(dialogId);
}

}  // namespace

LUDialogMainMenu::LUDialogMainMenu(int32_t id, const std::string& name, const RECT& rect, LUObject* parent)
    : LUContainer(id, name, rect, parent) {
    // LUDialog gets no arguments from the initializer list, so its id and shown state are set
    // here.
    m_nDialogId = DLG_MAINMENU;
    m_nShown = 1;
}

LUDialogMainMenu::~LUDialogMainMenu() = default;

void LUDialogMainMenu::AddWheelButtons() {
    const LUSystem* system = LUSystem::GetInstance();
    const float h = float(system->m_nScreenHeight);
    // All buttons share this pivot; at 1024 x 768 it is (512, 636), the fraction being cut off.
    const int32_t centreX = int32_t(float(system->m_nScreenWidth) * 0.5f);
    const int32_t centreY = int32_t(h * 0.829f);
    for (const WheelButton& w : kWheel) {
        auto* button = new LURadialButton(w.id, w.texture, system->RectFromPermille(w.l, w.t, w.r, w.b),
                                          h * w.distance, w.wheelAngle, w.ownAngle, w.minAngle, w.maxAngle,
                                          h * w.innerRadius, h * w.outerRadius, centreX, centreY, this, w.clickCue);
        AddChild(button);
        // Kept aside because OnActivate has to switch this one button on and off.
        if (w.id == ID_RESUME) m_pResume = button;
    }
}

HRESULT LUDialogMainMenu::Create(IDirect3DDevice3* device) {
    const LUSystem* system = LUSystem::GetInstance();
    const float w = float(system->m_nScreenWidth), h = float(system->m_nScreenHeight);
    // Children are drawn in the order they are added, so the buttons lie lowest, then the shadow,
    // the pointer and the light on top.
    AddWheelButtons();
    // The shadow turns about its own centre, slightly right of and below the pointer's: at 1024 x
    // 768 it is (519, 642) against (512, 637).
    m_pPointerShadow = new LURadialStatic(-1, "menu\\PointShad560x128.dds", system->RectFromPermille(457, 477, 557, 1197),
                                          int32_t(w * 0.507f), int32_t(h * 0.837f), this);
    AddChild(m_pPointerShadow);
    m_pPointer = new LURadialStatic(-1, "menu\\Pointer560x128.dds", system->RectFromPermille(453, 470, 547, 1190),
                                    int32_t(w * 0.5f), int32_t(h * 0.83f), this);
    AddChild(m_pPointer);
    AddChild(new LUStatic(-1, "menu\\Pointer-light100x100.dds", system->RectFromPermille(455, 770, 545, 889), this));
    return LUContainer::Create(device);
}

void LUDialogMainMenu::Draw(IDirect3DDevice3* device, int dx, int dy, bool) {
    DrawChildren(device, dx, dy);
}

void LUDialogMainMenu::OnActivate() {
    LUContainer::OnActivate();
    // Both are null until Create has run, so an earlier activation leaves them alone.
    if (m_pPointer && m_pPointerShadow) {
        m_pPointer->SetTargetAngle(m_pPointer->GetAngle());
        m_pPointerShadow->SetTargetAngle(m_pPointerShadow->GetAngle());
    }
    const CBrinewar* game = CBrinewar::GetInstance();
    // A missing game object counts as no game to resume.
    if (m_pResume) m_pResume->SetEnabled(game && game->m_bGameLoaded);
}

bool LUDialogMainMenu::OnChar(char ch) {
    // The focus moves only when the container has not taken the key.
    return LUContainer::OnChar(ch) || MoveFocusByKey(ch);
}

bool LUDialogMainMenu::OnCommand(const LUMessage* message) {
    const WheelButton* button = FindWheelButton(message->senderId);
    if (!button) return true;
    // No case handles the mouse leaving a button, so the pointer keeps its last target until
    // another button is entered.
    if (message->event == LUEVT_MOUSEENTER && m_pPointer && m_pPointerShadow) {
        m_pPointer->SetTargetAngle(button->hoverAngle);
        m_pPointerShadow->SetTargetAngle(button->hoverAngle);
    } else if (message->event == LUEVT_CLICK) {
        OnClick(button->id);
    }
    return true;
}

void LUDialogMainMenu::OnClick(int buttonId) {
    CBrinewar* game = CBrinewar::GetInstance();
    switch (buttonId) {
    case ID_NEWGAME:
        if (game) {
            // The running game is ended and the network left on the click itself, not when a game
            // is chosen on the next screen.
            game->EndGame();
            game->LeaveNetworkGame();
        }
        ShowDialog(DLG_NEWGAME);
        break;
    case ID_EXIT:
        ShowDialog(DLG_EXIT);
        break;
    case ID_OPTIONS:
        ShowDialog(DLG_OPTIONS);
        break;
    case ID_HIGHSCORES:
        ShowDialog(DLG_HIGHSCORES);
        break;
    case ID_ABOUT:
        ShowDialog(DLG_ABOUT);
        break;
    case ID_RULES:
        ShowDialog(DLG_RULES1);
        break;
    case ID_RESUME:
        // Resume is the one button that changes the application state instead of showing a dialog;
        // the focus is dropped before the battle takes over.
        ClearFocus();
        if (game) game->SetAppState(APPSTATE_BATTLE);
        break;
    default:
        break;
    }
}

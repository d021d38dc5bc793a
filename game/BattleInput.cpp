#include "game/BattleInput.h"

#include <cstring>

#include "Lum/dialogs/dialoggameui.h"
#include "game/Battle.h"
#include "game/CBrinewar.h"
#include "game/Camera.h"

namespace {

// How close to the left or right screen edge the pointer turns the camera.
const LONG kEdgePixels = 5;

}  // namespace

// A panel handler returning true did not take the event.
void BattleInput::OnMessage(CBrinewar& game, UINT uMsg, WPARAM wParam)
{
    POINT p;
    GetCursorPos(&p);
    switch (uMsg) {
    case WM_MOUSEMOVE: {
        if (g_pBattle)
            g_pBattle->SetHoverCell(-1, -1);
        if (PanelLeavesMove(p)) {
            if (g_pBattle)
                g_pBattle->OnMouseMove(game.m_pCamera, p);
            if (!game.m_bLeftDrag && !game.m_bRightDrag) {
                game.m_bMouseAtLeftEdge = p.x < kEdgePixels;
                game.m_bMouseAtRightEdge = p.x > static_cast<LONG>(game.m_nWidth) - kEdgePixels;
            }
        } else {
            // On the panel the pointer is no longer at the field's edge, though it may be the
            // screen's: on the way from an edge to the panel's buttons the camera must stop.
            game.m_bMouseAtLeftEdge = game.m_bMouseAtRightEdge = 0;
        }
        const int dx = p.x - game.m_nMouseX;
        const int dy = p.y - game.m_nMouseY;
        if ((dx != 0 || dy != 0) && game.m_pCamera) {
            if (game.m_bRightDrag)
                game.m_pCamera->AddRotation(static_cast<float>(dy / 300.0), static_cast<float>(-dx / 300.0));
            else if (game.m_bLeftDrag)
                game.m_pCamera->AddZoom(static_cast<float>(-dy * 0.2));
        }
        break;
    }
    case WM_LBUTTONDOWN:
        if (!g_pGameUI || g_pGameUI->OnLButtonDown(p.x, p.y, 0)) {
            if (g_pBattle)
                g_pBattle->OnPlayerClick(game.m_pCamera, p);
            StartDrag(game, &game.m_bLeftDrag);
        }
        break;
    case WM_LBUTTONUP:
        game.m_bLeftDrag = 0;
        if (g_pGameUI)
            g_pGameUI->OnLButtonUp(p.x, p.y, 0);
        break;
    case WM_RBUTTONDOWN:
        if (PanelLeavesMove(p))
            StartDrag(game, &game.m_bRightDrag);
        break;
    case WM_RBUTTONUP:
        game.m_bRightDrag = 0;
        break;
    case WM_KEYDOWN:
        if (wParam < sizeof game.m_abKeyDown)
            game.m_abKeyDown[wParam] = 1;
        if (wParam == VK_ESCAPE)
            game.SetAppState(APPSTATE_MENU);
        break;
    case WM_KEYUP:
        if (wParam < sizeof game.m_abKeyDown)
            game.m_abKeyDown[wParam] = 0;
        break;
    default:
        break;
    }
}

bool BattleInput::PanelLeavesMove(POINT p) { return !g_pGameUI || g_pGameUI->OnMouseMove(p.x, p.y, 0); }

void BattleInput::StartDrag(CBrinewar& game, uint8_t* drag)
{
    *drag = 1;
    // A drag turns or zooms by the pointer alone: an edge reached before it must not keep turning.
    game.m_bMouseAtLeftEdge = game.m_bMouseAtRightEdge = 0;
}

void BattleInput::SteerCamera(CBrinewar& game, double frameMs)
{
    if (!game.m_pCamera)
        return;
    // A held key asks for 100 zoom units or one radian of turn a second; the camera eases to it.
    const float t = static_cast<float>(frameMs);
    if (game.m_abKeyDown[VK_UP])
        game.m_pCamera->AddZoom(0.1f * t);
    if (game.m_abKeyDown[VK_DOWN])
        game.m_pCamera->AddZoom(-0.1f * t);
    if (game.m_abKeyDown[VK_LEFT] || game.m_bMouseAtLeftEdge)
        game.m_pCamera->AddRotation(0.0f, -0.001f * t);
    if (game.m_abKeyDown[VK_RIGHT] || game.m_bMouseAtRightEdge)
        game.m_pCamera->AddRotation(0.0f, 0.001f * t);
}

void BattleInput::LetGo(CBrinewar& game)
{
    std::memset(game.m_abKeyDown, 0, sizeof game.m_abKeyDown);
    game.m_bLeftDrag = game.m_bRightDrag = 0;
    game.m_bMouseAtLeftEdge = game.m_bMouseAtRightEdge = 0;
}

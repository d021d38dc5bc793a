// The one GUI manager: owns the menu dialogs and the four fonts, switches between the current and
// the next dialog, turns window messages into calls on the current dialog, draws the menu frame
// over its background picture, starts the battle once the wait box has slid in, and carries the
// options screen's request for a new display mode. Screens lay themselves out through its
// scaling rules: design pixels of a 1024 x 768 screen, or thousandths of the screen.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d.h"
#include "platform/win32.h"

class LUContainer;
class LUFont;
class LUSystemHost;

class LUSystem {
public:
    LUSystem();
    virtual ~LUSystem();
    LUSystem(const LUSystem&) = delete;
    LUSystem& operator=(const LUSystem&) = delete;

    static LUSystem* GetInstance();

    virtual bool OnLButtonDown(int x, int y, uint32_t keyFlags);
    virtual bool OnLButtonUp(int x, int y, uint32_t keyFlags);
    virtual bool OnRButtonDown(int x, int y, uint32_t keyFlags);
    virtual bool OnRButtonUp(int x, int y, uint32_t keyFlags);
    virtual bool OnMouseMove(int x, int y, uint32_t keyFlags);
    virtual bool OnChar(char ch);

    // Builds the fonts and the dialogs for a device of that size and shows the main menu. The
    // first font or dialog that fails stops it with no current dialog.
    HRESULT Create(IDirect3DDevice3* device, uint32_t width, uint32_t height);
    // Undoes Create, so that it can run again on a new device.
    HRESULT Release();

    // Mouse and character messages to the current dialog; every other message goes nowhere.
    bool OnWindowMessage(uint32_t msg, WPARAM wParam, LPARAM lParam);
    int Update(float timeSec, float dtSec);
    // One menu frame: background, the main menu and a veil under other dialogs, the current
    // dialog; or, on the frame the wait box has slid in, the start of the battle.
    HRESULT Render(IDirect3DDevice3* device);

    // An id that no dialog has changes nothing: a switch to no dialog would leave the menus dead.
    void ShowDialog(int id);
    void SwitchToNext();
    void NotifyDialogs(int id);
    // A screen that makes itself up anew each time it is reached: notified, then shown.
    void NotifyAndShowDialog(int id);
    void PostToCurrentDialog(int senderId, int event);

    // Fonts 0, 1, 2 and 5; any other id has none.
    LUFont* GetFont(int id) const;
    HRESULT DrawText(IDirect3DDevice3* device, float x, float y, const char* text, D3DCOLOR colour, uint32_t flags,
                     int fontId);
    HRESULT DrawTextScaled(float scaleX, float scaleY, IDirect3DDevice3* device, float x, float y, const char* text,
                           D3DCOLOR colour, uint32_t flags, int fontId);

    // Design pixels of a 1024 x 768 layout to screen pixels.
    float ScaleX(int v) const;
    float ScaleY(int v) const;
    // Thousandths of the screen to pixels.
    float PermilleToPixelsX(int v) const;
    float PermilleToPixelsY(int v) const;
    RECT RectFromPermille(int l, int t, int r, int b) const;
    RECT RectFromDesign(int l, int t, int r, int b) const;

    bool IsVideoModeChangeRequested() const { return m_bVideoModeChangeRequested; }

    LUContainer* GetCurrent() const { return m_pCurrent; }
    LUContainer* GetNext() const { return m_pNext; }
    const std::vector<LUContainer*>& GetDialogs() const { return m_Dialogs; }

    // Set by the options screen once it has written new settings; cleared by the game once the
    // mode has changed.
    bool m_bVideoModeChangeRequested = false;
    uint32_t m_nScreenWidth = 0;
    uint32_t m_nScreenHeight = 0;

private:
    void AddFont(int id, const char* texture);
    void AddDialog(LUContainer* dialog);
    HRESULT StartBattleWhenReady();
    HRESULT DrawBackground();
    HRESULT DrawVeil(IDirect3DDevice3* device);
    static int DialogId(LUContainer* dialog);

    LUContainer* m_pCurrent = nullptr;
    LUContainer* m_pNext = nullptr;
    LUContainer* m_pMainMenu = nullptr;
    LUContainer* m_pEndGameWon = nullptr;
    LUContainer* m_pEndGameLost = nullptr;
    LUContainer* m_pWaitBox = nullptr;
    LUFont* m_apFontsById[6] = {};
    std::vector<LUContainer*> m_Dialogs;
    std::vector<LUFont*> m_Fonts;
    std::unique_ptr<LUSystemHost> m_pHost;
};

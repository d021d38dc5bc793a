// The strip along the bottom of the battle screen: both nations' flags and names, the players'
// names and ships afloat, the menu, help, fleet, map and camera buttons, a compass that follows
// the camera and a scrolling sand strip. It owns the fleet panel and the map. It is no menu
// dialog: the game creates, feeds and draws it, and routes only mouse messages to it.
#pragma once

#include <string>

#include "Lum/lucontainer.h"

class LUCheckButton;
class LUDialogMap;
class LUFleetPanel;
class LUMShapeSimple;
class LURadialStatic;

class LUDialogGameUI : public LUContainer {
public:
    // A cell of the enemy field, (-1, -1) for none.
    typedef void (*CellCallback)(int x, int y);

    enum {
        ID_MENU = 31,
        ID_MAP_TOGGLE = 32,
        ID_FLEET_TOGGLE = 33,
        ID_HELP = 34,
        ID_TOP_VIEW = 35,
        ID_SIDE_VIEW = 36,
        ID_COMPASS_ARROW = 37,
        ID_COMPASS_GLASS = 38,
        ID_MAP = 39,
    };
    // Nations 0..4 have a flag; 5 is neutral.
    enum { NATION_FLAGS = 5, NATION_NEUTRAL = 5 };

    LUDialogGameUI(int32_t id, const std::string& name, const RECT& rect, CellCallback shoot, CellCallback aim);
    ~LUDialogGameUI() override;

    void Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;
    // True when the event is not the panel's: the game then passes it to the 3D field.
    bool OnLButtonDown(int x, int y, uint32_t keyFlags) override;
    bool OnLButtonUp(int x, int y, uint32_t keyFlags) override;
    bool OnMouseMove(int x, int y, uint32_t keyFlags) override;
    bool OnCommand(const LUMessage* message) override;
    HRESULT Create(IDirect3DDevice3* device) override;
    HRESULT Destroy() override;
    // Eases the compass toward its target over the frame and scrolls the sand.
    void Update(float timeSec, float dtSec) override;

    void SetNations(IDirect3DDevice3* device, int playerNation, int opponentNation);
    // Ships afloat by length - 1 (0 yacht .. 3 galley).
    void SetFleetCounts(int own[4], int enemy[4]);
    // Cells x + 10 y.
    void SetMapGrids(int own[100], int enemy[100]);
    void ResetMapAim(bool enable);
    void SetMapAim(int x, int y);
    // Radians: the arrow eases toward it, the glass takes it at once.
    void SetCompassTarget(float angle);
    // Both compass pictures at once.
    void SetCompassAngle(float angle);

    // The map's close button: hides the map and unchecks its toggle.
    static void OnMapClosed();

    // The name shown for a nation index; unknown indices read as neutral.
    static const char* NationName(int nation);

    int GetPlayerNation() const { return m_nPlayerNation; }
    int GetOpponentNation() const { return m_nOpponentNation; }
    LUFleetPanel* GetFleetPanel() const { return m_pFleetPanel; }
    LUDialogMap* GetMap() const { return m_pMap; }
    LURadialStatic* GetCompassArrow() const { return m_pCompassArrow; }
    LURadialStatic* GetCompassGlass() const { return m_pCompassGlass; }
    const D3DTLVERTEX* GetSand() const { return m_aSand; }

private:
    // Who gets the pointer there: the panel itself (its children), the map while shown, or nobody
    // (null: the 3D field). Left and top edges belong to a rectangle, right and bottom do not.
    LUContainer* Receiver(int x, int y);
    void DrawFlags(IDirect3DDevice3* device, int dx, int dy);
    void DrawSand(IDirect3DDevice3* device);
    void DrawTexts(IDirect3DDevice3* device, int dx, int dy);
    void ReleaseShapes();
    // The globals point at this panel's map and toggle only while it has them.
    void ForgetGlobals();
    LUObject* FindChild(int id) const;

    LURadialStatic* m_pCompassArrow = nullptr;
    LURadialStatic* m_pCompassGlass = nullptr;
    D3DTLVERTEX m_aSand[4] = {};
    LUFleetPanel* m_pFleetPanel = nullptr;
    CellCallback m_pfnShoot;
    CellCallback m_pfnAim;
    LUMShapeSimple* m_apPlayerFlags[NATION_FLAGS] = {};
    RECT m_PlayerFlagRect;
    LUMShapeSimple* m_apOpponentFlags[NATION_FLAGS] = {};
    RECT m_OpponentFlagRect;
    // Plain dark wood in a window whose side has no flag, where the scene would show through.
    LUMShapeSimple* m_pPlayerWell = nullptr;
    LUMShapeSimple* m_pOpponentWell = nullptr;
    int m_nPlayerNation = NATION_NEUTRAL;
    int m_nOpponentNation = NATION_NEUTRAL;
    LUDialogMap* m_pMap = nullptr;
};

// The panel's map and its toggle, for the map's close callback and the battle's forwarders.
extern LUDialogMap* g_pMapDialog;
extern LUCheckButton* g_pMapToggleButton;

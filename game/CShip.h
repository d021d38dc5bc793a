// One ship of a fleet: the cells it covers on its field with their hit marks, its hull with up to
// four masts, their flags and the stumps left when a mast breaks, its rocking on the waves, its
// reaction to hits and its sinking. The four ship classes choose the meshes and which mast breaks.
#pragma once

#include <string>
#include <vector>

#include "framework/CMatrix4.h"
#include "framework/XModel.h"

class BattleEffects;
class BattleField;
class CShipLayout;
class CSmokeSpray;
class ShipPart;
class ShipStump;
struct FireEmitter;
struct RenderContext;

struct ShipCell {
    int x;
    int y;
    int hit;
    CSmokeSpray* smoke;
    FireEmitter* fire;
};

class CShip {
public:
    enum { MAX_CELLS = 4, MAX_MASTS = 4, NO_CELL = 0xFFFF };
    // Draws a random spot takes before the fleet is laid out afresh.
    enum { MAX_SPOT_DRAWS = 1000 };

    CShip(RenderContext* context, BattleField* field, const char* hullMesh, const std::string& nationTexture,
          const char* brokenTexture);
    virtual ~CShip();

    virtual void Update(float dt);
    // Marks the hit at (x, y). A cell that is not the ship's, or is already hit, changes nothing and
    // gives false. The last unhit cell sinks the ship.
    virtual bool OnHit(BattleEffects* effects, int x, int y);

    void SetVisible(bool visible);
    bool IsVisible() const { return visible != 0; }
    int GetLength() const { return static_cast<int>(cellCount); }
    bool IsSunk() const;
    bool WouldSink(int x, int y) const;
    int IsCellHit(int i) const { return cells[i].hit; }
    int FindCell(int x, int y) const;
    const ShipCell& GetCell(int i) const { return cells[i]; }
    int GetOrientation() const { return orientation; }
    const CMatrix4& GetFrame() const { return frame; }
    CVector3 GetPosition() const { return frame.GetPosition(); }
    bool IsSinking() const { return sinking != 0; }
    const std::string& GetNationTexture() const { return nationTexture; }
    ShipPart* GetMast(int i) const { return masts[i]; }
    ShipStump* GetStump(int i) const { return stumps[i]; }

    CMatrix4 CellToWorld() const;

    // Placement; false when no free spot was found within MAX_SPOT_DRAWS draws.
    bool PlaceRandom();
    bool FindRandomFreeSpot(int w, int h, int* x, int* y) const;
    void PlaceOnCells(const CShipLayout* layout);
    // Places the ship on the given cells (x, y) with the given orientation, without draws.
    void PlaceAt(const std::vector<int>& xs, const std::vector<int>& ys, int orientation);
    // Frees the ship's cells on the field and forgets its placement.
    void RemoveFromField();

    // The two drawing passes, nothing while the ship is hidden: hull, masts and stumps first, then
    // the flags of every ship.
    void RenderHull(RenderContext* context);
    void RenderRigging(RenderContext* context);

    void PlayBlast();
    void PlayDestroy();
    void PlayMastFall();

protected:
    struct MastDesc {
        const char* mesh;
        float footX, footY;
        const char* stump;
    };
    struct FlagDesc {
        int mast;
        const char* prefix;
        float x, y, z;
    };
    // The class's build: cell count, depth and sinking motion, then masts, stumps and flags.
    void Build(unsigned int count, const CVector3& draughtVector, const CVector3& pivot, const CVector3& sink);
    void Rig(RenderContext* context, const MastDesc* mastDescs, int mastCount, const FlagDesc* flagDescs, int flagCount);

    // Breaks mast i and shows its stump; a mast that fell away already is skipped.
    void BreakMast(int i);
    // Two blast puffs over the point p of the ship's frame: six draws, then the sizes 10 and 8.
    void BlastSmoke(const CVector3& p);
    // The mast-break reaction of the classes: masts, then smoke and cue; or smoke first (tiny ship).
    void BreakMasts(const std::vector<int>& which, bool smokeFirst);

    ShipCell cells[MAX_CELLS];
    unsigned int cellCount;
    int orientation;
    CMatrix4 frame;
    float clock;
    float tiltA;
    float tiltB;
    BattleField* field;
    CVector3 pivotOffset;
    CVector3 sinkVector;
    unsigned char visible;
    XModel hull;
    ShipPart* masts[MAX_MASTS];
    ShipStump* stumps[MAX_MASTS];
    IDirect3DMaterial3* hullMaterial;
    std::string hullMesh;
    std::string nationTexture;
    std::string brokenTexture;
    CVector3 draught;
    CVector3 bobbingOffset;
    unsigned char sinking;
    // The effects this ship's burning cells were given to, so they ride along and can be removed.
    BattleEffects* effects;

private:
    void Occupy(int i, int x, int y);
    void UpdateRigging(float dt);
    void UpdateEffects();
    void PlaceRigging();
};

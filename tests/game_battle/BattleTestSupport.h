// Shared helpers of the battle tests: a recording effects sink, hand-built fields and fleets.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/BattleEffects.h"
#include "framework/d3dmath.h"
#include "game/BattleField.h"
#include "game/Camera.h"
#include "game/CLargeShip.h"
#include "game/CMediumShip.h"
#include "game/CShipLayout.h"
#include "game/CSmallShip.h"
#include "game/CTinyShip.h"

// Counts what the battle and its ships ask of the effects and remembers the cues in order.
class RecordingEffects : public BattleEffects {
public:
    struct Puff {
        CVector3 position;
        float size;
    };

    void AddShootSmoke(const D3DVECTOR& p, float size) override { shootSmoke.push_back(Puff{p, size}); }
    void AddBlastSmoke(const D3DVECTOR& p, float size) override { blastSmoke.push_back(Puff{p, size}); }
    // The returned pointer is a number in disguise, good only for handing back to MoveSpray and
    // RemoveSpray. Dereferencing it would crash.
    CSmokeSpray* AddSpray(const D3DVECTOR&) override { return reinterpret_cast<CSmokeSpray*>(Handle(liveSprays)); }
    // Holds the last position each spray was moved to. A spray that was never moved has no entry,
    // and removing one leaves its entry in place.
    void MoveSpray(CSmokeSpray* s, const D3DVECTOR& p) override { sprayAt[reinterpret_cast<long>(s)] = p; }
    void RemoveSpray(CSmokeSpray* s) override { Release(liveSprays, reinterpret_cast<long>(s)); }
    void AddSmokingSpray(const D3DVECTOR&) override { ++smokingSprays; }
    FireEmitter* AddEmitter(const D3DVECTOR&) override { return reinterpret_cast<FireEmitter*>(Handle(liveFires)); }
    void MoveEmitter(FireEmitter*, const D3DVECTOR&) override {}
    void RemoveEmitter(FireEmitter* e) override { Release(liveFires, reinterpret_cast<long>(e)); }
    void SpawnDebris(const D3DVECTOR&) override { ++debris; }
    void StartSplash(const D3DVECTOR&) override { ++splashes; }
    void PlayCue(const char* name) override { cues.push_back(name); }
    void Update(float) override { ++updates; }
    void RenderDebris(RenderContext*) override {}
    void RenderDrops(RenderContext*, Camera*) override {}
    void RenderFire(RenderContext*, Camera*) override {}
    void RenderSmoke(RenderContext*, Camera*) override {}

    int Count(const std::string& cue) const {
        int n = 0;
        for (const std::string& c : cues) n += c == cue;
        return n;
    }

    std::vector<Puff> shootSmoke, blastSmoke;
    // Handles given out and not yet removed. An empty list means that every spray or fire added
    // was also released.
    std::vector<long> liveSprays, liveFires;
    std::map<long, CVector3> sprayAt;
    std::vector<std::string> cues;
    int smokingSprays = 0, debris = 0, splashes = 0, updates = 0;

private:
    // Sprays and fires draw from the same counter, so a handle never stands for both. Counting up
    // first makes 1 the first handle, which keeps the pointer made from it from being null.
    long Handle(std::vector<long>& live) {
        live.push_back(++next);
        return next;
    }
    // A handle that is not in the list is ignored, so removing something twice goes unnoticed
    // here.
    static void Release(std::vector<long>& live, long h) {
        for (size_t i = 0; i < live.size(); ++i)
            if (live[i] == h) {
                live.erase(live.begin() + static_cast<long>(i));
                return;
            }
    }
    long next = 0;
};

// Any length other than 1, 2 or 3 gives a CLargeShip, so callers should stay within 1 to 4.
inline CShip* NewShip(BattleField* field, int length) {
    switch (length) {
        case 1: return new CTinyShip(nullptr, field, "tinyship0");
        case 2: return new CSmallShip(nullptr, field, "smallship0");
        case 3: return new CMediumShip(nullptr, field, "mediumship0");
        default: return new CLargeShip(nullptr, field, "largeship0");
    }
}

// Puts a ship of the given length on the field from (x, y) along x or along z, in table slot slot.
inline CShip* PutShip(BattleField& field, int slot, int length, int x, int y, bool alongX, int orientation = 0) {
    CShip* ship = NewShip(&field, length);
    std::vector<int> xs, ys;
    // Lists one coordinate pair per cell: length 4 from (1, 1) along x covers (1, 1) to (4, 1).
    for (int i = 0; i < length; ++i) {
        xs.push_back(alongX ? x + i : x);
        ys.push_back(alongX ? y : y + i);
    }
    ship->PlaceAt(xs, ys, orientation);
    // Frees the ship that held the slot; for an empty slot this deletes null, which does nothing.
    // The returned pointer is the one stored there, so a later PutShip into the same slot makes it
    // dangle.
    delete field.ships[slot];
    field.ships[slot] = ship;
    return ship;
}

// A standard fleet as layouts (codes x + 10 * y), laid out in rows 0, 2, 4 and 6.
struct LayoutFleet {
    LayoutFleet() {
        const int lengths[10] = {4, 3, 3, 2, 2, 2, 1, 1, 1, 1};
        // Ships in a row have one free cell between them, and the odd rows stay empty, so no two
        // ships touch. In row 2 they cover 20 to 22, 24 to 25 and 27 to 28.
        const int starts[10] = {0, 5, 20, 24, 27, 40, 43, 45, 47, 60};
        for (int i = 0; i < 10; ++i) {
            owned.emplace_back(lengths[i], false);
            for (int k = 0; k < lengths[i]; ++k) owned.back().AddCell(starts[i] + k);
        }
        // Filled only once owned is complete, because emplace_back can move the layouts and leave
        // earlier pointers dangling. For the same reason a copied LayoutFleet would still point
        // into the one it was copied from.
        for (CShipLayout& l : owned) list.push_back(&l);
    }
    std::vector<CShipLayout> owned;
    std::vector<CShipLayout*> list;
};

// The screen point at which a camera sees a point.
inline POINT ScreenOf(const Camera& cam, const CVector3& p) {
    const CMatrix4 viewProjection = CMatrix4(cam.m_Projection) * cam.GetView();
    D3DVECTOR n{};
    ProjectPoint(n, p, viewProjection.ToD3D());
    // Maps -1..1 to pixels and turns y over, since screen rows count downwards. On a 2000 x 2000
    // viewport, (0, 0) becomes pixel (1000, 1000) and n.y = 1 becomes row 0. The casts drop the
    // fraction.
    return POINT{static_cast<LONG>((n.x + 1) / 2 * cam.m_fViewportWidth),
                 static_cast<LONG>((1 - n.y) / 2 * cam.m_fViewportHeight)};
}

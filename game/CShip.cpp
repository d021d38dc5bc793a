/*
 * Keeps a ship's cells in step with the battle board, takes hits, and moves and draws the hull
 * with its masts, stumps, flags and smoke. A derived constructor calls Build and then Rig, and one
 * of the Place methods fills the cells and sets the resting frame. OnHit marks cells and starts
 * the sinking; Update turns that state into the frame, the world matrix that the rigging and the
 * emitters follow. The render methods only read the result, so they may run more than once between
 * two updates.
 */
#include "game/CShip.h"

#include <algorithm>
#include <cmath>

#include "game/BattleEffects.h"
#include "game/BattleField.h"
#include "game/CShipLayout.h"
#include "framework/CRenderStateGuard.h"
#include "framework/CTexManager6.h"
#include "game/Random.h"
#include "game/RenderContext.h"
#include "game/SceneMaterial.h"
#include "game/ShipFlag.h"
#include "game/ShipPart.h"
#include "game/ShipStump.h"

namespace {

const float kPi = 3.14159265f;
// 4.5 degrees to either side.
const float kRockAmplitude = kPi / 40.0f;
// Compared with the upward part of the hull's own up axis, a cosine: the wreck stops turning at a
// tilt of about 32 degrees.
const float kSunkUpLimit = 0.85f;
// World height under which a fallen mast or a stump is deleted.
const float kGoneBelow = -20.0f;

// An angle within the rocking range: a remainder of 15000 becomes 0.5 and so 2.25 degrees.
float TiltDraw() { return static_cast<float>(Random::Next() % 20001 - 10000) * 0.0001f * kRockAmplitude; }

// An offset of up to one unit either way, in steps of 0.0001.
float BlastDraw() { return static_cast<float>(Random::Next() % 20001 - 10000) * 0.0001f; }

}  // namespace

CShip::CShip(RenderContext* context, BattleField* owner, const char* hullFile, const std::string& nation,
             const char* broken)
    : cells{},
      cellCount(0),
      orientation(0),
      clock(0.0f),
      tiltA(0.0f),
      tiltB(0.0f),
      field(owner),
      visible(1),
      masts{},
      stumps{},
      hullMaterial(nullptr),
      hullMesh(hullFile),
      nationTexture(nation),
      brokenTexture(broken),
      sinking(0),
      effects(nullptr) {
    // Without a context the hull gets neither mesh nor material, but its cells and hits still
    // work.
    if (context) {
        hull.Load(hullMesh.c_str());
        hullMaterial = CreateSceneMaterial(context, 0.75f, 0.75f);
    }
    tiltA = TiltDraw();
    tiltB = TiltDraw();
}

// The board is not touched here, so a ship whose board stays in use must leave it through
// RemoveFromField first.
CShip::~CShip() {
    for (int i = 0; i < MAX_MASTS; ++i) {
        delete masts[i];
        delete stumps[i];
    }
    ReleaseSceneMaterial(hullMaterial);
}

void CShip::SetVisible(bool show) { visible = show ? 1 : 0; }

// A ship with no cells counts as sunk, so the answer means something only after Build.
bool CShip::IsSunk() const {
    for (unsigned int i = 0; i < cellCount; ++i)
        if (!cells[i].hit) return false;
    return true;
}

// Changes nothing. A cell that is not the ship's gives false as long as the ship is afloat, and a
// ship already sunk gives true.
bool CShip::WouldSink(int x, int y) const {
    for (unsigned int i = 0; i < cellCount; ++i)
        if (!cells[i].hit && !(cells[i].x == x && cells[i].y == y)) return false;
    return true;
}

// The index follows the order of placement, which the derived classes translate into the masts
// over that cell.
int CShip::FindCell(int x, int y) const {
    for (unsigned int i = 0; i < cellCount; ++i)
        if (cells[i].x == x && cells[i].y == y) return static_cast<int>(i);
    return NO_CELL;
}

// The resting pose: midway between the first and last cell, shifted by the current bobbing and
// turned by quarter turns about the vertical. The cells must therefore lie in placement order from
// end to end, and there must be at least one.
CMatrix4 CShip::CellToWorld() const {
    CVector3 first, last;
    field->CellToWorld(&first, cells[0].x, cells[0].y);
    field->CellToWorld(&last, cells[cellCount - 1].x, cells[cellCount - 1].y);
    const CVector3 centre = (first + last) * 0.5f + bobbingOffset;
    return CMatrix4(CMatrix3(), centre).RotateAboutPoint(centre, CVector3(0, 1, 0), orientation * (kPi / 2.0f));
}

// Returns true only for a fresh hit on this ship. The overrides break masts only then, so a
// repeated shot at the same cell has no effect.
bool CShip::OnHit(BattleEffects* fx, int x, int y) {
    const int i = FindCell(x, y);
    if (i == NO_CELL || cells[i].hit) return false;
    cells[i].hit = 1;
    // Stored before the first cue, because the Play methods and the later updates reach the
    // effects through this pointer. When it is null the hit still counts, without sound, fire or
    // smoke.
    effects = fx;
    int unhit = 0;
    for (unsigned int k = 0; k < cellCount; ++k)
        if (!cells[k].hit) ++unhit;
    PlayBlast();

    if (unhit > 0) {
        field->SetCellState(x, y, Hit);
        CVector3 c;
        field->CellToWorld(&c, x, y);
        if (effects) {
            cells[i].fire = effects->AddEmitter(CVector3(c.x, 1.0f, c.z));
            cells[i].smoke = effects->AddSpray(CVector3(c.x, c.y + 1.0f, c.z));
        }
        return true;
    }

    // Sunk: the ring around the ship is water nobody needs to shoot at; its own cells stay hit.
    for (unsigned int k = 0; k < cellCount; ++k)
        for (int cx = cells[k].x - 1; cx <= cells[k].x + 1; ++cx)
            for (int cy = cells[k].y - 1; cy <= cells[k].y + 1; ++cy)
                if (BattleField::Inside(cx, cy)) field->SetCellState(cx, cy, Missed);
    // Runs after the ring because the ring also covers the ship's own cells and has just marked
    // them Missed. The cell hit last never got a fire of its own.
    for (unsigned int k = 0; k < cellCount; ++k) {
        field->SetCellState(cells[k].x, cells[k].y, Hit);
        if (effects) {
            effects->RemoveEmitter(cells[k].fire);
            effects->RemoveSpray(cells[k].smoke);
        }
        // Cleared so that UpdateEffects does not move emitters that have been removed.
        cells[k].fire = nullptr;
        cells[k].smoke = nullptr;
    }
    // A ship hidden until now shows itself once it is sunk.
    SetVisible(true);
    PlayDestroy();
    sinking = 1;
    if (effects) effects->AddSmokingSpray(GetPosition());
    return true;
}

// The bobbing must be set before CellToWorld, which includes it, and the frame must be final
// before the effects and the rigging copy it.
void CShip::Update(float dt) {
    clock += dt;
    const float t = clock;
    // One full swing takes about 22 seconds here and about 16 for the other axis, so the two drift
    // apart and the rocking does not visibly repeat.
    tiltA = kRockAmplitude * std::sin(t * 2.0f / 7.0f);
    tiltB = kRockAmplitude * std::cos(t * 0.4f);
    // The depth varies by a tenth: a draught of -0.5 moves between -0.45 and -0.55.
    bobbingOffset = draught * (1.0f + 0.1f * std::sin(t));

    const CMatrix4 rest = CellToWorld();
    if (!sinking) {
        // Afloat, the frame is rebuilt from the resting pose each time, so rounding errors do not
        // add up.
        frame = rest.RotateAboutPoint(rest.GetPosition(), rest.GetRotation().Row(0), tiltA);
        frame = frame.RotateAboutPoint(frame.GetPosition(), frame.GetRotation().Row(2), tiltB);
    } else {
        // Sinking builds on the previous frame instead, so the wreck goes on from the tilt it had
        // when hit. At 0.25 radians a second a level hull reaches the limit in a little over two
        // seconds.
        if (frame.m[1][1] > kSunkUpLimit)
            frame = frame.RotateAboutPoint(rest.GetPosition() + pivotOffset, frame.GetRotation().Row(0), 0.25f * dt);
        const CVector3 d = frame.GetPosition() - rest.GetPosition();
        // The wreck drops while it turns, until it lies the height of sinkVector below its resting
        // place. With a sink of -1 it falls 0.2 units a second.
        if (d.y > sinkVector.y) {
            const CVector3 p = frame.GetPosition() + sinkVector * (0.2f * dt);
            frame.m[3][0] = p.x;
            frame.m[3][1] = p.y;
            frame.m[3][2] = p.z;
        }
    }
    // Nothing of a wreck shows below the water.
    if (IsSunk()) ShipPart::ClipAtSea(hull, frame);
    UpdateEffects();
    UpdateRigging(dt);
}

// Keeps fire and smoke over their cells while the hull rocks. Does nothing before the first hit,
// when there are no effects yet.
void CShip::UpdateEffects() {
    if (!effects) return;
    const CVector3 p = GetPosition();
    const CMatrix3 r = CellToWorld().GetRotation();
    const CMatrix3 f = frame.GetRotation();
    for (unsigned int i = 0; i < cellCount; ++i) {
        if (!cells[i].fire && !cells[i].smoke) continue;
        CVector3 c;
        field->CellToWorld(&c, cells[i].x, cells[i].y);
        // The cell's offset in the ship's resting axes, lifted one unit, then carried by the frame.
        const CVector3 v = c - p;
        // The dot products with the rows of the resting rotation undo the ship's heading; the
        // frame's rotation then puts back heading and tilt together.
        const CVector3 local(v.Dot(r.Row(0)), v.Dot(r.Row(1)) + 1.0f, v.Dot(r.Row(2)));
        const CVector3 position = f.Transform(local) + p;
        if (cells[i].fire) effects->MoveEmitter(cells[i].fire, position);
        if (cells[i].smoke) effects->MoveSpray(cells[i].smoke, position);
    }
}

void CShip::UpdateRigging(float dt) {
    const CMatrix4 rest = CellToWorld();
    for (int i = 0; i < MAX_MASTS; ++i) {
        ShipPart* mast = masts[i];
        if (mast) {
            mast->Update(dt);
            // A standing mast is fixed to the hull; a broken one keeps the frame its own Update
            // gives it. Flags come after this, since they are placed from the mast's frame.
            if (mast->IsStanding()) mast->frame = frame;
            for (ShipFlag* flag : mast->flags)
                if (flag) flag->PlaceOnMast(*mast, rest);
            if (mast->frame.m[3][1] < kGoneBelow) {
                delete mast;
                // The other methods take an empty slot to mean that the mast is gone.
                masts[i] = nullptr;
            }
        }
        ShipStump* stump = stumps[i];
        if (stump) {
            if (stump->IsShown()) ShipPart::ClipAtSea(stump->model, stump->frame);
            stump->frame = frame;
            if (stump->frame.m[3][1] < kGoneBelow) {
                delete stump;
                stumps[i] = nullptr;
            }
        }
    }
}

// Sets the frame without any tilt, so a ship just placed can be drawn before its first Update.
void CShip::PlaceRigging() {
    frame = CellToWorld();
    for (ShipPart* mast : masts) {
        if (!mast || !mast->IsStanding()) continue;
        mast->frame = frame;
        for (ShipFlag* flag : mast->flags)
            if (flag) flag->PlaceOnMast(*mast, frame);
    }
}

// Writes the ship's record and the board's together, as the two must agree. The caller passes a
// cell on the board and an index below the cell count.
void CShip::Occupy(int i, int x, int y) {
    cells[i] = ShipCell{x, y, 0, nullptr, nullptr};
    BattleCell& cell = field->Cell(x, y);
    cell.ship = this;
    cell.empty = 0;
    cell.state = Untouched;
}

// Looks for a free w by h block with a free border of one cell, so ships never touch, even at
// corners. Draws are limited, so false does not prove that the board is full; the outputs are then
// left unwritten.
bool CShip::FindRandomFreeSpot(int w, int h, int* outX, int* outY) const {
    for (int draw = 0; draw < MAX_SPOT_DRAWS; ++draw) {
        // On the ten by ten board a width of 4 allows columns 0 to 6, so the last cell is at most
        // 9.
        const int x = Random::Next() % (11 - w);
        const int y = Random::Next() % (11 - h);
        bool free = true;
        // The border is cut off at the board's edge: with w 4 and x 6, columns 5 to 9 are checked.
        for (int cx = std::max(x - 1, 0); cx <= std::min(x + w, 9) && free; ++cx)
            for (int cy = std::max(y - 1, 0); cy <= std::min(y + h, 9) && free; ++cy)
                if (!field->Cell(cx, cy).empty) free = false;
        if (free) {
            *outX = x;
            *outY = y;
            return true;
        }
    }
    return false;
}

// On false neither the ship nor the board has changed, so the caller may try again.
bool CShip::PlaceRandom() {
    const int n = static_cast<int>(cellCount);
    const bool alongX = Random::Next() % 2 != 0;
    int x = 0, y = 0;
    if (!FindRandomFreeSpot(alongX ? n : 1, alongX ? 1 : n, &x, &y)) return false;
    for (int i = 0; i < n; ++i) Occupy(i, alongX ? x + i : x, alongX ? y : y + i);
    const bool odd = Random::Next() % 2 != 0;
    // Even orientations lie along x and odd ones along y; the second draw picks which way the ship
    // faces.
    orientation = alongX ? (odd ? 2 : 0) : (odd ? 3 : 1);
    PlaceRigging();
    return true;
}

// The layout numbers cells row by row: 37 is x 7, y 3. It must hold at least as many cells as the
// ship. The direction is read from the first two, so they must lie in one line.
void CShip::PlaceOnCells(const CShipLayout* layout) {
    for (unsigned int i = 0; i < cellCount; ++i) Occupy(static_cast<int>(i), layout->cells[i] % 10, layout->cells[i] / 10);
    if (cellCount >= 2) {
        const bool odd = Random::Next() % 2 != 0;
        if (cells[0].y == cells[1].y)
            orientation = odd ? 0 : 2;
        else
            orientation = odd ? 1 : 3;
    } else {
        orientation = Random::Next() % 4;
    }
    PlaceRigging();
}

// The orientation is taken as given and must match the cells: even along x, odd along y.
void CShip::PlaceAt(const std::vector<int>& xs, const std::vector<int>& ys, int o) {
    for (unsigned int i = 0; i < cellCount; ++i) Occupy(static_cast<int>(i), xs[i], ys[i]);
    orientation = o;
    PlaceRigging();
}

void CShip::RemoveFromField() {
    for (unsigned int i = 0; i < cellCount; ++i) {
        BattleCell& cell = field->Cell(cells[i].x, cells[i].y);
        // A cell that has since passed to another ship is left alone.
        if (cell.ship == this) cell = BattleCell{nullptr, 1, Untouched};
        cells[i] = ShipCell{};
    }
}

void CShip::PlayBlast() {
    if (effects) effects->PlayCue("Blast");
}

void CShip::PlayDestroy() {
    if (effects) effects->PlayCue("Destroy");
}

void CShip::PlayMastFall() {
    if (effects) effects->PlayCue("MastFall");
}

// A mast and its stump share an index; the stump appears as the mast starts to fall.
void CShip::BreakMast(int i) {
    if (masts[i]) masts[i]->BreakOff();
    if (stumps[i]) stumps[i]->Show(true);
}

// Takes a point in the hull's own axes and carries it into the world with the current tilt, then
// adds two puffs of different size, each shifted at random.
void CShip::BlastSmoke(const CVector3& p) {
    const CVector3 world = frame.GetRotation().Transform(p) + GetPosition();
    const float sizes[2] = {10.0f, 8.0f};
    for (float size : sizes) {
        CVector3 offset;
        // Separate statements fix the order of the draws; as constructor arguments their order
        // would be unspecified.
        offset.z = BlastDraw();
        offset.y = BlastDraw();
        offset.x = BlastDraw();
        if (effects) effects->AddBlastSmoke(world + offset, size);
    }
}

// Masts already gone are skipped, and when none is left there is neither smoke nor sound. The
// position is taken before anything breaks, so smokeFirst changes only the order.
void CShip::BreakMasts(const std::vector<int>& which, bool smokeFirst) {
    // The smoke rises from the foot of the mast, or between the feet when two fall together.
    CVector3 p;
    int feet = 0;
    for (int i : which) {
        if (!masts[i]) continue;
        p = p + masts[i]->GetPosition();
        ++feet;
    }
    if (feet == 0) return;
    if (feet > 1) p = p / static_cast<float>(feet);
    if (smokeFirst) BlastSmoke(p);
    for (int i : which) BreakMast(i);
    if (!smokeFirst) BlastSmoke(p);
    PlayMastFall();
}

void CShip::Build(unsigned int count, const CVector3& draughtVector, const CVector3& pivot, const CVector3& sink) {
    cellCount = count;
    draught = draughtVector;
    // Starts at the full draught, so a ship placed before its first Update already sits at the
    // right depth.
    bobbingOffset = draughtVector;
    pivotOffset = pivot;
    sinkVector = sink;
}

// Expects at most MAX_MASTS masts. Flags come second because each is handed to a mast by index,
// which must be one of those just made.
void CShip::Rig(RenderContext* context, const MastDesc* mastDescs, int mastCount, const FlagDesc* flagDescs,
               int flagCount) {
    for (int i = 0; i < mastCount; ++i) {
        masts[i] = new ShipPart(context, mastDescs[i].mesh, CVector3(mastDescs[i].footX, mastDescs[i].footY, 0.0f));
        stumps[i] = new ShipStump(context, mastDescs[i].stump);
    }
    for (int i = 0; i < flagCount; ++i) {
        const FlagDesc& f = flagDescs[i];
        masts[f.mast]->AttachFlag(new ShipFlag(context, f.prefix, CVector3(f.x, f.y, f.z)));
    }
}

namespace {

const DWORD kShipAmbient = 0x8F8F8F;

// Null when the context has no texture manager; the ship is then drawn untextured.
IDirect3DTexture2* Texture(RenderContext* context, const std::string& name) {
    return context->pTexManager ? context->pTexManager->GetTexture(name.c_str()) : nullptr;
}

void SetWorld(IDirect3DDevice3* device, const CMatrix4& m) {
    D3DMATRIX d = m.ToD3D();
    device->SetTransform(D3DTRANSFORMSTATE_WORLD, &d);
}

// Blending and the ships' ambient light for one pass; both are put back when it ends.
class ShipPassStates {
public:
    explicit ShipPassStates(IDirect3DDevice3* d)
        : device(d),
          blend(d, D3DRENDERSTATE_ALPHABLENDENABLE),
          source(d, D3DRENDERSTATE_SRCBLEND),
          destination(d, D3DRENDERSTATE_DESTBLEND),
          savedAmbient(SUCCEEDED(d->GetLightState(D3DLIGHTSTATE_AMBIENT, &ambient))) {
        blend.Set(TRUE);
        source.Set(D3DBLEND_SRCALPHA);
        destination.Set(D3DBLEND_INVSRCALPHA);
        device->SetLightState(D3DLIGHTSTATE_AMBIENT, kShipAmbient);
    }
    ~ShipPassStates() {
        // If the old value could not be read, the ships' light stays on rather than being replaced
        // by a made-up zero.
        if (savedAmbient) device->SetLightState(D3DLIGHTSTATE_AMBIENT, ambient);
    }

private:
    IDirect3DDevice3* device;
    CRenderStateGuard blend, source, destination;
    // Must stay declared before savedAmbient, whose initialiser writes the old light into it; in
    // the other order the zero here would overwrite that value.
    DWORD ambient = 0;
    bool savedAmbient;
};

}  // namespace

void CShip::RenderHull(RenderContext* context) {
    if (!visible) return;
    IDirect3DDevice3* device = context->pDevice;
    ShipPassStates states(device);
    CRenderStateGuard cull(device, D3DRENDERSTATE_CULLMODE);
    cull.Set(D3DCULL_CW);

    // Looked up by name on each pass, so the ship holds no texture pointer between frames.
    IDirect3DTexture2* nation = Texture(context, nationTexture);
    IDirect3DTexture2* broken = Texture(context, brokenTexture);
    SetWorld(device, frame);
    // A wreck changes to the broken texture and to the geometry that Update cut at the sea.
    if (IsSunk()) {
        device->SetTexture(0, broken);
        hull.RenderClipped(device, hullMaterial);
    } else {
        device->SetTexture(0, nation);
        hull.Render(device, hullMaterial);
    }
    for (ShipPart* mast : masts) {
        if (!mast) continue;
        SetWorld(device, mast->frame);
        if (mast->IsStanding()) {
            device->SetTexture(0, nation);
            mast->model.Render(device, mast->material);
        } else {
            device->SetTexture(0, broken);
            mast->model.RenderClipped(device, mast->material);
        }
    }
    for (ShipStump* stump : stumps) {
        if (!stump || !stump->IsShown()) continue;
        SetWorld(device, stump->frame);
        device->SetTexture(0, broken);
        stump->model.RenderClipped(device, stump->material);
    }
    device->SetTexture(0, nullptr);
}

// Draws only the flags, with the nation's texture even on a wreck. A flag on a fallen mast is
// still drawn until that mast is deleted.
void CShip::RenderRigging(RenderContext* context) {
    if (!visible) return;
    IDirect3DDevice3* device = context->pDevice;
    ShipPassStates states(device);
    SetWorld(device, frame);
    device->SetTexture(0, Texture(context, nationTexture));
    for (ShipPart* mast : masts) {
        if (!mast) continue;
        for (ShipFlag* flag : mast->flags)
            if (flag) flag->Render(device);
    }
    // Cleared so the ball and the debris drawn next do not pick up the ship's texture.
    device->SetTexture(0, nullptr);
}

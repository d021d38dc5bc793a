/*
 * Keeps one side's ten by ten grid: the cells, the ships standing on them, the fade of the grid
 * picture and the drawing of it all. A fleet comes from checked layouts or from random placement
 * with a fixed fallback, and both ways leave ten hidden ships. CellToWorld and PickCell use the
 * same pitch, cellSize + gap, so a change to it must reach both. Cells point to ships that the
 * field owns, so ClearShips is followed by ClearCells before a new fleet is placed.
 */
#include "game/BattleField.h"

#include <cmath>
#include <string>

#include "framework/CLog.h"
#include "framework/CRenderStateGuard.h"
#include "framework/CTexManager6.h"
#include "framework/CTextureStageStateGuard.h"
#include "game/CLargeShip.h"
#include "game/CMediumShip.h"
#include "game/CShipLayout.h"
#include "game/CSmallShip.h"
#include "game/CTinyShip.h"
#include "game/Camera.h"
#include "game/Random.h"
#include "game/RenderContext.h"
#include "game/SceneVectors.h"

namespace {

// A whole random fleet is laid out afresh this many times before the fixed layout is used.
const int kFleetAttempts = 100;
// Only the starting value: Render writes a new diffuse colour into the vertices whenever it draws
// the grid.
const DWORD kGridColour = 0xCF000000;

std::string NationTexture(const char* word, int nation) {
    std::string name(word);
    // The word's last character, a space in the callers, is overwritten by one digit, so nation
    // must lie in 0 to 9; "tinyship " with nation 2 gives "tinyship2".
    name.back() = static_cast<char>('0' + nation);
    return name;
}

CShip* CreateShip(RenderContext* context, BattleField* field, int length, int nation) {
    switch (length) {
        case 1: return new CTinyShip(context, field, NationTexture("tinyship ", nation));
        case 2: return new CSmallShip(context, field, NationTexture("smallship ", nation));
        case 3: return new CMediumShip(context, field, NationTexture("mediumship ", nation));
        default: return new CLargeShip(context, field, NationTexture("largeship ", nation));
    }
}

// Non-negative draws give 0 to 10 in steps of 0.01, passed to a freshly placed ship's Update as
// elapsed time so that the ships do not all start at the same moment.
float RandomPhase() { return static_cast<float>(Random::Next() % 1001) * 0.01f; }

}  // namespace

// With a size of 40 the margin is 0.390625, a cell 3.828125 and the gap 0.078125, so the pitch is
// 3.90625 and ten pitches cover 39.0625.
BattleField::BattleField(int nSide, float fHeight, float fSize, const CVector3& vOrigin)
    : height(fHeight),
      orientation(),
      origin(vOrigin),
      side(nSide),
      grid{},
      size(fSize),
      margin(fSize * 10.0f / 1024.0f),
      cellSize(fSize * 98.0f / 1024.0f),
      gap(fSize * 2.0f / 1024.0f),
      ships{},
      gridDrawn(0),
      fade(Hidden),
      fadeTime(0.0f),
      fadeFrozen(0) {
    const float s = size / 2.0f;
    // The corners are relative to the origin, which Render adds through the world matrix, and run
    // in triangle strip order.
    const GridVertex corners[4] = {{-s, height, s, kGridColour, 0.0f, 1.0f},
                                   {s, height, s, kGridColour, 1.0f, 1.0f},
                                   {-s, height, -s, kGridColour, 0.0f, 0.0f},
                                   {s, height, -s, kGridColour, 1.0f, 0.0f}};
    for (int i = 0; i < 4; ++i) grid[i] = corners[i];
    ClearCells();
}

BattleField::~BattleField() { ClearShips(); }

void BattleField::ClearShips() {
    for (CShip*& ship : ships) {
        delete ship;
        ship = nullptr;
    }
}

void BattleField::ClearCells() {
    for (BattleCell& cell : cells) cell = BattleCell{nullptr, 1, Untouched};
}

void BattleField::CellToWorld(CVector3* out, int x, int y) const {
    // x counts along world x and y along world z, and cell 5 begins at the origin. At a size of 40
    // and origin.x 22, cell 0 has its centre at 22 - 19.53125 + 1.9140625 = 4.3828125.
    const float pitch = cellSize + gap;
    *out = CVector3(origin.x + (x - 5) * pitch + cellSize / 2.0f, origin.y, origin.z + (y - 5) * pitch + cellSize / 2.0f);
}

void BattleField::SetCellState(int x, int y, DWORD state) { Cell(x, y).state = state; }

void BattleField::Update(float dt) {
    if (!fadeFrozen && (fade == FadingOut || fade == FadingIn)) {
        fadeTime += dt;
        if (fadeTime >= 1.0f) {
            fade = fade == FadingOut ? Hidden : Shown;
            fadeTime = 0.0f;
        }
    }
    for (CShip* ship : ships)
        if (ship) ship->Update(dt);
}

void BattleField::FadeGridOut() {
    if (fade == Hidden) return;
    // Turning round in mid-fade mirrors the time so that the alpha does not jump: fading in at
    // 0.25 shows 32, and fading out at 0.75 shows 32 too.
    if (fade == FadingIn) fadeTime = 1.0f - fadeTime;
    if (fade == Shown) fadeTime = 0.0f;
    fade = FadingOut;
}

void BattleField::FadeGridIn() {
    if (fade == Shown) return;
    if (fade == FadingOut) fadeTime = 1.0f - fadeTime;
    if (fade == Hidden) fadeTime = 0.0f;
    fade = FadingIn;
}

int BattleField::GridAlpha() const {
    if (fadeFrozen) return 0x80;
    switch (fade) {
        case FadingOut: return static_cast<int>((1.0f - fadeTime) * 128.0f);
        case FadingIn: return static_cast<int>(fadeTime * 128.0f);
        case Shown: return 0x80;
        default: return 0;
    }
}

bool BattleField::PickCell(float sx, float sy, const Camera& camera, int* x, int* y) const {
    const float w = camera.m_fViewportWidth, h = camera.m_fViewportHeight;
    D3DVECTOR p;
    // Pixels become -1 to 1 with y upwards: in an 800 by 600 view, (600, 150) turns into (0.5,
    // 0.5).
    if (!camera.ScreenToSeaPoint(&p, D3DVECTOR{2.0f * (sx - w / 2.0f) / w, -2.0f * (sy - h / 2.0f) / h, -1.0f}))
        return false;
    const float left = origin.x - size / 2.0f + margin, right = origin.x + size / 2.0f - margin;
    const float top = origin.z - size / 2.0f + margin, bottom = origin.z + size / 2.0f - margin;
    if (!(left < p.x && p.x < right && top < p.z && p.z < bottom)) return false;
    // Cells are drawn at the pitch from the left edge of cell 0, so the pick counts the same way.
    const float pitch = cellSize + gap;
    const float cell0X = origin.x - 5.0f * pitch, cell0Z = origin.z - 5.0f * pitch;
    // The accepted area is slightly wider than the ten cells, so floor can yield -1 or 10 at the
    // rim; the clamp below gives such a point to the nearest cell. At a size of 40, an offset of
    // 19.6 from the origin counts as 10 and becomes 9.
    const int cx = static_cast<int>(std::floor((p.x - cell0X) / pitch));
    const int cy = static_cast<int>(std::floor((p.z - cell0Z) / pitch));
    *x = cx < 0 ? 0 : (cx > 9 ? 9 : cx);
    *y = cy < 0 ? 0 : (cy > 9 ? 9 : cy);
    return true;
}

void BattleField::CreateRandomFleet(RenderContext* context, int nation) {
    static const int lengths[SHIPS] = {1, 1, 1, 1, 2, 2, 2, 3, 3, 4};
    ClearShips();
    ClearCells();
    for (int i = 0; i < SHIPS; ++i) ships[i] = CreateShip(context, this, lengths[i], nation);
    gridDrawn = 1;
    for (CShip* ship : ships) ship->SetVisible(false);
    for (int attempt = 0; attempt < kFleetAttempts; ++attempt) {
        if (PlaceFleetAtRandom()) return;
        // A failed attempt is wiped from both the ships and the cells, so the next one starts with
        // an empty field.
        for (CShip* ship : ships) ship->RemoveFromField();
        ClearCells();
    }
    CLog::GetInstance()->Write(CLog::LEVEL_ERROR, "WARNING: no random fleet found, using the fixed layout");
    PlaceFleetInScanOrder();
}

bool BattleField::PlaceFleetAtRandom() {
    // Largest first: the one-cell ships fit into whatever room is left.
    for (int i = SHIPS - 1; i >= 0; --i) {
        if (!ships[i]->PlaceRandom()) return false;
        ships[i]->Update(RandomPhase());
    }
    return true;
}

void BattleField::PlaceFleetInScanOrder() {
    // A fixed layout that always fits: rows 0, 2 and 4, each ship one cell apart from the next.
    int x = 0, y = 0;
    // Lengths 4 and 3 go into row 0, then 3, 2 and 2 into row 2, then 2 and the four single cells
    // into row 4, the last of them at x = 9.
    for (int i = SHIPS - 1; i >= 0; --i) {
        const int n = ships[i]->GetLength();
        if (x + n > CELLS) {
            x = 0;
            y += 2;
        }
        std::vector<int> xs, ys;
        for (int k = 0; k < n; ++k) {
            xs.push_back(x + k);
            ys.push_back(y);
        }
        ships[i]->PlaceAt(xs, ys, 0);
        x += n + 1;
    }
}

// Accepts exactly one make-up: four ships of one cell, three of two, two of three and one of four,
// with null entries skipped. A layout cell is y * 10 + x, while owner is indexed x * CELLS + y and
// holds the ship's number or -1 for water.
bool BattleField::IsValidFleet(const std::vector<CShipLayout*>& layouts) {
    int perLength[5] = {0, 0, 0, 0, 0};
    int owner[CELLS * CELLS];
    for (int& o : owner) o = -1;
    int index = 0;
    for (const CShipLayout* layout : layouts) {
        if (!layout) continue;
        const int n = layout->length;
        if (n < 1 || n > 4 || static_cast<int>(layout->cells.size()) != n) return false;
        // Contiguous along one row or one column, from the start cell onwards.
        const int step = n < 2 ? 1 : layout->cells[1] - layout->cells[0];
        if (step != 1 && step != -1 && step != 10 && step != -10) return false;
        for (int k = 0; k < n; ++k) {
            const int c = layout->cells[k];
            if (c < 0 || c >= CELLS * CELLS) return false;
            // A step of 1 or -1 must also stay in one row: cells 9 and 10 are consecutive numbers
            // but lie in rows 0 and 1, so that pair is refused.
            if (k > 0 && (c != layout->cells[k - 1] + step || ((step == 1 || step == -1) && c / 10 != layout->cells[0] / 10)))
                return false;
            const int x = c % 10, y = c / 10;
            if (owner[x * CELLS + y] != -1) return false;
            owner[x * CELLS + y] = index;
        }
        ++perLength[n];
        ++index;
    }
    if (perLength[1] != 4 || perLength[2] != 3 || perLength[3] != 2 || perLength[4] != 1) return false;
    // No two ships touch, not even at a corner.
    for (int x = 0; x < CELLS; ++x)
        for (int y = 0; y < CELLS; ++y) {
            if (owner[x * CELLS + y] < 0) continue;
            for (int nx = x - 1; nx <= x + 1; ++nx)
                for (int ny = y - 1; ny <= y + 1; ++ny)
                    if (Inside(nx, ny) && owner[nx * CELLS + ny] >= 0 && owner[nx * CELLS + ny] != owner[x * CELLS + y])
                        return false;
        }
    return true;
}

void BattleField::CreateFleetFromLayouts(RenderContext* context, const std::vector<CShipLayout*>& layouts, int nation) {
    if (!IsValidFleet(layouts)) {
        CLog::GetInstance()->Write(CLog::LEVEL_ERROR, "WARNING: the fleet's layouts are not one valid fleet, placing it at random");
        CreateRandomFleet(context, nation);
        return;
    }
    ClearShips();
    ClearCells();
    gridDrawn = 1;
    // IsValidFleet has let exactly ten layouts through, so next stays within ships and no slot is
    // null in the last loop.
    int next = 0;
    for (const CShipLayout* layout : layouts) {
        if (!layout) continue;
        CShip* ship = CreateShip(context, this, layout->length, nation);
        ships[next++] = ship;
        ship->PlaceOnCells(layout);
        ship->Update(RandomPhase());
    }
    for (CShip* ship : ships) ship->SetVisible(false);
}

CVector3 BattleField::PickMuzzle(float* scale) const {
    CShip* afloat[SHIPS];
    int count = 0;
    for (CShip* ship : ships)
        if (ship && !ship->IsSunk()) afloat[count++] = ship;
    // Without this case the draw below would take a remainder by zero; the field's centre and the
    // scale of a one-cell ship are used instead.
    if (count == 0) {
        *scale = 0.625f;
        return CVector3(origin.x, 0.0f, origin.z);
    }
    const CShip* ship = afloat[Random::Next() % count];
    *scale = ship->GetLength() * 0.125f + 0.5f;
    const CVector3 p = ship->GetPosition();
    return CVector3(p.x, 0.0f, p.z);
}

CVector3 BattleField::BallisticVelocity(const CVector3& muzzle, int x, int y) const {
    CVector3 target;
    CellToWorld(&target, x, y);
    const CVector3 d = target - muzzle;
    const float distance = d.Length();
    // An angle in radians, 67.5 degrees above the horizontal.
    const float a = static_cast<float>(1.1780972480773926);
    const float g = CVector3(Gravity).Length();
    // A ball fired at angle a is back at its starting height after speed * speed * 2 * sin(a) *
    // cos(a) / g, solved here for speed: g = 10 and distance 28.3 give about 20. Muzzle and target
    // must be at the same height and apart, since distance divides below.
    const float speed = std::sqrt(g * distance / (2.0f * std::sin(a) * std::cos(a)));
    return CVector3(d.x / distance * speed * std::cos(a), speed * std::sin(a), d.z / distance * speed * std::cos(a));
}

int BattleField::CountShipsAfloat() const {
    int n = 0;
    for (const CShip* ship : ships)
        if (ship && !ship->IsSunk()) ++n;
    return n;
}

bool BattleField::AllShipsSunk() const { return CountShipsAfloat() == 0; }

void BattleField::CountAfloatByLength(int counts[4]) const {
    for (int i = 0; i < 4; ++i) counts[i] = 0;
    for (const CShip* ship : ships)
        if (ship && !ship->IsSunk()) ++counts[ship->GetLength() - 1];
}

namespace {

// Must match GridVertex: position, colour, then one pair of texture coordinates.
const DWORD kGridFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

IDirect3DTexture2* FieldTexture(RenderContext* context, const char* name) {
    return context->pTexManager ? context->pTexManager->GetTexture(name) : nullptr;
}

void SetWorld(IDirect3DDevice3* device, const CMatrix4& m) {
    D3DMATRIX d = m.ToD3D();
    device->SetTransform(D3DTRANSFORMSTATE_WORLD, &d);
}

}  // namespace

void BattleField::DrawCellQuad(RenderContext* context, int x, int y, const char* texture, DWORD colour) {
    CVector3 c;
    CellToWorld(&c, x, y);
    // Twice the grid's height above the origin, so marks lie over the grid picture and not in its
    // plane. The corners are world coordinates, which is why Render resets the world matrix before
    // the marks.
    const float s = cellSize / 2.0f, h = origin.y + 2.0f * height;
    GridVertex quad[4] = {{c.x - s, h, c.z + s, colour, 0.0f, 1.0f},
                          {c.x + s, h, c.z + s, colour, 1.0f, 1.0f},
                          {c.x - s, h, c.z - s, colour, 0.0f, 0.0f},
                          {c.x + s, h, c.z - s, colour, 1.0f, 0.0f}};
    IDirect3DDevice3* device = context->pDevice;
    device->SetTexture(0, FieldTexture(context, texture));
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, kGridFvf, quad, 4, D3DDP_WAIT);
    device->SetTexture(0, nullptr);
}

void BattleField::Render(RenderContext* context, int highlightX, int highlightY) {
    IDirect3DDevice3* device = context->pDevice;
    CRenderStateGuard blend(device, D3DRENDERSTATE_ALPHABLENDENABLE), source(device, D3DRENDERSTATE_SRCBLEND),
        destination(device, D3DRENDERSTATE_DESTBLEND);
    CTextureStageStateGuard colourOp(device, 0, D3DTSS_COLOROP), colourArg1(device, 0, D3DTSS_COLORARG1),
        colourArg2(device, 0, D3DTSS_COLORARG2), alphaOp(device, 0, D3DTSS_ALPHAOP),
        alphaArg1(device, 0, D3DTSS_ALPHAARG1), alphaArg2(device, 0, D3DTSS_ALPHAARG2);
    blend.Set(TRUE);
    source.Set(D3DBLEND_SRCALPHA);
    destination.Set(D3DBLEND_INVSRCALPHA);
    // Colour from the texture alone; alpha from the texture times the vertex.
    colourOp.Set(D3DTOP_SELECTARG1);
    colourArg1.Set(D3DTA_TEXTURE);
    alphaOp.Set(D3DTOP_MODULATE);
    alphaArg1.Set(D3DTA_TEXTURE);
    alphaArg2.Set(D3DTA_DIFFUSE);

    if (gridDrawn) {
        // A full alpha of 128 gives 0x80FFFFFF. The colour part does not show, because the stage
        // takes colour from the texture alone; the same holds for the tints passed to
        // DrawCellQuad.
        const DWORD colour = fade == Hidden && !fadeFrozen ? 0 : (static_cast<DWORD>(GridAlpha()) << 24) | 0xFFFFFF;
        for (GridVertex& v : grid) v.diffuse = colour;
        device->SetTexture(0, FieldTexture(context, side == 0 ? "field-green" : "field-red"));
        SetWorld(device, CMatrix4(orientation, origin));
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, kGridFvf, grid, 4, D3DDP_WAIT);
        device->SetTexture(0, nullptr);
    }
    SetWorld(device, CMatrix4());
    for (int x = 0; x < CELLS; ++x)
        for (int y = 0; y < CELLS; ++y) {
            // Marks are drawn whatever the fade, so hits and misses stay visible while the grid is
            // hidden.
            const DWORD state = Cell(x, y).state;
            if (state == Hit) DrawCellQuad(context, x, y, "field-defeat", 0xEFFF0000);
            if (state == Missed) DrawCellQuad(context, x, y, "field-miss", 0xEFFFFF00);
        }
    if (highlightX != -1 && highlightY != -1 && Inside(highlightX, highlightY))
        DrawCellQuad(context, highlightX, highlightY, "field-select", 0xFF00FF00);
}

void BattleField::RenderShips(RenderContext* context) {
    // Two passes, so the hulls of this field are all drawn before its first rigging.
    for (CShip* ship : ships)
        if (ship) ship->RenderHull(context);
    for (CShip* ship : ships)
        if (ship) ship->RenderRigging(context);
}

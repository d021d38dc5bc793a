/*
 * Checks how a ship takes hits, loses its masts, sinks and settles, and how a cannon shot flies
 * and lands. The ship tests mostly place a ship with PutShip, feed it hits through OnHit, and then
 * read the cells of the field, the masts and stumps, and the calls noted by a RecordingEffects.
 * Where a result depends on particular random numbers, the test scripts them before the call that
 * draws them. The shot test steps a CannonShot by hand and counts landings through a callback.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BattleTestSupport.h"
#include "game/CannonShot.h"
#include "game/Random.h"
#include "game/ShipFlag.h"
#include "game/ShipPart.h"
#include "game/ShipStump.h"

namespace {

class ShipTest : public testing::Test {
protected:
    // Runs before each test of the fixture, so unscripted random draws repeat from run to run.
    void SetUp() override { Random::Seed(21); }
    BattleField field{0, 0.025f, 40.0f, CVector3(-22, 0, 0)};
    RecordingEffects fx;
};

TEST_F(ShipTest, OneCellShipInACornerSinksWithAClippedRing) {
    CShip* ship = PutShip(field, 0, 1, 0, 0, true);
    // Only a question: the cell stays unhit, so the OnHit that follows still counts as a new hit.
    EXPECT_TRUE(ship->WouldSink(0, 0));
    EXPECT_TRUE(ship->OnHit(&fx, 0, 0));
    EXPECT_TRUE(ship->IsSunk());
    EXPECT_TRUE(ship->IsSinking());
    EXPECT_TRUE(ship->IsVisible());
    EXPECT_EQ(field.Cell(0, 0).state, static_cast<DWORD>(Hit));
    // Sinking marks the cells around the ship as missed. In the corner only three of the eight
    // neighbours exist, and (2, 0), two cells away, must stay untouched.
    EXPECT_EQ(field.Cell(1, 0).state, static_cast<DWORD>(Missed));
    EXPECT_EQ(field.Cell(0, 1).state, static_cast<DWORD>(Missed));
    EXPECT_EQ(field.Cell(1, 1).state, static_cast<DWORD>(Missed));
    EXPECT_EQ(field.Cell(2, 0).state, static_cast<DWORD>(Untouched));
    // Compares the whole list, so an extra cue or a changed order fails too.
    EXPECT_EQ(fx.cues, (std::vector<std::string>{"Blast", "Destroy", "MastFall"}));
    EXPECT_EQ(fx.smokingSprays, 1);
    EXPECT_TRUE(ship->GetStump(0)->IsShown());
    EXPECT_FALSE(ship->GetMast(0)->IsStanding());
}

TEST_F(ShipTest, HitsMarkCellsAndTheSinkingHitClearsTheirEffects) {
    // With false the ship runs along y and covers (4, 4), (4, 5) and (4, 6); with true it would
    // run along x.
    CShip* ship = PutShip(field, 0, 3, 4, 4, false, 1);
    EXPECT_FALSE(ship->WouldSink(4, 4));
    EXPECT_FALSE(ship->OnHit(&fx, 5, 5));  // not the ship's
    EXPECT_TRUE(fx.cues.empty());
    EXPECT_TRUE(ship->OnHit(&fx, 4, 5));
    EXPECT_FALSE(ship->OnHit(&fx, 4, 5));  // already hit: nothing new burns
    EXPECT_EQ(fx.liveFires.size(), 1u);
    EXPECT_EQ(fx.liveSprays.size(), 1u);
    EXPECT_EQ(field.Cell(4, 5).state, static_cast<DWORD>(Hit));
    EXPECT_TRUE(ship->OnHit(&fx, 4, 4));
    // Two of the three cells are hit by now, so the last one would sink the ship.
    EXPECT_TRUE(ship->WouldSink(4, 6));
    EXPECT_FALSE(ship->IsSunk());
    EXPECT_TRUE(ship->OnHit(&fx, 4, 6));
    EXPECT_TRUE(ship->IsSunk());
    // The sinking hit also removes the fire and spray that the two earlier hits left burning.
    EXPECT_TRUE(fx.liveFires.empty());
    EXPECT_TRUE(fx.liveSprays.empty());
    // Walks the ship and its ring, 3 by 5 cells: three are hit and the other twelve missed.
    for (int x = 3; x <= 5; ++x)
        for (int y = 3; y <= 7; ++y)
            EXPECT_EQ(field.Cell(x, y).state, static_cast<DWORD>(x == 4 && y >= 4 && y <= 6 ? Hit : Missed));
    // One blast for each new hit; the shot beside the ship and the repeated one add none.
    EXPECT_EQ(fx.Count("Blast"), 3);
    EXPECT_EQ(fx.Count("Destroy"), 1);
}

struct MastCase {
    int length, orientation;
    // Indices for GetCell, not field coordinates.
    std::vector<int> hits;           // cell indices in order
    std::vector<bool> standingAfter; // per mast after all hits
    int mastFalls;                   // "MastFall" cues
};

TEST_F(ShipTest, MastsFallOverTheHitPart) {
    // Which masts fall depends on the orientation as well as the cell: at length 3, a hit on cell
    // 0 fells mast 3 in orientation 0 but masts 2 and 3 in orientation 2. The cue sounds once for
    // a hit that breaks masts, not once per mast, so two fallen masts can go with a count of 1.
    const MastCase cases[] = {
        {1, 3, {0}, {false}, 1},
        {2, 0, {0}, {true, true, false, false}, 1},
        {2, 2, {0}, {false, false, true, true}, 1},
        {2, 3, {1}, {false, false, true, true}, 1},
        {3, 0, {0}, {true, true, true, false}, 1},
        {3, 2, {0}, {false, false, true, true}, 1},
        {3, 1, {2, 1}, {true, true, false, false}, 2},
        {3, 3, {2, 0, 1}, {false, false, false, false}, 3},
        {4, 0, {0}, {true, true}, 0},
        {4, 0, {0, 1}, {true, false}, 1},
        {4, 1, {1, 0}, {false, true}, 1},
        {4, 2, {2, 0, 3}, {true, false}, 1},
        {4, 3, {3, 2, 1, 0}, {false, false}, 2},  // the sinking hit still breaks its mast
    };
    for (const MastCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " orientation " << c.orientation);
        // Each case places its ship at (2, 2), so it needs a field without the marks of the case
        // before.
        BattleField f(0, 0.025f, 40.0f, CVector3(-22, 0, 0));
        RecordingEffects rec;
        CShip* ship = PutShip(f, 0, c.length, 2, 2, true, c.orientation);
        for (int i : c.hits) EXPECT_TRUE(ship->OnHit(&rec, ship->GetCell(i).x, ship->GetCell(i).y));
        for (size_t m = 0; m < c.standingAfter.size(); ++m) {
            // No Update runs here, so even a fallen mast is still present and can be asked whether
            // it stands.
            ASSERT_NE(ship->GetMast(static_cast<int>(m)), nullptr);
            EXPECT_EQ(ship->GetMast(static_cast<int>(m))->IsStanding(), c.standingAfter[m]) << "mast " << m;
            EXPECT_EQ(ship->GetStump(static_cast<int>(m))->IsShown(), !c.standingAfter[m]) << "stump " << m;
        }
        EXPECT_EQ(rec.Count("MastFall"), c.mastFalls);
        // Two puffs for each hit that breaks something, however many masts it fells.
        EXPECT_EQ(rec.blastSmoke.size(), static_cast<size_t>(2 * c.mastFalls));
    }
}

TEST_F(ShipTest, DrawOrderOfTheBreak) {
    // The yacht draws its six smoke offsets before the mast's three fall-axis draws; the others
    // break first.
    struct Case {
        int length;
        bool smokeFirst;
    } cases[] = {{1, true}, {2, false}};
    for (const Case& c : cases) {
        BattleField f(0, 0.025f, 40.0f, CVector3(-22, 0, 0));
        RecordingEffects rec;
        CShip* ship = PutShip(f, 0, c.length, 0, 0, true, 0);
        // Runs before the script is installed, so the scripted numbers serve OnHit alone.
        ship->Update(0.0f);
        // A draw v becomes an offset of v / 10000 - 1: 20000 gives +1, 10000 gives 0 and 0 gives
        // -1.
        const std::vector<int> smoke = {20000, 0, 10000, 0, 20000, 0};
        // Also drawn z, y, x, here as v / 500 - 1, which gives the axis (0, -1, 1) checked below.
        const std::vector<int> fall = {1000, 0, 500};
        // The carrack loses two masts at once: both fall axes come before its smoke.
        std::vector<int> script;
        for (const std::vector<int>* part : c.smokeFirst ? std::vector<const std::vector<int>*>{&smoke, &fall}
                                                         : std::vector<const std::vector<int>*>{&fall, &fall, &smoke})
            script.insert(script.end(), part->begin(), part->end());
        Random::Script(script);
        ship->OnHit(&rec, 0, 0);
        // Nothing may be left over: the yacht uses 6 + 3 = 9 numbers, the carrack 3 + 3 + 6 = 12.
        EXPECT_EQ(Random::ScriptedLeft(), 0u);
        ASSERT_EQ(rec.blastSmoke.size(), 2u);
        // Offsets drawn z, y, x: (0, -1, +1) for the first puff, (-1, +1, -1) for the second.
        const CVector3 d = rec.blastSmoke[1].position - rec.blastSmoke[0].position;
        // Subtracting the positions cancels their common origin and leaves (-1, 1, -1) - (0, -1,
        // 1) = (-1, 2, -2).
        EXPECT_NEAR(d.x, -1.0f, 1e-4f);
        EXPECT_NEAR(d.y, 2.0f, 1e-4f);
        EXPECT_NEAR(d.z, -2.0f, 1e-4f);
        EXPECT_EQ(rec.blastSmoke[0].size, 10.0f);
        EXPECT_EQ(rec.blastSmoke[1].size, 8.0f);
        // The carrack in orientation 0 loses masts 2 and 3 to a hit on cell 0, so mast 2 is one
        // that has an axis.
        const ShipPart* mast = ship->GetMast(c.length == 1 ? 0 : 2);
        EXPECT_NEAR(mast->fallAxis.z, 1.0f, 1e-5f);
        EXPECT_NEAR(mast->fallAxis.y, -1.0f, 1e-5f);
        EXPECT_NEAR(mast->fallAxis.x, 0.0f, 1e-5f);
    }
}

TEST_F(ShipTest, BreakOffTwiceChangesNothing) {
    ShipPart mast(nullptr, "m.x", CVector3(1, 2, 0));
    mast.AttachFlag(new ShipFlag(nullptr, "f_", CVector3()));
    Random::Script({100, 200, 300});
    mast.BreakOff();
    const CVector3 axis = mast.fallAxis;
    Random::Script({900, 900, 900});
    mast.BreakOff();
    // The first break took three numbers; the second must take none, or the axis of a mast already
    // falling would change.
    EXPECT_EQ(Random::ScriptedLeft(), 3u);
    EXPECT_EQ(mast.fallAxis.x, axis.x);
    EXPECT_TRUE(mast.GetFlag(0)->burnt);
    Random::Seed(1);
}

TEST_F(ShipTest, SunkShipStopsRockingAndSettles) {
    CShip* ship = PutShip(field, 0, 2, 3, 3, true, 0);
    ship->Update(1.0f);
    // Taken while the ship is still afloat, as the height it must end up below.
    const float restY = ship->CellToWorld().GetPosition().y;
    ship->OnHit(&fx, 3, 3);
    ship->OnHit(&fx, 4, 3);
    // 2000 steps of 0.05 add up to 100 time units, long enough for the tilt and the depth to
    // settle.
    for (int i = 0; i < 2000; ++i) ship->Update(0.05f);
    const CMatrix4& frame = ship->GetFrame();
    // With rows of unit length this element is the cosine of the tilt, so the hull comes to rest
    // leaning by about 32 to 37 degrees.
    EXPECT_LE(frame.m[1][1], 0.85f);
    EXPECT_GT(frame.m[1][1], 0.80f);
    // The resting height itself bobs by a tenth of the draught.
    EXPECT_NEAR(frame.GetPosition().y - ship->CellToWorld().GetPosition().y, -1.0f, 0.1f);
    EXPECT_LT(frame.GetPosition().y, restY);
    // Broken masts fell into the sea and were removed.
    for (int m = 0; m < 4; ++m) EXPECT_EQ(ship->GetMast(m), nullptr);
    EXPECT_NE(ship->GetStump(0), nullptr);
}

TEST_F(ShipTest, FlagsLieAlongTheWindWhateverTheOrientation) {
    for (int o = 0; o < 4; ++o) {
        SCOPED_TRACE(o);
        CShip* ship = PutShip(field, 0, 1, 5, 5, true, o);
        const ShipFlag* flag = ship->GetMast(0)->GetFlag(0);
        const CMatrix4 rest = ship->CellToWorld();
        // A cloth vertex one unit along the flag's +x from the attachment point.
        const CVector3 o3 = flag->offset;
        const CVector3 v = o3 + CVector3(1, 0, 0);
        const CMatrix4 world = flag->world;
        const CVector3 vw = world.GetRotation().Transform(v) + world.GetPosition();
        const CVector3 attach = rest.GetRotation().Transform(o3) + rest.GetPosition();
        // The same world direction, about (-0.707, 0, 0.707), is expected in all four
        // orientations, so the flag's matrix has to undo the turn of the ship.
        const CVector3 expected = attach + CVector3(-1, 0, 1) / std::sqrt(2.0f);
        EXPECT_NEAR(vw.x, expected.x, 1e-4f);
        EXPECT_NEAR(vw.y, expected.y, 1e-4f);
        EXPECT_NEAR(vw.z, expected.z, 1e-4f);
    }
    // Frames count from 0 but their file names from 1.
    EXPECT_EQ(ShipFlag(nullptr, "tinyship\\flag_", CVector3()).FrameName(9), "tinyship\\flag_10.x");
}

TEST_F(ShipTest, BurningEffectsRideOneUnitAboveTheirCell) {
    CShip* ship = PutShip(field, 0, 2, 3, 3, true, 0);
    ship->OnHit(&fx, 3, 3);
    // Zero time passes, but the call still moves the spray to its place on the hull.
    ship->Update(0.0f);
    ASSERT_EQ(fx.sprayAt.size(), 1u);
    CVector3 c;
    field.CellToWorld(&c, 3, 3);
    const CVector3 p = fx.sprayAt.begin()->second;
    // Rocking tilts by at most pi/40, so the point stays near one unit above the cell.
    EXPECT_NEAR(p.x, c.x, 0.3f);
    EXPECT_NEAR(p.z, c.z, 0.3f);
    EXPECT_NEAR(p.y, c.y + 1.0f, 0.3f);
    EXPECT_GT(std::fabs(p.y - (c.y + 1.0f)), 1e-3f);  // and it moves with the tilted hull
}

TEST(CannonShot, FlightAndLanding) {
    // The callback captures nothing, so it can only reach variables of static storage; the counter
    // is reset below in case the test is repeated in one process.
    static int landings;
    static int landedX;
    landings = 0;
    CannonShot shot(nullptr);
    auto land = [](int x, int) {
        ++landings;
        landedX = x;
    };
    // Scaled rows, and a landing on the first frame that takes the ball below the sea.
    shot.Launch(true, false, 0.75f, CMatrix3(CVector3(2, 0, 0), CVector3(0, 3, 0), CVector3(0, 0, 4)),
                CVector3(-20, 0, 0), 7, 2, CVector3(10, 25, 0));
    // Launch must drop the old scale of the row, 3, before applying the new one, or the length
    // would be 2.25.
    EXPECT_NEAR(shot.orientation.Row(1).Length(), 0.75f, 1e-6f);
    shot.Update(0.0f, land);  // launched upward from y = 0: not a landing
    EXPECT_EQ(landings, 0);
    shot.Update(0.9f, land);
    EXPECT_EQ(landings, 0);
    shot.Update(5.0f, land);
    EXPECT_EQ(landings, 1);
    EXPECT_EQ(landedX, 7);
    // Landing switches the shot off, which keeps the next Update from reporting it again.
    EXPECT_FALSE(shot.active);
    shot.Update(1.0f, land);
    EXPECT_EQ(landings, 1);

    // Launched with its first flag false, the ball ignores its velocity: y stays 5 although the
    // speed is -1.
    CannonShot idle(nullptr);
    idle.Launch(false, false, 1, CMatrix3(), CVector3(1, 5, 1), 0, 0, CVector3(0, -1, 0));
    idle.Update(1.0f, land);
    EXPECT_EQ(idle.position.y, 5.0f);
    EXPECT_FALSE(idle.IsDrawn());

    // The two updates bracket time 1, when a ball starting at x = 20 with speed -20 reaches x = 0:
    // it is hidden at 0.99 and drawn at 1.01.
    CannonShot theirs(nullptr);
    theirs.Launch(true, true, 1, CMatrix3(), CVector3(20, 0, 0), 0, 0, CVector3(-20, 40, 0));
    EXPECT_FALSE(theirs.IsDrawn());
    theirs.Update(0.99f, land);
    EXPECT_FALSE(theirs.IsDrawn());
    theirs.Update(0.02f, land);
    EXPECT_TRUE(theirs.IsDrawn());
}

}  // namespace

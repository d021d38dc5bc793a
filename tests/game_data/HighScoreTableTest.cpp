// The high-score table: wins recorded by name, its order, and the file it lives in, byte by byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "game/HighScoreTable.h"

namespace {

// Drives a HighScoreTable through AddWin and Load, then checks both its getters and the raw bytes
// of its file. Each test makes its own TempFolder, so no scores carry over from one to the next.
// Tests of odd contents write HighScoreEntry records straight to the path and load them with a new
// table. U32At reads the little-endian counters in the file and needs four bytes from the offset
// on.
uint32_t U32At(const std::vector<unsigned char>& bytes, size_t offset)
{
    // The bytes DC 05 00 00 give 220 + 5 * 256 = 1500. The top byte is cast first because it would
    // otherwise be promoted to a signed int, which cannot hold a value of 0x80 or more shifted by
    // 24.
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 | uint32_t(bytes[offset + 3]) << 24;
}

TEST(HighScoreTable, WinsOfOnePlayerAddUpWhateverTheCaseAndTheFileHoldsThem)
{
    TempFolder folder("scores_add");
    HighScoreTable table(folder.File("scores.hi"));
    table.Load();  // no file yet: empty
    EXPECT_STREQ(table.GetName(0), "");

    // AddWin writes the file itself, so the bytes can be read back with no separate save.
    ASSERT_TRUE(table.AddWin("Anna", 1500));
    std::vector<unsigned char> bytes = TempFolder::Read(table.GetPath());
    // Ten entries of 136 bytes: 128 for the name, 4 for the score and 4 for the wins. The size is
    // asserted because the lines below index into the bytes.
    ASSERT_EQ(bytes.size(), 1360u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "Anna");
    EXPECT_EQ(U32At(bytes, 128), 1500u);
    EXPECT_EQ(U32At(bytes, 132), 1u);
    // Byte 4 is the terminator that the string comparison has already needed. The rest of the
    // field must be zero too, so equal tables give equal files.
    for (size_t i = 5; i < 128; ++i) ASSERT_EQ(bytes[i], 0) << "name padding at " << i;
    for (size_t i = 136; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << "empty entries at " << i;

    // The match ignores case and the first spelling stays: 1500 + 700 = 2200 under "Anna", with no
    // second entry.
    ASSERT_TRUE(table.AddWin("ANNA", 700));
    EXPECT_STREQ(table.GetName(0), "Anna");
    EXPECT_EQ(table.GetScore(0), 2200u);
    EXPECT_EQ(table.GetWins(0), 2u);
    EXPECT_STREQ(table.GetName(1), "");

    // A second object on the same path can know the totals only from the file.
    HighScoreTable reread(table.GetPath());
    reread.Load();
    EXPECT_STREQ(reread.GetName(0), "Anna");
    EXPECT_EQ(reread.GetScore(0), 2200u);
    EXPECT_EQ(reread.GetWins(0), 2u);
}

TEST(HighScoreTable, OrderAfterEachWinAndOutOfRangeIndices)
{
    TempFolder folder("scores_order");
    HighScoreTable table(folder.File("scores.hi"));
    table.AddWin("Bert", 300);
    table.AddWin("Cleo", 500);
    EXPECT_STREQ(table.GetName(0), "Cleo");
    EXPECT_STREQ(table.GetName(1), "Bert");
    table.AddWin("Bert", 400);  // 700 overtakes 500
    EXPECT_STREQ(table.GetName(0), "Bert");
    EXPECT_EQ(table.GetScore(0), 700u);
    EXPECT_EQ(table.GetScore(1), 500u);

    // One below the range, the first past it, and one far out. An index out of range gives a null
    // name, while an empty entry within it gives "".
    for (int i : {-1, 10, 1000}) {
        EXPECT_EQ(table.GetName(i), nullptr) << i;
        EXPECT_EQ(table.GetScore(i), 0u) << i;
        EXPECT_EQ(table.GetWins(i), 0u) << i;
    }
}

TEST(HighScoreTable, AnEleventhPlayerReplacesTheLowestOnlyByBeatingIt)
{
    TempFolder folder("scores_full");
    HighScoreTable table(folder.File("scores.hi"));
    // P0 to P9 get 1000 to 1900, so the order is reversed: P9 stands at index 0 and P0 at index 9.
    for (int i = 0; i < 10; ++i) table.AddWin(("P" + std::to_string(i)).c_str(), 1000 + 100 * i);
    EXPECT_STREQ(table.GetName(9), "P0");  // the lowest, 1000

    const std::vector<unsigned char> full = TempFolder::Read(table.GetPath());
    // The result is true although the newcomer gets no entry: it tells of the save, not of a place
    // won.
    ASSERT_TRUE(table.AddWin("Newcomer", 1000));  // a tie does not beat it
    EXPECT_EQ(TempFolder::Read(table.GetPath()), full) << "rewritten unchanged";

    ASSERT_TRUE(table.AddWin("Newcomer", 1001));
    EXPECT_STREQ(table.GetName(9), "Newcomer");
    // Only the winning 1001 counts. The 1000 turned away before was not kept, so the wins start at
    // 1 as well.
    EXPECT_EQ(table.GetScore(9), 1001u);
    EXPECT_EQ(table.GetWins(9), 1u);
    for (int i = 0; i < 10; ++i) EXPECT_STRNE(table.GetName(i), "P0");

    ASSERT_TRUE(table.AddWin("Newcomer", 2000));  // the player's own entry, not another
    EXPECT_STREQ(table.GetName(0), "Newcomer");
    // 1001 + 2000 = 3001 passes P9's 1900, so the entry moves from last to first and P1 with 1100
    // becomes the lowest.
    EXPECT_EQ(table.GetScore(0), 3001u);
    EXPECT_EQ(table.GetWins(0), 2u);
    EXPECT_STREQ(table.GetName(9), "P1");
}

TEST(HighScoreTable, LongNamesAreCutTo127Characters)
{
    TempFolder folder("scores_long");
    HighScoreTable table(folder.File("scores.hi"));
    // Longer than the 128-byte name field, which holds 127 characters and a terminator.
    const std::string name(200, 'x');
    table.AddWin(name.c_str(), 100);
    EXPECT_EQ(std::string(table.GetName(0)), name.substr(0, 127));
    table.AddWin(name.substr(0, 127).c_str(), 100);  // the stored name is the player's
    EXPECT_EQ(table.GetWins(0), 2u);
}

TEST(HighScoreTable, DamagedFilesLoadSafely)
{
    TempFolder folder("scores_damaged");
    const std::string path = folder.File("scores.hi");

    HighScoreEntry records[HighScoreTable::kEntries];
    std::memset(records, 0, sizeof records);
    std::memset(records[0].name, 'A', sizeof records[0].name);  // no terminator
    records[0].score = 900;
    records[0].wins = 3;
    records[1].score = 5000;  // empty name, yet points: a ghost
    records[1].wins = 7;
    std::strcpy(records[2].name, "Dora");
    records[2].score = 400;
    records[2].wins = 1;

    struct Case {
        const char* what;
        size_t bytes;
    };
    // Two records are 272 bytes, so the cut falls exactly between the ghost and Dora.
    const Case cases[] = {{"whole", sizeof records}, {"cut after two records", 2 * 136},
        {"longer than the table", sizeof records}};
    for (const Case& c : cases) {
        std::vector<unsigned char> data(reinterpret_cast<unsigned char*>(records),
            reinterpret_cast<unsigned char*>(records) + c.bytes);
        // Grows the 1360 bytes to 4000 with non-zero filler, which must not reach any entry.
        if (std::string(c.what) == "longer than the table") data.resize(4000, 0xFF);
        TempFolder::Write(path, data.data(), data.size());

        HighScoreTable table(path);
        table.Load();
        EXPECT_EQ(std::string(table.GetName(0)), std::string(127, 'A')) << c.what;
        EXPECT_EQ(table.GetScore(0), 900u) << c.what;
        // The ghost is emptied, points included, but its place is not closed up: Dora is still at
        // index 2 after loading.
        EXPECT_STREQ(table.GetName(1), "") << c.what;
        EXPECT_EQ(table.GetScore(1), 0u) << c.what;
        EXPECT_EQ(table.GetWins(1), 0u) << c.what;
        // The third record is whole only in the full files; the cut one leaves it empty.
        const bool third = c.bytes == sizeof records;
        EXPECT_STREQ(table.GetName(2), third ? "Dora" : "") << c.what;
        EXPECT_EQ(table.GetScore(2), third ? 400u : 0u) << c.what;
        EXPECT_STREQ(table.GetName(3), "") << c.what;

        // A win of Dora adds to her entry, not to a new one where the ghost stood.
        table.AddWin("dora", 100);
        // Both spellings count: the full files keep "Dora" with 400 + 100 = 500, while the cut one
        // makes a new "dora" with 100.
        int doras = 0;
        for (int i = 0; i < HighScoreTable::kEntries; ++i) {
            if (std::strcmp(table.GetName(i), "Dora") == 0 || std::strcmp(table.GetName(i), "dora") == 0) {
                ++doras;
                EXPECT_EQ(table.GetScore(i), third ? 500u : 100u) << c.what;
            }
        }
        EXPECT_EQ(doras, 1) << c.what;
    }
}

// A tampered file may hold totals near the top of the range: a win stops them there.
TEST(HighScoreTable, TotalsStopAtTheTopOfTheirRange)
{
    TempFolder folder("scores_saturate");
    const std::string path = folder.File("scores.hi");
    struct Case {
        uint32_t score, wins;
        int points;
        uint32_t scoreAfter, winsAfter;
    };
    // A plain 32-bit sum would wrap: 0xFFFFFF00 is 256 short of 2^32, so adding 2000 would leave
    // 1744. 0xFFFFF830 plus 2000 is 2^32 itself and would leave 0. The last case shows that
    // ordinary totals still just add.
    const Case cases[] = {
        {0xFFFFFF00u, 5, 2000, 0xFFFFFFFFu, 6},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 100, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {0xFFFFF830u, 1, 2000, 0xFFFFFFFFu, 2},  // lands exactly on the top
        {1000, 2, 2000, 3000, 3},
    };
    for (const Case& c : cases) {
        HighScoreEntry records[HighScoreTable::kEntries];
        std::memset(records, 0, sizeof records);
        std::strcpy(records[0].name, "Anna");
        records[0].score = c.score;
        records[0].wins = c.wins;
        TempFolder::Write(path, records, sizeof records);
        HighScoreTable table(path);
        table.Load();
        ASSERT_TRUE(table.AddWin("anna", c.points));
        EXPECT_EQ(table.GetScore(0), c.scoreAfter) << c.score;
        EXPECT_EQ(table.GetWins(0), c.winsAfter) << c.score;
    }
}

TEST(HighScoreTable, AFailedSaveLeavesTheOldFileIntact)
{
    TempFolder folder("scores_fail");
    HighScoreTable table(folder.File("scores.hi"));
    ASSERT_TRUE(table.AddWin("Anna", 1500));
    const std::vector<unsigned char> saved = TempFolder::Read(table.GetPath());

    // The temporary file cannot be created: a folder stands in its place.
    std::filesystem::create_directory(table.GetPath() + ".tmp");
    EXPECT_FALSE(table.AddWin("Bert", 2000));
    EXPECT_EQ(TempFolder::Read(table.GetPath()), saved);
    EXPECT_STREQ(table.GetName(0), "Bert") << "the win is kept in memory";

    std::filesystem::remove(table.GetPath() + ".tmp");
    EXPECT_TRUE(table.AddWin("Cleo", 100));
    HighScoreTable reread(table.GetPath());
    reread.Load();
    // Bert's win reaches the file with Cleo's save, since the whole table is written each time.
    // Anna's 1500 stands between them.
    EXPECT_STREQ(reread.GetName(0), "Bert");
    EXPECT_STREQ(reread.GetName(2), "Cleo");
    EXPECT_FALSE(std::filesystem::exists(table.GetPath() + ".tmp"));

    // A link planted under the temporary name is replaced, never written through.
    const std::string victim = folder.File("victim");
    TempFolder::Write(victim, "keep", 4);
    std::filesystem::create_symlink(victim, table.GetPath() + ".tmp");
    EXPECT_TRUE(table.AddWin("Dora", 100));
    // A save through the link would have put 1360 bytes here instead of 4.
    EXPECT_EQ(TempFolder::Read(victim).size(), 4u);
    EXPECT_EQ(TempFolder::Read(table.GetPath()).size(), 1360u);
}

}  // namespace

// "scores.hi": the bytes as the score file, loaded, then wins recorded the way the game records
// them, with the table checked after each step and read back from the file it saved.
#include <cstring>
#include <string>

#include "Exercise.h"
#include "ScratchFolder.h"
#include "game/HighScoreTable.h"

namespace {

void CheckTable(const HighScoreTable& table) {
    for (int i = 0; i < HighScoreTable::kEntries; ++i) {
        const char* name = table.GetName(i);
        ExerciseCheck(std::memchr(name, 0, sizeof(HighScoreEntry::name)) != nullptr, "name unterminated");
        if (name[0] == 0) ExerciseCheck(table.GetScore(i) == 0 && table.GetWins(i) == 0, "empty entry with a score");
        if (i > 0) ExerciseCheck(table.GetScore(i - 1) >= table.GetScore(i), "table out of order");
    }
}

int Find(const HighScoreTable& table, const std::string& name) {
    for (int i = 0; i < HighScoreTable::kEntries; ++i)
        if (name == table.GetName(i)) return i;
    return -1;
}

// Records a win and checks that the player's score and wins never went down.
void Win(HighScoreTable& table, const std::string& name, int points) {
    const int before = Find(table, name);
    const uint32_t score = before >= 0 ? table.GetScore(before) : 0;
    const uint32_t wins = before >= 0 ? table.GetWins(before) : 0;
    table.AddWin(name.c_str(), points);
    CheckTable(table);
    const int after = Find(table, name);
    if (before >= 0) {
        ExerciseCheck(after >= 0, "a player's entry was lost");
        ExerciseCheck(table.GetScore(after) >= score, "a win lowered the score");
        ExerciseCheck(table.GetWins(after) >= wins, "a win lowered the wins");
    }
}

}  // namespace

void ExerciseSetUp() { ScratchFolder(); }

size_t Exercise(const uint8_t* data, size_t size) {
    const std::string path = ScratchFolder() + "/scores.hi";
    if (!WriteScratchFile(path, data, size)) return 0;
    HighScoreTable table(path);
    table.Load();
    for (int i = 0; i < HighScoreTable::kEntries; ++i)
        ExerciseCheck(std::memchr(table.GetName(i), 0, sizeof(HighScoreEntry::name)) != nullptr, "name unterminated");
    size_t entries = 0;
    for (int i = 0; i < HighScoreTable::kEntries; ++i) entries += table.GetName(i)[0] != 0;
    // The leader and the last entry win again, then a newcomer, at the battle's highest score.
    const std::string leader = table.GetName(0), last = table.GetName(HighScoreTable::kEntries - 1);
    table.Sort();
    CheckTable(table);
    if (!leader.empty()) Win(table, leader, 2000);
    if (!last.empty()) Win(table, last, 100);
    Win(table, "Newcomer", 2000);

    HighScoreTable reread(path);
    reread.Load();
    for (int i = 0; i < HighScoreTable::kEntries; ++i) {
        ExerciseCheck(std::strcmp(reread.GetName(i), table.GetName(i)) == 0, "saved name differs");
        ExerciseCheck(reread.GetScore(i) == table.GetScore(i) && reread.GetWins(i) == table.GetWins(i),
                      "saved score differs");
    }
    return entries;
}

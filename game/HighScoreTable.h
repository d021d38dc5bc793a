// The ten best players with their summed score and number of wins, kept in "scores.hi": the raw
// image of the ten records (136 bytes each, little-endian, no header), highest score first.
#pragma once

#include <cstdint>
#include <string>

struct HighScoreEntry {
    char name[128];  // NUL-terminated; an entry whose first byte is 0 is empty
    uint32_t score;
    uint32_t wins;
};
static_assert(sizeof(HighScoreEntry) == 136, "scores.hi holds records of 136 bytes");

class HighScoreTable {
public:
    static constexpr int kEntries = 10;
    static constexpr size_t kFileSize = kEntries * sizeof(HighScoreEntry);

    // Ten empty entries; the file is the bare name, in the working folder, unless told otherwise.
    explicit HighScoreTable(std::string path = "scores.hi");

    // Reads up to the table's size; a missing file leaves the table empty, a short one fills the
    // entries it holds. Names are cut at their last byte, and entries without a name are emptied,
    // so a damaged file cannot make a name run into its neighbours.
    void Load();
    // Adds the points and a win to the player's entry (name matched without regard to case), or
    // gives the player a new one: the first empty entry, else the lowest when the points beat it.
    // Score and wins stop at the top of their range instead of wrapping.
    // Then sorts and saves; the result is the save's.
    bool AddWin(const char* name, int points);
    // Highest score first.
    void Sort();
    // Writes a temporary file beside the table, reads it back and renames it over the old one, so a
    // failed write leaves the old table intact. Logs a warning and returns false on failure.
    bool Save() const;

    // Null, respectively 0, for an index outside 0..9.
    const char* GetName(int i) const;
    uint32_t GetScore(int i) const;
    uint32_t GetWins(int i) const;

    const std::string& GetPath() const { return m_strPath; }

private:
    static bool IsValid(int i) { return i >= 0 && i < kEntries; }
    int FindEntryFor(const char* name, int points) const;

    HighScoreEntry m_Entries[kEntries];
    std::string m_strPath;
};

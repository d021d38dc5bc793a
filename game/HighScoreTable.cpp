/*
 * Keeps ten fixed records in memory and stores them as a raw image. The table starts zeroed and
 * Load fills it; AddWin then changes at most one record, sorts and saves, in that order, so the
 * file is stored highest first. A zero first name byte marks an empty record throughout.
 */
#include "game/HighScoreTable.h"

#include <strings.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "framework/CLog.h"
#include "game/ReplacingFile.h"

namespace {

// A tampered file may hold totals near the top of the range: they stop there instead of wrapping.
uint32_t SaturatingAdd(uint32_t total, uint32_t add) { return add > UINT32_MAX - total ? UINT32_MAX : total + add; }

}  // namespace

HighScoreTable::HighScoreTable(std::string path) : m_strPath(std::move(path))
{
    std::memset(m_Entries, 0, sizeof m_Entries);
}

void HighScoreTable::Load()
{
    std::FILE* file = std::fopen(m_strPath.c_str(), "rb");
    if (file == nullptr) return;
    // Bytes that a short file does not supply stay as they were, zero after construction.
    std::fread(m_Entries, 1, kFileSize, file);
    std::fclose(file);
    for (HighScoreEntry& entry : m_Entries) {
        entry.name[sizeof entry.name - 1] = 0;
        // The score goes too, or a nameless record could sort above real players.
        if (entry.name[0] == 0) std::memset(&entry, 0, sizeof entry);
    }
}

// The player's own entry wherever it stands, else the first empty one, else the lowest entry when
// the points beat it; -1 when the win does not make the table.
int HighScoreTable::FindEntryFor(const char* name, int points) const
{
    int firstEmpty = -1;
    int lowest = 0;
    // The player's own entry may stand behind an empty one, so the scan cannot stop at the first
    // gap.
    for (int i = 0; i < kEntries; ++i) {
        const HighScoreEntry& entry = m_Entries[i];
        if (entry.name[0] == 0) {
            if (firstEmpty < 0) firstEmpty = i;
            continue;
        }
        if (strcasecmp(entry.name, name) == 0) return i;
        if (entry.score < m_Entries[lowest].score) lowest = i;
    }
    if (firstEmpty >= 0) return firstEmpty;
    // Reached only when all ten entries are named. Equal points do not displace anyone: 200
    // against a lowest score of 200 gives -1.
    return static_cast<uint32_t>(points) > m_Entries[lowest].score ? lowest : -1;
}

bool HighScoreTable::AddWin(const char* name, int points)
{
    // Without a name no record changes, but the table is still sorted and saved.
    if (name != nullptr && name[0] != 0) {
        const int i = FindEntryFor(name, points);
        if (i >= 0) {
            HighScoreEntry& entry = m_Entries[i];
            // FindEntryFor returns a bare index, so the name is compared again to tell the
            // player's own entry from one to be filled or replaced.
            if (entry.name[0] != 0 && strcasecmp(entry.name, name) == 0) {
                entry.score = SaturatingAdd(entry.score, static_cast<uint32_t>(points));
                entry.wins = SaturatingAdd(entry.wins, 1);
            } else {
                std::memset(&entry, 0, sizeof entry);
                // The record was just zeroed, so copying at most 127 characters leaves a
                // terminator.
                std::strncpy(entry.name, name, sizeof entry.name - 1);
                entry.score = static_cast<uint32_t>(points);
                entry.wins = 1;
            }
        }
    }
    Sort();
    return Save();
}

void HighScoreTable::Sort()
{
    // After pass p, record p holds the highest score of those left; empty records, with score 0,
    // sink to the end.
    for (int p = 0; p < kEntries - 1; ++p)
        for (int j = p + 1; j < kEntries; ++j)
            if (m_Entries[p].score < m_Entries[j].score) std::swap(m_Entries[p], m_Entries[j]);
}

bool HighScoreTable::Save() const
{
    // The whole table is written each time, so a later successful save includes wins that failed
    // to save before.
    const bool ok = ReplacingFile::Write(m_strPath, m_Entries, kFileSize);
    if (!ok)
        CLog::GetInstance()->Write(CLog::LEVEL_ERROR,
            "WARNING: could not save the high scores to " + m_strPath + "; this run's wins are kept in memory only");
    return ok;
}

const char* HighScoreTable::GetName(int i) const { return IsValid(i) ? m_Entries[i].name : nullptr; }

uint32_t HighScoreTable::GetScore(int i) const { return IsValid(i) ? m_Entries[i].score : 0; }

uint32_t HighScoreTable::GetWins(int i) const { return IsValid(i) ? m_Entries[i].wins : 0; }

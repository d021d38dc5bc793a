// The resource generator's module interface. Each module (textures, fonts, meshes, sounds, settings)
// registers a generate step and a check step; main runs every generate step in order, then every
// check, and fails when a check fails.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace resgen {

struct Context {
    std::string outDir;   // the loose "resources" tree; names below it use '/'
    uint32_t seed = 1;    // every random choice derives from this, so output is repeatable
    std::string settingsPath;      // the shipped settings.xml, beside the game's executable
    int videoMode = 7;             // its mode id: a position in the game's enumerated mode list
    std::string contactSheetPath;  // the review picture of every texture; empty: none
    std::string shipSheetPath;     // the review picture of the ship classes; empty: none
    std::vector<std::string> written;  // relative names, in the order written

    // Writes outDir/relName, creating folders; records the name. False on any I/O error.
    bool WriteFile(const std::string& relName, const void* data, size_t size);
    bool WriteFile(const std::string& relName, const std::vector<uint8_t>& bytes) {
        return WriteFile(relName, bytes.data(), bytes.size());
    }
    // Reads back a file written earlier (for checks). Empty on failure.
    std::vector<uint8_t> ReadFile(const std::string& relName) const;
    // Reports a broken constraint; the run then fails.
    void Fail(const std::string& message);
    int failures = 0;
};

using Step = bool (*)(Context&);

// Registers a module; lower order runs first. Use at namespace scope:
//   static resgen::Module reg("sounds", 40, &GenerateSounds, &CheckSounds);
struct Module {
    Module(const char* name, int order, Step generate, Step check);
};

}  // namespace resgen

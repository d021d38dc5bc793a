// The generator's check step fails the build on each broken constraint: run over a copy of the
// generated tree with one file spoiled at a time, it reports that file and exits non-zero; the
// untouched copy passes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
const fs::path kBinary = BRINEWAR_BINARY_DIR;

// Runs the check of the given modules (by default textures and fonts); returns the exit status
// and what it printed.
int Check(const fs::path& tree, std::string& output, const std::string& modules = "--module textures --module fonts") {
    std::string cmd = "'" + (kBinary / "bin" / "resgen").string() + "' '" + tree.string() + "' --check " + modules + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return -1;
    char buf[512];
    output.clear();
    while (fgets(buf, sizeof buf, pipe)) output += buf;
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Truncate(const fs::path& p, uintmax_t size) { fs::resize_file(p, size); }

void PokeByte(const fs::path& p, std::streamoff at, char value) {
    std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(at);
    f.put(value);
}

TEST(GeneratorCheck, EachSpoiledFileIsReported) {
    const fs::path built = kBinary / "resources_src";
    ASSERT_TRUE(fs::is_directory(built));
    const fs::path tree = fs::temp_directory_path() / ("resgen_check_" + std::to_string(::getpid()));
    fs::remove_all(tree);
    fs::copy(built, tree, fs::copy_options::recursive);
    std::string output;
    ASSERT_EQ(Check(tree, output), 0) << output;

    struct Case {
        const char* file;
        std::function<void(const fs::path&)> spoil;
        const char* reported;
    } cases[] = {
        {"menu/font.dds.sz", [](const fs::path& p) { Truncate(p, 2691); }, "font.dds.sz: 2691 bytes"},
        {"menu/exit.dds", [](const fs::path& p) { fs::remove(p); }, "missing texture menu/exit.dds"},
        {"drop.dds", [](const fs::path& p) { PokeByte(p, 4, 100); }, "drop.dds"},
        {"menu/radiobuttons.dds", [](const fs::path& p) { Truncate(p, fs::file_size(p) - 4); }, "radiobuttons.dds"},
        {"menu/splash-losing.jpg", [&](const fs::path& p) { fs::copy_file(tree / "castle.jpg", p, fs::copy_options::overwrite_existing); },
         "differ in size"},
    };
    for (const Case& c : cases) {
        const fs::path file = tree / c.file, keep = tree / "kept";
        fs::copy_file(file, keep, fs::copy_options::overwrite_existing);
        c.spoil(file);
        EXPECT_EQ(Check(tree, output), 1) << c.file;
        EXPECT_NE(output.find(c.reported), std::string::npos) << c.file << ":\n" << output;
        fs::rename(keep, file);
    }
    fs::remove_all(tree);
}

// The battle's mix, checked from the sound files: a cue made too loud clips the burst, the
// player's gun made too quiet drowns in the music.
TEST(GeneratorCheck, TheBattleMixIsCheckedFromTheSoundFiles) {
    const fs::path built = kBinary / "resources_src" / "sounds";
    const fs::path tree = fs::temp_directory_path() / ("resgen_mix_" + std::to_string(::getpid()));
    fs::remove_all(tree);
    fs::create_directories(tree);
    fs::copy(built, tree / "sounds", fs::copy_options::recursive);
    const std::string modules = "--module 'battle mix'";
    std::string output;
    ASSERT_EQ(Check(tree, output, modules), 0) << output;
    EXPECT_NE(output.find("dB(A) over the music"), std::string::npos) << output;

    const struct {
        const char* file;
        const char* standIn;
        const char* reported;
    } cases[] = {
        {"blast.ogg", "intro.ogg", "the burst reaches"},
        {"playershoot.ogg", "oppwhizz.ogg", "the player's gun stands only"},
        {"destroy.ogg", "not-there.ogg", "destroy.ogg does not decode"},
    };
    for (const auto& c : cases) {
        const fs::path file = tree / "sounds" / c.file, keep = tree / "kept";
        fs::copy_file(file, keep, fs::copy_options::overwrite_existing);
        fs::remove(file);
        if (fs::exists(tree / "sounds" / c.standIn)) fs::copy_file(tree / "sounds" / c.standIn, file);
        EXPECT_EQ(Check(tree, output, modules), 1) << c.file;
        EXPECT_NE(output.find(c.reported), std::string::npos) << c.file << ":\n" << output;
        fs::rename(keep, file);
    }
    fs::remove_all(tree);
}

}  // namespace

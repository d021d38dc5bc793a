// The generator is repeatable: a second run with the build's seed writes the very same bytes as
// the tree the build generated, and another seed changes the art.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
const fs::path kBinary = BRINEWAR_BINARY_DIR;

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int RunGenerator(const fs::path& out, int seed, const std::string& options = "") {
    std::string cmd = "'" + (kBinary / "bin" / "resgen").string() + "' '" + out.string() + "' --seed " +
                      std::to_string(seed) + " " + options + " > /dev/null";
    return std::system(cmd.c_str());
}

TEST(GeneratorRun, SameSeedGivesTheSameFilesAndAnotherSeedOtherArt) {
    const fs::path built = kBinary / "resources_src";
    ASSERT_TRUE(fs::is_directory(built));
    const fs::path again = fs::temp_directory_path() / ("resgen_run_" + std::to_string(::getpid()));
    fs::remove_all(again);
    ASSERT_EQ(RunGenerator(again, 1), 0);
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(built)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        fs::path rel = fs::relative(entry.path(), built);
        EXPECT_EQ(Slurp(entry.path()), Slurp(again / rel)) << rel;
    }
    size_t written = 0;
    for (const auto& entry : fs::recursive_directory_iterator(again)) written += entry.is_regular_file();
    EXPECT_EQ(written, files);
    EXPECT_GE(files, 277u);  // 122 pictures, 3 font metrics and 152 meshes at least

    ASSERT_EQ(RunGenerator(again, 2, "--module textures"), 0);
    EXPECT_NE(Slurp(built / "sky.jpg"), Slurp(again / "sky.jpg"));
    EXPECT_NE(Slurp(built / "tinyship" / "spain.dds"), Slurp(again / "tinyship" / "spain.dds"));
    fs::remove_all(again);
}

}  // namespace

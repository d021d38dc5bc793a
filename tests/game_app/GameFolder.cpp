/*
 * Builds a scratch folder under the build tree's game_app_tmp for a test to run the game in. The
 * constructor empties and creates it, the settings and link methods fill it, and the destructor
 * deletes it. LinkArchive and LinkLooseResources both take the name "resources", so one folder
 * gets one of them.
 */
#include "GameFolder.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// "menu\font.dds" as a path below a folder.
fs::path Below(const fs::path& folder, std::string name)
{
    // On POSIX a backslash is an ordinary character, so an unconverted name would match no file of
    // the walk.
    for (char& c : name)
        if (c == '\\')
            c = '/';
    return folder / name;
}

}  // namespace

GameFolder::GameFolder(const std::string& name)
    : m_strPath((fs::path(BRINEWAR_BINARY_DIR) / "game_app_tmp" / name).string())
{
    fs::remove_all(m_strPath);
    fs::create_directories(m_strPath);
}

// remove_all deletes a symlink itself and not its target, so the build's resources survive.
GameFolder::~GameFolder() { fs::remove_all(m_strPath); }

std::string GameFolder::BinDir() { return (fs::path(BRINEWAR_BINARY_DIR) / "bin").string(); }

// copy_file throws when the target exists, so this cannot follow WriteSettings.
void GameFolder::CopySettings() { fs::copy_file(fs::path(BinDir()) / "settings.xml", fs::path(m_strPath) / "settings.xml"); }

void GameFolder::WriteSettings(int modeId)
{
    std::ofstream out(fs::path(m_strPath) / "settings.xml");
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<settings>\n    <video>\n        <videomode value=\"" << modeId
        << "\" />\n    </video>\n    <sceneparams>\n        <musicvolume value=\"800\" />\n"
           "        <soundvolume value=\"1000\" />\n    </sceneparams>\n</settings>\n";
}

void GameFolder::LinkArchive() { fs::create_symlink(fs::path(BinDir()) / "resources", fs::path(m_strPath) / "resources"); }

void GameFolder::LinkLooseResources(const std::string& leftOut, const std::string& garbled)
{
    const fs::path source = fs::path(BRINEWAR_BINARY_DIR) / "resources_src";
    const fs::path target = fs::path(m_strPath) / "resources";
    // An empty name gives an empty path, which equals no entry of the walk.
    const fs::path skipped = leftOut.empty() ? fs::path() : Below(source, leftOut);
    const fs::path broken = garbled.empty() ? fs::path() : Below(source, garbled);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
        const fs::path to = target / fs::relative(entry.path(), source);
        if (entry.is_directory()) {
            fs::create_directories(to);
        } else if (entry.path() == broken) {
            fs::create_directories(to.parent_path());
            // A real file, not a link, so the build's own copy stays intact.
            std::ofstream(to, std::ios::binary) << "not a picture at all";
        } else if (entry.path() != skipped) {
            fs::create_directories(to.parent_path());
            fs::create_symlink(entry.path(), to);
        }
    }
}

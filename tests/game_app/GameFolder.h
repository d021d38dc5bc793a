// A folder standing in for the game's own, below the build tree: settings.xml and the resources
// as a test wants them, removed afterwards.
#pragma once

#include <string>

class GameFolder {
public:
    explicit GameFolder(const std::string& name);
    ~GameFolder();
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    // The shipped settings.xml, or one naming another display mode id.
    void CopySettings();
    void WriteSettings(int modeId);
    // The generated archive, as the build packs it.
    void LinkArchive();
    // The generated files as a loose "resources" folder, each a link to the build's, but for one
    // file left out ("" for none) and one replaced by bytes that decode as nothing.
    void LinkLooseResources(const std::string& leftOut, const std::string& garbled);

    const std::string& Path() const { return m_strPath; }

    static std::string BinDir();

private:
    std::string m_strPath;
};

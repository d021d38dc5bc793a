// The framework's log: every progress, warning and error line of the application goes here.
#pragma once

#include <string>

class CLog {
public:
    // Level of a line: errors and warnings, or progress.
    enum { LEVEL_ERROR = 0, LEVEL_PROGRESS = 1 };

    static CLog* GetInstance();

    // Errors and warnings (level 0) always reach stderr so a player sees why the game stopped;
    // progress lines (level 1) only when BRINEWAR_LOG=1 is set in the environment.
    void Write(const int& nLevel, const std::string& text);

    virtual ~CLog();

private:
    CLog();
    CLog(const CLog&) = delete;
    CLog& operator=(const CLog&) = delete;
};

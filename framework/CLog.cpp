#include "framework/CLog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

CLog* CLog::GetInstance()
{
    static CLog s_log;
    return &s_log;
}

CLog::CLog() = default;

CLog::~CLog() = default;

void CLog::Write(const int& nLevel, const std::string& text)
{
    if (nLevel > LEVEL_ERROR) {
        // Read on every line, so the switch can be turned on for part of a run.
        const char* env = std::getenv("BRINEWAR_LOG");
        if (env == nullptr || std::strcmp(env, "1") != 0)
            return;
    }
    std::fputs(text.c_str(), stderr);
    if (text.empty() || text.back() != '\n')
        std::fputc('\n', stderr);
    std::fflush(stderr);
}

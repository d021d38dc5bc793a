// A private folder for one process's scratch files, removed at exit.
#pragma once

#include <string>

// Made on the first call; the same folder afterwards.
const std::string& ScratchFolder();
// Replaces the file with the bytes; false when it cannot be written.
bool WriteScratchFile(const std::string& path, const void* data, size_t size);

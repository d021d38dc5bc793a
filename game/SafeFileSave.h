// Replacing a file that holds the only copy of its data: the new content goes to a fresh
// temporary file beside it, is flushed to disk and checked, and only then renamed over the old
// file, so a failed or broken write leaves the old file as it was.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

// `write` fills the open temporary file; `verify` gets its path once it is closed and says whether
// it holds what was meant. False, with the temporary file removed and the old one untouched, when
// either fails or the file system does.
bool SaveFileSafely(const std::string& path, const std::function<bool(std::FILE*)>& write,
                    const std::function<bool(const std::string&)>& verify);

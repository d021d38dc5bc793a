// Folder-mode names: a relative name under the base folder, its components separated by '\' or
// '/' and found without regard to ASCII letter case when the exact name does not exist.
#pragma once

#include <string>

namespace MelkVFS {

// Writes the path of an existing entry under `base` to *resolved; false when the name has an
// empty, "..", or absolute (leading separator, drive letter) component, or does not exist.
bool ResolveLoosePath(const std::string& base, const char* name, std::string* resolved);

}  // namespace MelkVFS

/*
 * Turns a relative name into the path of an existing entry: the whole name is split and checked
 * first, then followed down from the base one component at a time. An exact match wins; otherwise
 * the folder reached so far is scanned, and the spelling found there is used for the next step.
 */
#include "vfs/LoosePath.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <vector>

namespace MelkVFS {

namespace {

bool SplitName(const char* name, std::vector<std::string>* components) {
    std::string part;
    for (const char* p = name;; ++p) {
        if (*p == '\\' || *p == '/' || *p == '\0') {
            // An empty part means a leading, doubled or trailing separator or an empty name, so
            // components holds at least one entry when front() is called.
            if (part.empty() || part == "..") return false;
            components->push_back(part);
            part.clear();
            if (*p == '\0') break;
        } else {
            part += *p;
        }
    }
    const std::string& first = components->front();
    const bool driveLetter = first.size() >= 2 && isalpha(static_cast<unsigned char>(first[0])) && first[1] == ':';
    return !driveLetter;
}

bool Exists(const std::string& path) {
    struct stat info;
    // lstat does not follow links, so a dangling link still counts as existing.
    return lstat(path.c_str(), &info) == 0;
}

// The entry of `folder` whose name equals `component` ignoring ASCII case; of several, the
// smallest in byte order, so that the choice does not depend on the directory's order.
bool FindIgnoringCase(const std::string& folder, const std::string& component, std::string* found) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    bool any = false;
    while (const dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, component.c_str()) != 0) continue;
        // With "Shot.ogg" and "shot.ogg" present, "SHOT.OGG" finds "Shot.ogg", because 'S' sorts
        // before 's'.
        if (!any || *found > entry->d_name) *found = entry->d_name;
        any = true;
    }
    closedir(dir);
    return any;
}

}  // namespace

bool ResolveLoosePath(const std::string& base, const char* name, std::string* resolved) {
    std::vector<std::string> components;
    if (!SplitName(name, &components)) return false;
    std::string path = base;
    for (const std::string& component : components) {
        std::string candidate = path + "/" + component;
        if (!Exists(candidate)) {
            std::string found;
            if (!FindIgnoringCase(path, component, &found)) return false;
            candidate = path + "/" + found;
        }
        path = candidate;
    }
    *resolved = path;
    return true;
}

}  // namespace MelkVFS

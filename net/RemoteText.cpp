/*
 * Cuts and masks peer text on a copy, leaving the caller's string unchanged.
 */
#include "net/RemoteText.h"

std::string RemoteText(const std::string& text, size_t maxLength) {
    std::string shown = text.substr(0, maxLength);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
    return shown;
}

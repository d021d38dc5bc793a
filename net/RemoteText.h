// Text that came from a peer, made fit to show: cut to a length, and every byte that no font has a
// glyph for (outside 32..126) replaced by '?'.
#pragma once

#include <cstddef>
#include <string>

std::string RemoteText(const std::string& text, size_t maxLength);

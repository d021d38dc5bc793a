// Drives the archive reader over arbitrary bytes, as the fuzz target and the corpus replay do.
#pragma once

#include <cstddef>
#include <cstdint>

// Mounts the bytes as an archive and opens every name its directory leads to, reading each
// opened file whole. Returns the number of files opened.
size_t ExerciseArchive(const uint8_t* data, size_t size);

// One reader of outside input driven over arbitrary bytes, as its fuzz target and its corpus
// replay drive it. Each reader's exercise is a source file of its own defining these.
#pragma once

#include <cstddef>
#include <cstdint>

// Once per process, before the first Exercise.
void ExerciseSetUp();
// Reads the bytes the way the game reads that file, checks that what was read holds together
// (a broken promise aborts, so the fuzzer and the replay both see it) and returns how many items
// were read: the replay of a corpus that reads nothing at all fails.
size_t Exercise(const uint8_t* data, size_t size);

// Aborts with the message when the condition does not hold.
void ExerciseCheck(bool condition, const char* what);

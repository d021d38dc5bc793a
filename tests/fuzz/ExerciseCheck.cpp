/*
 * Reports a broken promise on stderr, then aborts the process.
 */
#include <cstdio>
#include <cstdlib>

#include "Exercise.h"

void ExerciseCheck(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "exercise check failed: %s\n", what);
    std::abort();
}

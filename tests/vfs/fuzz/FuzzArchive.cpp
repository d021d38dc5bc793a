// libFuzzer entry: any bytes as an archive file.
#include "ArchiveExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ExerciseArchive(data, size);
    return 0;
}

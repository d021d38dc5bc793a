// libFuzzer entry: any bytes as the reader's file.
#include "Exercise.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ExerciseSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Exercise(data, size);
    return 0;
}

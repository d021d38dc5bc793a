// libFuzzer entry: any bytes as a message a wrapper's receive thread hands on.
#include "NetExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ExerciseMessage(data, size);
    return 0;
}

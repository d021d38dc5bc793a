// libFuzzer entry: any bytes as the packet of name, nation and fleet.
#include "NetExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ExercisePacket(data, size);
    return 0;
}

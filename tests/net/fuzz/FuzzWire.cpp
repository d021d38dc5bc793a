// libFuzzer entry: any bytes as a connection's receive buffer and as an enumeration datagram.
#include "NetExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ExerciseWire(data, size);
    return 0;
}

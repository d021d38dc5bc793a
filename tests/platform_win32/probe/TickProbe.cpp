// Prints the tick count as the program starts, as the game reads it to seed its random numbers.
#include <cstdio>

#include "platform/win32.h"

int main() {
    std::printf("%u\n", static_cast<unsigned>(GetTickCount()));
    return 0;
}

#include "net/MessageNameHash.h"

#include <cstring>

uint32_t MessageNameHash(const char* name) {
    if (!name) return 0;
    uint32_t h = 0;
    unsigned s = 0;
    for (size_t i = std::strlen(name); i-- > 0;) {
        // Bytes from 0x80 up count as negative, as the peers compute it; the shift is done
        // unsigned so that bits shifted out simply drop.
        int32_t c = static_cast<signed char>(name[i]);
        h ^= static_cast<uint32_t>(c) << s;
        s = (s + 5) & 31;
    }
    return h;
}

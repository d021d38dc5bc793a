#include <cstdlib>
#include <cstring>
#include <vector>

#include "NetExercise.h"
#include "net/DPlayWrapper.h"
#include "net/NetEventQueue.h"
#include "net/NetMessages.h"

namespace {

// One wrapper for the whole run, as a receive thread has one; its queue is emptied after each input.
struct Receiver {
    Receiver() {
        wrapper.SetEventQueue(&queue);
        for (const char* name : kNetMessageNames) wrapper.RegisterMessage(name);
    }
    NetEventQueue queue;
    DPlayWrapper wrapper;
};

Receiver& TheReceiver() {
    static Receiver r;
    return r;
}

// A name pointer at an offset inside the message, or left as the input had it.
void PointInside(uint8_t* message, size_t size, size_t field, uint8_t offset) {
    if (offset == 0xFF || field + sizeof(char*) > size) return;
    char* p = reinterpret_cast<char*>(message) + (offset % size);
    std::memcpy(message + field, &p, sizeof p);
}

}  // namespace

size_t ExerciseMessage(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    Receiver& r = TheReceiver();
    std::vector<uint8_t> message(data + 3, data + size);
    if (data[0] & 1) {
        PointInside(message.data(), message.size(), offsetof(DPMSG_CREATEPLAYERORGROUP, dpnName.lpszShortNameA),
                    data[1]);
        PointInside(message.data(), message.size(), offsetof(DPMSG_CREATEPLAYERORGROUP, dpnName.lpszLongNameA),
                    data[2]);
        r.wrapper.OnSystemMessage(message.data(), uint32_t(message.size()), 0, 0x101);
    } else {
        r.wrapper.OnUserMessage(message.data(), uint32_t(message.size()), 0x102, 0x101);
    }
    size_t accepted = 0;
    NetEvent e;
    while (r.queue.Pop(&e)) {
        // A user message's payload lies between its hash and its four trailing bytes.
        if (!(data[0] & 1) && e.data.size() + 8 != message.size()) abort();
        // Names are read only where they end inside the message.
        if (e.shortName.size() >= message.size() || e.longName.size() >= message.size()) abort();
        ++accepted;
    }
    return accepted;
}

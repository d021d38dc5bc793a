// Inbound network events in arrival order, filled by the receive threads and emptied by the main
// thread.
#pragma once

#include <deque>

#include "net/NetEvent.h"
#include "platform/win32.h"

class NetEventQueue {
public:
    NetEventQueue();
    ~NetEventQueue();
    NetEventQueue(const NetEventQueue&) = delete;
    NetEventQueue& operator=(const NetEventQueue&) = delete;

    // What a queue holds at the most: events, and bytes of their data.
    static constexpr size_t kCapacity = 1024;
    static constexpr size_t kCapacityBytes = 4u << 20;

    // Keeps a copy of the event; false, keeping nothing, when the queue is full.
    bool Push(const NetEvent* event);
    // The oldest event, removed; false when there is none.
    bool Pop(NetEvent* event);
    size_t Size() const;

private:
    std::deque<NetEvent> m_Events;
    size_t m_Bytes = 0;
    mutable CRITICAL_SECTION m_Lock;
};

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

    // Keeps a copy of the event.
    void Push(const NetEvent* event);
    // The oldest event, removed; false when there is none.
    bool Pop(NetEvent* event);
    size_t Size() const;

private:
    std::deque<NetEvent> m_Events;
    mutable CRITICAL_SECTION m_Lock;
};

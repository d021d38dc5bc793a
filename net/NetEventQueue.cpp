/*
 * A bounded first-in, first-out queue: Push copies an event to the back, Pop moves the oldest out,
 * and m_Bytes follows the payload bytes held, all under one lock.
 */
#include "net/NetEventQueue.h"

NetEventQueue::NetEventQueue() { InitializeCriticalSection(&m_Lock); }

NetEventQueue::~NetEventQueue() { DeleteCriticalSection(&m_Lock); }

bool NetEventQueue::Push(const NetEvent* event) {
    if (!event) return false;
    EnterCriticalSection(&m_Lock);
    // An empty queue takes any event, so that one larger than the whole queue is not held back.
    bool room = m_Events.empty() || (m_Events.size() < kCapacity && m_Bytes + event->data.size() <= kCapacityBytes);
    if (room) {
        m_Events.push_back(*event);
        m_Bytes += event->data.size();
    }
    LeaveCriticalSection(&m_Lock);
    return room;
}

bool NetEventQueue::Pop(NetEvent* event) {
    EnterCriticalSection(&m_Lock);
    bool any = !m_Events.empty();
    if (any) {
        // Subtracted before the move below, after which the front event's vector no longer tells
        // its size.
        m_Bytes -= m_Events.front().data.size();
        // With a null target the oldest event is simply discarded.
        if (event) *event = std::move(m_Events.front());
        m_Events.pop_front();
    }
    LeaveCriticalSection(&m_Lock);
    return any;
}

size_t NetEventQueue::Size() const {
    EnterCriticalSection(&m_Lock);
    size_t n = m_Events.size();
    LeaveCriticalSection(&m_Lock);
    return n;
}

/*
 * Keeps two maps under one lock, both keyed by MessageNameHash: the names seen so far and the
 * handler lists. A hash counts as registered while it has a list, so Unregister drops only the
 * list and Lookup tests that map first.
 */
#include "net/MessageHandlerRegistry.h"

#include "net/MessageNameHash.h"

MessageHandlerRegistry::MessageHandlerRegistry() { InitializeCriticalSection(&m_Lock); }

MessageHandlerRegistry::~MessageHandlerRegistry() { DeleteCriticalSection(&m_Lock); }

HRESULT MessageHandlerRegistry::Register(const char* name) {
    if (!name) return E_FAIL;
    uint32_t hash = MessageNameHash(name);
    EnterCriticalSection(&m_Lock);
    m_Names[hash] = name;
    // emplace leaves an existing entry alone, so a repeated registration reports false here and
    // keeps its list.
    bool added = m_Handlers.emplace(hash, nullptr).second;
    if (added) m_Handlers[hash] = std::make_unique<std::vector<std::unique_ptr<HandlerEntry>>>();
    LeaveCriticalSection(&m_Lock);
    return added ? S_OK : E_FAIL;
}

HRESULT MessageHandlerRegistry::Unregister(const char* name) {
    if (!name) return E_FAIL;
    EnterCriticalSection(&m_Lock);
    bool found = m_Handlers.erase(MessageNameHash(name)) > 0;
    LeaveCriticalSection(&m_Lock);
    return found ? S_OK : E_FAIL;
}

bool MessageHandlerRegistry::Lookup(uint32_t hash, std::string* name) const {
    EnterCriticalSection(&m_Lock);
    bool found = m_Handlers.count(hash) > 0;
    if (found && name) {
        auto it = m_Names.find(hash);
        *name = it != m_Names.end() ? it->second : std::string();
    }
    LeaveCriticalSection(&m_Lock);
    return found;
}

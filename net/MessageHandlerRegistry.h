// The message names a wrapper knows, by their wire hash.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32.h"

class MessageHandlerRegistry {
public:
    // What a handler entry would carry; nothing adds one yet, so every list stays empty.
    struct HandlerEntry {};

    MessageHandlerRegistry();
    ~MessageHandlerRegistry();
    MessageHandlerRegistry(const MessageHandlerRegistry&) = delete;
    MessageHandlerRegistry& operator=(const MessageHandlerRegistry&) = delete;

    // S_OK when the hash was new, E_FAIL when it was already registered. The name is stored
    // either way: a later name with the same hash replaces the earlier one.
    HRESULT Register(const char* name);
    // S_OK when the hash had a handler list, E_FAIL otherwise; the name stays known.
    HRESULT Unregister(const char* name);
    // Whether the hash is registered now, and its name.
    bool Lookup(uint32_t hash, std::string* name) const;

private:
    std::map<uint32_t, std::string> m_Names;
    std::map<uint32_t, std::unique_ptr<std::vector<std::unique_ptr<HandlerEntry>>>> m_Handlers;
    mutable CRITICAL_SECTION m_Lock;
};

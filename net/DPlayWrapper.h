// One DirectPlay interface and one lobby interface for one local player: the TCP/IP connection,
// a hosted or joined session, named messages sent guaranteed, and a receive thread that hands
// every inbound message to OnSystemMessage or OnUserMessage.
#pragma once

#include <atomic>
#include <cstdint>

#include "net/MessageHandlerRegistry.h"
#include "platform/dplay.h"

class NetEventQueue;
struct NetEvent;

class DPlayWrapper {
public:
    DPlayWrapper();
    virtual ~DPlayWrapper();
    DPlayWrapper(const DPlayWrapper&) = delete;
    DPlayWrapper& operator=(const DPlayWrapper&) = delete;

    // On the receive thread. System messages come from DPID_SYSMSG (0) and begin with their dwType;
    // user messages begin with the name hash. Both post to the event queue, when one is set, what
    // they decode of a registered message. A subclass that overrides them closes the session in its
    // own destructor, so that the thread never calls into a half-destroyed object.
    virtual void OnSystemMessage(const void* data, uint32_t size, DPID from, DPID to);
    virtual void OnUserMessage(const void* data, uint32_t size, DPID from, DPID to);
    // Creates the DirectPlay and lobby objects and the two events; called before anything else.
    virtual HRESULT Setup();

    HRESULT RegisterMessage(const char* name);
    HRESULT UnregisterMessage(const char* name);
    // The caller frees *address with free().
    HRESULT BuildTcpIpAddress(const char* host, uint16_t port, const GUID* serviceProvider, void** address,
                              uint32_t* size);
    HRESULT Connect(const GUID* serviceProvider, const char* host, uint16_t port);
    HRESULT JoinSession(const GUID* sessionInstance, const char* playerName);
    HRESULT CreateSession(const GUID* application, const char* sessionName, const char* playerName,
                          uint32_t maxPlayers);
    HRESULT Close(bool destroyOwnPlayer);
    HRESULT CloseSession();
    HRESULT DestroyPlayer(DPID id);
    DPID GetOwnPlayerId() const { return m_OwnPlayerId; }
    HRESULT Send(const char* name, DPID to, const void* data, uint32_t size);
    HRESULT StartReceiveThread();

    // A create-player system message as an event (its names kept only where they lie inside it,
    // null ones empty); false when it is too short.
    static bool DecodeCreatePlayer(const void* data, uint32_t size, NetEvent* out);

    IDirectPlay4A* GetDirectPlay() const { return m_pDirectPlay; }
    // Where the handlers post; the queue must outlive the session.
    void SetEventQueue(NetEventQueue* queue) { m_pEvents = queue; }

private:
    static DWORD WINAPI ReceiveThreadProc(LPVOID wrapper);
    DWORD ReceiveLoop();
    void StopReceiveThread();
    HRESULT CreateOwnPlayer(const char* playerName);
    HRESULT CloseWith(bool destroyOwnPlayer);
    void PushWaiting(const NetEvent* event);
    void Post(const char* name, DPID from, const uint8_t* data, size_t size, DPID player);

    HANDLE m_hReceiveThread = nullptr;
    HANDLE m_hReceiveEvent = nullptr;
    HANDLE m_hQuitEvent = nullptr;
    MessageHandlerRegistry m_Registry;
    IDirectPlay4A* m_pDirectPlay = nullptr;
    IDirectPlayLobby3A* m_pLobby = nullptr;
    std::atomic<DPID> m_OwnPlayerId{0};  // read by the receive thread
    NetEventQueue* m_pEvents = nullptr;
};

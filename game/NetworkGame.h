// What the game does with a two-player network session: hosting, joining, leaving and accepting
// for the network screens, the packet of name, nation and fleet handed over before the battle,
// the game's message names, and the main-thread reader of the events the receive threads post.
//
// Every message is taken only from the other player of the session (its id learnt from the
// session's create-player message on the host, from the player list on the guest), with the exact
// payload its name carries; anything else is dropped. Nothing is sent to player 0, which would
// reach every player.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/wintypes.h"

class CBrinewar;
class NetworkSession;
struct NetEvent;

class NetworkGame {
public:
    // Names of other machines are cut to this before they are shown.
    static constexpr size_t kMaxRemoteName = 30;
    // A player's name is read up to this many bytes (they travel with a one-byte length).
    static constexpr size_t kMaxPlayerName = 255;

    explicit NetworkGame(CBrinewar& game);
    // Closes the session, whose receive threads post into the game's event queue.
    ~NetworkGame();
    NetworkGame(const NetworkGame&) = delete;
    NetworkGame& operator=(const NetworkGame&) = delete;

    // These do nothing unless the game is in network mode; then the game mode is their result.
    HRESULT HostSession(const char* sessionName, const char* playerName);
    HRESULT CloseHostedSession();
    void DropJoinedPlayer();
    HRESULT SendAcceptedByServer();
    void RefreshSessionList();
    // The row of the session list last refreshed; a row not in it fails.
    HRESULT JoinSelectedSession(int index);
    HRESULT LeaveSession(bool destroyOwnPlayer);
    // Closes the session this side hosts, or leaves the one it joined.
    void LeaveNetworkGame();

    // The player's name, nation and first ten ships to the other player; refused for a fleet that
    // could not have been placed.
    HRESULT SendBeforeGameInfo();
    std::vector<uint8_t> BuildBeforeGameInfo() const;
    // The other player's name, nation and fleet into the game; false, changing nothing, for a
    // packet that is not exactly a placeable fleet.
    bool ReceiveBeforeGameInfo(const uint8_t* packet, size_t size);
    void ShowServerList();

    void RegisterNetMessages();
    void UnregisterNetMessages();
    HRESULT RegisterNetMessage(const char* name);
    HRESULT UnregisterNetMessage(const char* name);

    // Event type 0..9 (the message names in their order, the create-player message last) posted
    // with its data, as from the other player; types 1, 2, 4 and 5 only while a battle exists.
    // Type 9's data is a create-player block; its short name is copied from where it points.
    int QueueNetEvent(int type, const void* data, uint32_t size);
    void SetRemoteAimedCell(int x, int y);

    // Handles every event waiting, in order; the indices (into the message names) of those taken.
    std::vector<int> ReadNetEvents();

    // The session, created and set up on first use; null when it cannot be set up.
    NetworkSession* Session();

private:
    bool IsNetworkMode() const;
    bool Handle(int message, const NetEvent& e);
    void OnPlayerCreated(const NetEvent& e);
    void OnPlayerDestroyed(const NetEvent& e);
    void OnSessionLost();
    void OnAcceptedByServer();
    static bool OnScreen(int dialogId);
    void ShowJoinedPlayer(const std::string& name);
    // The other player's id: on the host the guest that joined, on the guest the host.
    uint32_t PeerId();

    CBrinewar& m_Game;
    std::unique_ptr<NetworkSession> m_pSession;
    bool m_bAccepted = false;  // the host's acceptance of this join has been acted on
};

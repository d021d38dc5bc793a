// The DirectPlay 4 and lobby calls the network session makes, over POSIX sockets.
//
// Conventions of this layer:
// - Only the TCP/IP service provider exists. Addresses are our own compound form: a u32 total size,
//   then per element a 16-byte GUID, a u32 size and the data. An address without a host enumerates at the configured
//   enumeration host (DirectPlaySetEnumerationHost, default the broadcast address); port 0 means
//   the configured ports (DirectPlaySetPorts).
// - Enumeration is one UDP request and the replies that come back within the time-out. A host
//   answers only requests for its application GUID, and a join goes to the address the reply came
//   from, never to an address carried inside the reply.
// - A session is TCP between each guest and the host. Frames are a u32 length (capped), a u8 type
//   and a body; every length and count from a peer is checked before it is used, and a peer that
//   sends anything malformed is dropped. The host assigns every player id; the sender of a message
//   is taken from the connection it came on, so no peer can forge a system message (from == 0).
// - Receive hands out messages for the local players in arrival order; the event given to
//   CreatePlayer is set whenever a message is queued for that player. System messages begin with
//   their dwType; name pointers inside them point into the caller's buffer. GetMessageCount of
//   player 0 counts the messages of every local player.
#pragma once

#include "platform/win32.h"
#include "platform/wintypes.h"

typedef DWORD DPID;
typedef DPID* LPDPID;

// ---- Results ----

#define DP_OK S_OK
#define DPERR_GENERIC E_FAIL
#define DPERR_INVALIDPARAMS E_INVALIDARG
#define DPERR_OUTOFMEMORY E_OUTOFMEMORY
#define DPERR_UNSUPPORTED E_NOTIMPL
#define DPERR_ALREADYINITIALIZED MAKE_HRESULT(1, 0x877, 5)
#define DPERR_ACCESSDENIED MAKE_HRESULT(1, 0x877, 10)
#define DPERR_BUFFERTOOSMALL MAKE_HRESULT(1, 0x877, 30)
#define DPERR_CANTCREATEPLAYER MAKE_HRESULT(1, 0x877, 70)
#define DPERR_INVALIDPLAYER MAKE_HRESULT(1, 0x877, 150)
#define DPERR_NOCONNECTION MAKE_HRESULT(1, 0x877, 170)
#define DPERR_NOMESSAGES MAKE_HRESULT(1, 0x877, 190)
#define DPERR_NOSESSIONS MAKE_HRESULT(1, 0x877, 200)
#define DPERR_TIMEOUT MAKE_HRESULT(1, 0x877, 230)
#define DPERR_UNINITIALIZED MAKE_HRESULT(1, 0x877, 240)
#define DPERR_CONNECTIONLOST MAKE_HRESULT(1, 0x877, 500)
#define DPERR_CANNOTCREATESERVER MAKE_HRESULT(1, 0x877, 540)

// ---- Ids, flags ----

#define DPID_SYSMSG 0u
#define DPID_ALLPLAYERS 0u
#define DPID_SERVERPLAYER 1u
#define DPID_UNKNOWN 0xFFFFFFFFu

#define DPSEND_GUARANTEED 0x00000001u
#define DPOPEN_JOIN 0x00000001u
#define DPOPEN_CREATE 0x00000002u
#define DPSESSION_NEWPLAYERSDISABLED 0x00000001u
#define DPSESSION_JOINDISABLED 0x00000020u
#define DPSESSION_KEEPALIVE 0x00000040u
#define DPENUMSESSIONS_AVAILABLE 0x00000001u
#define DPENUMSESSIONS_ALL 0x00000002u
#define DPENUMSESSIONS_RETURNSTATUS 0x00000080u
#define DPESC_TIMEDOUT 0x00000001u
#define DPPLAYERTYPE_PLAYER 0x00000001u

// System message types (the dwType of a message from DPID_SYSMSG).
#define DPSYS_CREATEPLAYERORGROUP 0x0003u
#define DPSYS_DESTROYPLAYERORGROUP 0x0005u
#define DPSYS_DELETEPLAYERFROMGROUP 0x0021u
#define DPSYS_SESSIONLOST 0x0031u

// ---- GUIDs ----

inline constexpr GUID DPSPGUID_TCPIP = {0x36E95EE0, 0x8577, 0x11CF, {0x96, 0x0C, 0x00, 0x80, 0xC7, 0x53, 0x4E, 0x82}};
inline constexpr GUID DPAID_ServiceProvider = {0x07D916C0, 0xE0AF, 0x11CF, {0x9C, 0x4E, 0x00, 0xA0, 0xC9, 0x05, 0x42, 0x5E}};
inline constexpr GUID DPAID_INet = {0xC4A54DA0, 0xE0AF, 0x11CF, {0x9C, 0x4E, 0x00, 0xA0, 0xC9, 0x05, 0x42, 0x5E}};
inline constexpr GUID DPAID_INetPort = {0xE4524541, 0x8EA5, 0x11D1, {0x8A, 0x96, 0x00, 0x60, 0x97, 0xB0, 0x14, 0x11}};

// ---- Structures ----

typedef struct DPNAME {
    DWORD dwSize;
    DWORD dwFlags;
    LPSTR lpszShortNameA;
    LPSTR lpszLongNameA;
} DPNAME, *LPDPNAME;
typedef const DPNAME* LPCDPNAME;

typedef struct DPSESSIONDESC2 {
    DWORD dwSize;
    DWORD dwFlags;
    GUID guidInstance;
    GUID guidApplication;
    DWORD dwMaxPlayers;
    DWORD dwCurrentPlayers;
    LPSTR lpszSessionNameA;
    LPSTR lpszPasswordA;
    DWORD dwReserved1;
    DWORD dwReserved2;
    DWORD dwUser1;
    DWORD dwUser2;
    DWORD dwUser3;
    DWORD dwUser4;
} DPSESSIONDESC2, *LPDPSESSIONDESC2;
typedef const DPSESSIONDESC2* LPCDPSESSIONDESC2;

typedef struct DPCOMPOUNDADDRESSELEMENT {
    GUID guidDataType;
    DWORD dwDataSize;
    LPVOID lpData;
} DPCOMPOUNDADDRESSELEMENT, *LPDPCOMPOUNDADDRESSELEMENT;
typedef const DPCOMPOUNDADDRESSELEMENT* LPCDPCOMPOUNDADDRESSELEMENT;

typedef struct DPMSG_GENERIC {
    DWORD dwType;
} DPMSG_GENERIC;

// Another player joined. The names point behind the structure, into the same buffer.
typedef struct DPMSG_CREATEPLAYERORGROUP {
    DWORD dwType;
    DWORD dwPlayerType;
    DPID dpId;
    DWORD dwCurrentPlayers;
    LPVOID lpData;
    DWORD dwDataSize;
    DPNAME dpnName;
    DPID dpIdParent;
    DWORD dwFlags;
} DPMSG_CREATEPLAYERORGROUP;

typedef struct DPMSG_DESTROYPLAYERORGROUP {
    DWORD dwType;
    DWORD dwPlayerType;
    DPID dpId;
} DPMSG_DESTROYPLAYERORGROUP;

// The host went away: the session is over for this object.
typedef struct DPMSG_SESSIONLOST {
    DWORD dwType;
} DPMSG_SESSIONLOST;

// ---- Callbacks ----

typedef BOOL(CALLBACK* LPDPENUMCONNECTIONSCALLBACK)(LPCGUID serviceProvider, LPVOID connection,
                                                   DWORD connectionSize, LPCDPNAME name, DWORD flags,
                                                   LPVOID context);
typedef BOOL(CALLBACK* LPDPENUMSESSIONSCALLBACK2)(LPCDPSESSIONDESC2 session, LPDWORD timeOut, DWORD flags,
                                                 LPVOID context);
typedef BOOL(CALLBACK* LPDPENUMPLAYERSCALLBACK2)(DPID id, DWORD playerType, LPCDPNAME name, DWORD flags,
                                                LPVOID context);

// ---- Interfaces ----

struct IDirectPlay4A : IUnknown {
    virtual HRESULT Close() = 0;
    virtual HRESULT CreatePlayer(LPDPID id, LPDPNAME name, HANDLE event, LPVOID data, DWORD dataSize,
                                 DWORD flags) = 0;
    virtual HRESULT DestroyPlayer(DPID id) = 0;
    virtual HRESULT EnumConnections(LPCGUID application, LPDPENUMCONNECTIONSCALLBACK callback, LPVOID context,
                                    DWORD flags) = 0;
    virtual HRESULT EnumPlayers(LPGUID session, LPDPENUMPLAYERSCALLBACK2 callback, LPVOID context,
                                DWORD flags) = 0;
    virtual HRESULT EnumSessions(LPDPSESSIONDESC2 filter, DWORD timeOut, LPDPENUMSESSIONSCALLBACK2 callback,
                                 LPVOID context, DWORD flags) = 0;
    virtual HRESULT GetMessageCount(DPID id, LPDWORD count) = 0;
    virtual HRESULT InitializeConnection(LPVOID address, DWORD flags) = 0;
    virtual HRESULT Open(LPDPSESSIONDESC2 session, DWORD flags) = 0;
    virtual HRESULT Receive(LPDPID from, LPDPID to, DWORD flags, LPVOID data, LPDWORD size) = 0;
    virtual HRESULT Send(DPID from, DPID to, DWORD flags, LPVOID data, DWORD size) = 0;
};
typedef IDirectPlay4A* LPDIRECTPLAY4A;

struct IDirectPlayLobby3A : IUnknown {
    // The address of a service provider with one more element.
    virtual HRESULT CreateAddress(REFGUID serviceProvider, REFGUID dataType, LPCVOID data, DWORD dataSize,
                                  LPVOID address, LPDWORD addressSize) = 0;
    // With no buffer, or one too small: DPERR_BUFFERTOOSMALL and the size needed.
    virtual HRESULT CreateCompoundAddress(LPCDPCOMPOUNDADDRESSELEMENT elements, DWORD count, LPVOID address,
                                          LPDWORD addressSize) = 0;
};
typedef IDirectPlayLobby3A* LPDIRECTPLAYLOBBY3A;

HRESULT DirectPlayCreate(LPDIRECTPLAY4A* directPlay);
HRESULT DirectPlayLobbyCreateA(LPDIRECTPLAYLOBBY3A* lobby);

// Process-wide settings. The enumeration port is the UDP port hosts answer on; the session port is
// the TCP port a host listens on (0: any free port). Defaults: 23450, 0 and "255.255.255.255".
void DirectPlaySetPorts(WORD enumerationPort, WORD sessionPort);
void DirectPlaySetEnumerationHost(const char* host);
// How long a host keeps a connection that has not asked to join, and then one that has joined but
// has not created a player (default 5000 ms each). The second is counted from the join: a player
// destroyed later does not give the connection the time again.
void DirectPlaySetJoinTimeout(DWORD milliseconds);
// The local IPv4 address a host listens and answers enumeration on, in dotted form; the default
// "0.0.0.0" is every interface. DPERR_INVALIDPARAMS, keeping the old one, for anything else.
HRESULT DirectPlaySetBindAddress(const char* address);
// Both sides of a session say they are alive after this long without sending (default 1000 ms).
// A guest drops a host it has heard no whole frame from for the second time (default 4000 ms),
// whatever flags the host sent, and loses the session; a host does so with a silent guest in a
// session created with DPSESSION_KEEPALIVE, and its players then see the guest's player destroyed.
void DirectPlaySetKeepAlive(DWORD intervalMs, DWORD deadAfterMs);

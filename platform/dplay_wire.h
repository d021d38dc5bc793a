// Little-endian encoding of what the DirectPlay stand-in sends: frames on a session's TCP
// connections and datagrams of the session enumeration. The reader never reads past its bytes;
// a failed read leaves it failed, so a decoder checks ok() once at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace dplay {

// A frame is a u32 body length, a u8 type and the body. Longer bodies drop the connection before
// anything is allocated for them.
constexpr uint32_t kMaxFrameBody = 64 * 1024 + 64;
constexpr size_t kFrameHeader = 5;
// Names travel with a u8 length; session names are cut to this many bytes.
constexpr size_t kMaxSessionName = 64;
// Sessions one enumeration lists at the most.
constexpr size_t kMaxListedSessions = 32;

enum FrameType : uint8_t {
    FRAME_JOIN = 1,          // guest -> host: session instance
    FRAME_JOIN_OK = 2,       // host -> guest: session description
    FRAME_JOIN_REFUSED = 3,  // host -> guest
    FRAME_CREATE_PLAYER = 4, // guest -> host: request id, names; host -> guests: id, names
    FRAME_PLAYER_ID = 5,     // host -> guest: request id, the id assigned (0 refused)
    FRAME_DESTROY_PLAYER = 6,
    FRAME_DATA = 7,          // from, to, payload
    FRAME_KEEPALIVE = 8,     // either way, empty: the link is alive
};

constexpr uint32_t kEnumRequestMagic = 0x31455742;  // "BWE1"
constexpr uint32_t kEnumReplyMagic = 0x31535742;    // "BWS1"

class WireWriter {
public:
    void U8(uint8_t v) { m_Bytes.push_back(v); }
    void U16(uint16_t v);
    void U32(uint32_t v);
    void Guid(const GUID& g);
    void Bytes(const void* data, size_t size);
    // A u8 length and at most 255 bytes of the string (a null string is empty).
    void Name(const char* s);
    std::vector<uint8_t>& Data() { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};

class WireReader {
public:
    WireReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    GUID Guid();
    std::string Name();
    // The bytes left; the reader is then at its end.
    std::vector<uint8_t> Rest();
    bool ok() const { return m_Ok; }
    bool AtEnd() const { return m_Ok && m_Pos == m_Size; }

private:
    bool Take(void* out, size_t n);
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Pos = 0;
    bool m_Ok = true;
};

// A frame ready to send.
std::vector<uint8_t> MakeFrame(FrameType type, const std::vector<uint8_t>& body);

// Where the first frame of a receive buffer stands.
enum class FrameCut { Incomplete, Complete, Malformed };
FrameCut CutFrame(const uint8_t* data, size_t size, uint8_t* type, size_t* bodySize);

// The bodies of the frames and the enumeration datagrams. Each Decode takes the whole body and
// fails unless it is exactly one well-formed message; Encode writes what Decode reads.
struct PlayerNames {
    DWORD flags = 0;
    std::string shortName;
    bool hasLongName = false;
    std::string longName;
};
struct PlayerFrame {
    DWORD request = 0;  // guest -> host: the guest's request number; host -> guests: 0
    DWORD id = 0;       // host -> guests: the id; guest -> host: 0
    PlayerNames names;
};
struct PlayerIdFrame {
    DWORD request = 0;
    DWORD id = 0;  // 0: refused
};
struct DataFrame {
    DWORD from = 0;
    DWORD to = 0;
    std::vector<uint8_t> payload;
};
struct SessionFrame {
    GUID instance{};
    GUID application{};
    DWORD flags = 0;
    DWORD maxPlayers = 0;
    std::string name;
};
struct EnumRequest {
    GUID application{};
    uint32_t nonce = 0;
};
struct EnumReply {
    uint32_t nonce = 0;
    GUID instance{};
    GUID application{};
    DWORD flags = 0;
    DWORD maxPlayers = 0;
    DWORD currentPlayers = 0;
    WORD tcpPort = 0;
    std::string name;
    DWORD user[4] = {0, 0, 0, 0};
};

std::vector<uint8_t> EncodeGuid(const GUID& g);
bool DecodeGuid(const std::vector<uint8_t>& body, GUID* out);
std::vector<uint8_t> EncodeId(DWORD id);
bool DecodeId(const std::vector<uint8_t>& body, DWORD* out);
std::vector<uint8_t> EncodePlayer(const PlayerFrame& f);
bool DecodePlayer(const std::vector<uint8_t>& body, PlayerFrame* out);
std::vector<uint8_t> EncodePlayerId(const PlayerIdFrame& f);
bool DecodePlayerId(const std::vector<uint8_t>& body, PlayerIdFrame* out);
std::vector<uint8_t> EncodeData(const DataFrame& f);
bool DecodeData(const std::vector<uint8_t>& body, DataFrame* out);
std::vector<uint8_t> EncodeSession(const SessionFrame& f);
bool DecodeSession(const std::vector<uint8_t>& body, SessionFrame* out);
// Datagrams carry their magic in front.
std::vector<uint8_t> EncodeEnumRequest(const EnumRequest& r);
bool DecodeEnumRequest(const uint8_t* data, size_t size, EnumRequest* out);
std::vector<uint8_t> EncodeEnumReply(const EnumReply& r);
// Refuses a name longer than kMaxSessionName and a reply without a TCP port.
bool DecodeEnumReply(const uint8_t* data, size_t size, EnumReply* out);

}  // namespace dplay

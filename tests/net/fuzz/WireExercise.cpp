/*
 * Feeds one input to the wire decoders in two ways: whole, as an enumeration request and as a
 * reply, then as a run of frames cut from the front, each body decoded by its type. What a decoder
 * accepts is encoded again, and a mismatch aborts the process. The result counts accepted
 * datagrams and bodies; rejected bytes add nothing.
 */
#include <cstdlib>
#include <vector>

#include "NetExercise.h"
#include "platform/dplay_wire.h"

namespace {

using namespace dplay;

// Written again, the accepted value reads back as itself.
template <typename T>
bool RoundTrips(const std::vector<uint8_t>& body, std::vector<uint8_t> (*encode)(const T&),
                bool (*decode)(const std::vector<uint8_t>&, T*)) {
    T value;
    if (!decode(body, &value)) return false;
    std::vector<uint8_t> again = encode(value);
    T back;
    // T needs no equality operator, since two values count as equal when they encode to the same
    // bytes. The comparison is with again, not with body, so a body may be accepted in another
    // form than the encoder writes.
    if (!decode(again, &back) || encode(back) != again) abort();
    return true;
}

// Gives EncodeId the const reference parameter that the encode pointer of RoundTrips needs.
std::vector<uint8_t> EncodeIdValue(const DWORD& id) { return EncodeId(id); }

bool Body(uint8_t type, const std::vector<uint8_t>& body) {
    switch (type) {
    case FRAME_JOIN:
        return RoundTrips<GUID>(body, &EncodeGuid, &DecodeGuid);
    case FRAME_JOIN_OK:
        return RoundTrips<SessionFrame>(body, &EncodeSession, &DecodeSession);
    case FRAME_CREATE_PLAYER:
        return RoundTrips<PlayerFrame>(body, &EncodePlayer, &DecodePlayer);
    case FRAME_PLAYER_ID:
        return RoundTrips<PlayerIdFrame>(body, &EncodePlayerId, &DecodePlayerId);
    case FRAME_DESTROY_PLAYER:
        return RoundTrips<DWORD>(body, &EncodeIdValue, &DecodeId);
    case FRAME_DATA:
        return RoundTrips<DataFrame>(body, &EncodeData, &DecodeData);
    default:
        // These two types carry no payload, so they count only with an empty body.
        return body.empty() && (type == FRAME_JOIN_REFUSED || type == FRAME_KEEPALIVE);
    }
}

size_t Datagram(const uint8_t* data, size_t size) {
    size_t accepted = 0;
    EnumRequest q;
    if (DecodeEnumRequest(data, size, &q)) {
        std::vector<uint8_t> again = EncodeEnumRequest(q);
        // Stricter than the reply below: a request must encode to exactly the input bytes.
        if (again != std::vector<uint8_t>(data, data + size)) abort();
        ++accepted;
    }
    EnumReply a;
    if (DecodeEnumReply(data, size, &a)) {
        std::vector<uint8_t> again = EncodeEnumReply(a);
        EnumReply back;
        if (!DecodeEnumReply(again.data(), again.size(), &back) || EncodeEnumReply(back) != again) abort();
        ++accepted;
    }
    return accepted;
}

}  // namespace

size_t ExerciseWire(const uint8_t* data, size_t size) {
    size_t accepted = Datagram(data, size);
    size_t used = 0;
    for (;;) {
        uint8_t type = 0;
        size_t length = 0;
        if (CutFrame(data + used, size - used, &type, &length) != FrameCut::Complete) break;
        // Checked before body is formed, so the copy below stays inside the input.
        if (length > kMaxFrameBody || size - used - kFrameHeader < length) abort();
        const uint8_t* body = data + used + kFrameHeader;
        used += kFrameHeader + length;
        // A rejected body does not end the loop; used has already moved past it.
        if (Body(type, std::vector<uint8_t>(body, body + length))) ++accepted;
    }
    return accepted;
}

// How many enumeration replies a host may send: a token bucket per asking address and one for all.
// No address can be sent more than a trickle, so the host cannot be used to flood it, while a
// genuine request still finds a reply when many other addresses ask at the same time.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/wintypes.h"

namespace dplay {

class ReplyBudget {
public:
    // Replies a second, and as many at once, for one address and for all together.
    static constexpr double kPerSender = 5;
    static constexpr double kInAll = 2000;
    // Addresses are spread over this many buckets; two that share one share its replies.
    static constexpr size_t kSenderBuckets = 4096;

    ReplyBudget();
    // True, spending a reply, when one may go to this address (network byte order) at this time.
    bool Take(uint32_t sender, DWORD now);

private:
    struct Bucket {
        double tokens = 0;
        DWORD last = 0;
        bool used = false;
    };
    static void Refill(Bucket& b, double rate, DWORD now);

    std::vector<Bucket> m_Senders;
    Bucket m_All;
    uint32_t m_Salt;  // so that no one can pick the bucket an address falls into
};

}  // namespace dplay

/*
 * Buckets refill lazily from elapsed milliseconds, and a reply spends a token from both the
 * sender's bucket and the common one, or from neither.
 */
#include "platform/dplay_reply_budget.h"

#include <algorithm>
#include <random>

namespace dplay {

ReplyBudget::ReplyBudget() : m_Senders(kSenderBuckets), m_Salt(std::random_device{}()) {}

void ReplyBudget::Refill(Bucket& b, double rate, DWORD now) {
    if (!b.used) {
        b = {rate, now, true};
        return;
    }
    // At 5 a second, 200 ms earn one token; the unsigned difference stays right across a tick
    // wrap.
    b.tokens = std::min(rate, b.tokens + double(now - b.last) * rate / 1000.0);
    b.last = now;
}

bool ReplyBudget::Take(uint32_t sender, DWORD now) {
    static_assert(ReplyBudget::kSenderBuckets == 1u << 12, "the hash's top 12 bits pick the bucket");
    Bucket& mine = m_Senders[uint32_t((sender ^ m_Salt) * 2654435761u) >> 20];
    Refill(mine, kPerSender, now);
    if (mine.tokens < 1) return false;
    Refill(m_All, kInAll, now);
    // The sender's token is not spent when the common bucket is empty.
    if (m_All.tokens < 1) return false;
    mine.tokens -= 1;
    m_All.tokens -= 1;
    return true;
}

}  // namespace dplay

#include "standins/gameserver/RequestRate.h"

#include <algorithm>

CRequestRate::Verdict CRequestRate::Take(uint64_t nNowMs)
{
    const uint64_t nFull = uint64_t{m_nBurst} * 1000;
    if (m_nMilliTokens == UINT64_MAX)
        m_nMilliTokens = nFull;
    else if (nNowMs > m_nLastMs)
        m_nMilliTokens = std::min(nFull, m_nMilliTokens + (nNowMs - m_nLastMs) * m_nPerSecond);
    m_nLastMs = std::max(m_nLastMs, nNowMs);
    if (m_nMilliTokens >= nFull)
        m_bRefusing = false; // the bucket filled again: a new run of refusals is news
    if (m_nMilliTokens >= 1000) {
        m_nMilliTokens -= 1000;
        return RR_TAKEN;
    }
    const bool bFirst = !m_bRefusing;
    m_bRefusing = true;
    return bFirst ? RR_FIRST_REFUSED : RR_REFUSED;
}

#pragma once
// How often one connection may ask for a thing: a burst at once, then a steady rate (a bucket
// of nBurst tokens that refills by nPerSecond). A refusal says whether it is the first since
// the bucket was last full, so a flood is logged once.

#include <cstdint>

class CRequestRate {
public:
    enum Verdict { RR_TAKEN, RR_FIRST_REFUSED, RR_REFUSED };

    CRequestRate(uint32_t nBurst, uint32_t nPerSecond) : m_nBurst(nBurst), m_nPerSecond(nPerSecond) {}

    Verdict Take(uint64_t nNowMs);

private:
    uint32_t m_nBurst;
    uint32_t m_nPerSecond;
    uint64_t m_nMilliTokens = UINT64_MAX; // full at the first ask; 1000 per token
    uint64_t m_nLastMs = 0;
    bool m_bRefusing = false;
};

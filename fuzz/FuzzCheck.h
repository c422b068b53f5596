#pragma once
// A broken invariant ends the run, so libFuzzer keeps the input that broke it.

#include <cstdlib>

inline void Check(bool ok)
{
    if (!ok)
        std::abort();
}

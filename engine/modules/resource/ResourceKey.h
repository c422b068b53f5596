#pragma once

#include "platform/win/Types.h"

// The 12-byte id of a resource: three hashes of its GBK name (file title plus category),
// ordered word by word as unsigned numbers.
struct ResourceKey {
    DWORD dwHash[3];

    bool IsZero() const { return dwHash[0] == 0 && dwHash[1] == 0 && dwHash[2] == 0; }
    bool operator==(const ResourceKey& other) const = default;
};
static_assert(sizeof(ResourceKey) == 12);

// Sedgewick's RS hash over the bytes taken as signed, masked to 31 bits.
DWORD ResourceHashRS(const char* text);
// Sobel's JS hash over the bytes taken as signed, masked to 31 bits.
DWORD ResourceHashJS(const char* text);
// h * 31 + c over the bytes taken as unsigned, not masked.
DWORD ResourceHash31(const char* text);

void MakeResourceKey(ResourceKey* key, const char* name);
ResourceKey MakeResourceKey(const char* name);
DWORD ResourceKeyFirstHash(const char* name);
bool ResourceKeyLess(const ResourceKey& a, const ResourceKey& b);

// The order of every map keyed by resource.
struct ResourceKeyOrder {
    bool operator()(const ResourceKey& a, const ResourceKey& b) const { return ResourceKeyLess(a, b); }
};

#include "engine/modules/resource/ResourceKey.h"

namespace {

DWORD SignedByte(char c) { return static_cast<DWORD>(static_cast<int32_t>(static_cast<signed char>(c))); }

} // namespace

DWORD ResourceHashRS(const char* text)
{
    DWORD a = 63689;
    const DWORD b = 378551;
    DWORD h = 0;
    for (const char* p = text; *p; ++p) {
        h = h * a + SignedByte(*p);
        a *= b;
    }
    return h & 0x7fffffff;
}

DWORD ResourceHashJS(const char* text)
{
    DWORD h = 1315423911;
    for (const char* p = text; *p; ++p)
        h ^= (h << 5) + (h >> 2) + SignedByte(*p);
    return h & 0x7fffffff;
}

DWORD ResourceHash31(const char* text)
{
    DWORD h = 0;
    for (const char* p = text; *p; ++p)
        h = h * 31 + static_cast<unsigned char>(*p);
    return h;
}

void MakeResourceKey(ResourceKey* key, const char* name)
{
    key->dwHash[0] = ResourceHashRS(name);
    key->dwHash[1] = ResourceHashJS(name);
    key->dwHash[2] = ResourceHash31(name);
}

ResourceKey MakeResourceKey(const char* name)
{
    ResourceKey key;
    MakeResourceKey(&key, name);
    return key;
}

DWORD ResourceKeyFirstHash(const char* name) { return ResourceHashRS(name); }

bool ResourceKeyLess(const ResourceKey& a, const ResourceKey& b)
{
    for (int i = 0; i < 3; ++i)
        if (a.dwHash[i] != b.dwHash[i])
            return a.dwHash[i] < b.dwHash[i];
    return false;
}

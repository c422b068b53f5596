#pragma once

#include "engine/modules/resource/ResourceKey.h"
#include "engine/util/HostFile.h"

#include <memory>
#include <string>

// A file that resource data is read from: a loose file or a pack. A loose file is opened
// for each read and closed again; a pack, read once for each of its many members, stays
// open from its first read until its module goes (or a read from it fails).
struct ResourceSource {
    std::string strPath; // GBK
    HostFilePtr pack;    // null until a member is first read
};

constexpr DWORD RESOURCE_KIND_LOOSE = 0x11; // a loose file or a handed-over buffer
constexpr DWORD RESOURCE_KIND_PACK_MEMBER = 0x21;

// One registered resource.
struct ResourceEntry {
    ResourceKey id;
    DWORD dwExtHash = 0;               // ResourceHashRS of the lower-case extension ("png" with its dot)
    DWORD dwCategoryHash = 0;          // the extension hash mapped through the category table
    ResourceSource* pSource = nullptr; // owned by the module; null for buffers
    DWORD dwKind = 0;
    DWORD dwOffset = 0;            // of the data in the source
    DWORD dwSize = 0;              // 0 for a loose file until it is first read
    std::unique_ptr<BYTE[]> pData; // size + 1 bytes once read, the last one 0

    const BYTE* GetData() const { return pData.get(); }
};

#include "engine/modules/resource/ResourceModule.h"

#include "engine/modules/resource/PackFileReader.h"
#include "engine/modules/resource/PackMemoryReader.h"
#include "engine/modules/resource/ResourceCategory.h"
#include "engine/util/EngineLog.h"
#include "engine/util/EnginePath.h"
#include "engine/util/HostFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kFailureTextMax = 512;

// The key and hashes of a resource named `title` plus the category of the path's extension.
void NameEntry(ResourceEntry& entry, std::string title, const char* path)
{
    std::string extension;
    MakeResourceName(path, &extension);
    AppendResourceCategory(title, extension.c_str());
    MakeResourceKey(&entry.id, title.c_str());
    entry.dwExtHash = ResourceHashRS(extension.c_str());
    entry.dwCategoryHash = LookupCategoryHash(entry.dwExtHash);
}

std::string TitleOf(const char* path)
{
    char title[kEnginePathMax];
    GetFileTitlePart(path, title);
    return title;
}

} // namespace

ResourceModule::ResourceModule() = default;

ResourceModule::~ResourceModule() = default;

void ResourceModule::Unload()
{
    for (auto& [id, entry] : m_entries)
        entry.pSource = nullptr;
    m_sources.clear();
}

int ResourceModule::OnMessage(DWORD message, EngineParam p1, EngineParam p2)
{
    const char* text = ParamPtr<const char>(p1);
    switch (message) {
    case RES_MSG_ADD_FILE: {
        ResourceKey id;
        if (text)
            AddFile(&id, text, nullptr);
        return 0;
    }
    case RES_MSG_ADD_DIRECTORY:
        return text ? AddDirectory(text) : 0;
    case RES_MSG_LOAD_PACK:
        return text ? LoadPack(text) : 0;
    case RES_MSG_LOAD_MEMORY_PACK:
        return LoadMemoryPack(ParamPtr<const BYTE>(p1), static_cast<size_t>(p2));
    default:
        return LUMIVANE_RETURN_OK;
    }
}

ResourceSource* ResourceModule::AddSource(const std::string& path)
{
    m_sources.push_back(std::make_unique<ResourceSource>(ResourceSource{path, nullptr}));
    return m_sources.back().get();
}

void ResourceModule::RemoveSource(ResourceSource* source)
{
    const auto it = std::find_if(m_sources.begin(), m_sources.end(),
                                 [source](const std::unique_ptr<ResourceSource>& s) { return s.get() == source; });
    if (it != m_sources.end())
        m_sources.erase(it);
}

ResourceKey ResourceModule::AddFile(ResourceKey* id, const char* path, const char* name)
{
    *id = ResourceKey{};
    if (!OpenHostFile(path, "rb"))
        return *id;
    ResourceEntry entry;
    NameEntry(entry, name ? std::string(name) : TitleOf(path), path);
    entry.pSource = AddSource(path);
    entry.dwKind = RESOURCE_KIND_LOOSE;
    *id = entry.id;
    Release(entry.id);
    m_entries.emplace(entry.id, std::move(entry));
    return *id;
}

ResourceKey ResourceModule::AddBuffer(ResourceKey* id, const char* name, std::unique_ptr<BYTE[]> data, DWORD size)
{
    ResourceEntry entry;
    NameEntry(entry, TitleOf(name), name);
    entry.dwKind = RESOURCE_KIND_LOOSE;
    entry.dwSize = size;
    entry.pData = std::move(data);
    *id = entry.id;
    Release(entry.id);
    m_entries.emplace(entry.id, std::move(entry));
    return *id;
}

int ResourceModule::AddDirectory(const char* folder)
{
    std::string prefix = folder;
    if (prefix.empty() || (prefix.back() != '\\' && prefix.back() != '/'))
        prefix += '\\';
    int count = 0;
    for (const std::string& name : ListHostFolderFiles(prefix.c_str())) {
        ResourceKey id;
        AddFile(&id, (prefix + name).c_str(), nullptr);
        ++count;
    }
    return count;
}

void ResourceModule::ReportPackFailure(const char* text)
{
    EngineLog("%s", text);
    PostCoreMessage(MODULE_ID_FAULT_LISTENER, FAULT_MODULE_CRASHED, ParamOf(text), 0);
}

int ResourceModule::LoadPack(const char* path)
{
    PackFileReader reader(path);
    if (!reader.IsOpen()) {
        char text[kFailureTextMax];
        std::snprintf(text, sizeof text, "资源包%s加载失败!", path);
        ReportPackFailure(text);
        return 0;
    }
    ResourceSource* source = AddSource(reader.GetPath());
    int count = 0;
    PackEntry packed;
    reader.Rewind();
    for (bool more = reader.GetEntry(&packed); more; more = reader.NextEntry(0) && reader.GetEntry(&packed)) {
        ++count;
        if (m_entries.count(packed.id))
            continue;
        ResourceEntry entry;
        entry.id = packed.id;
        entry.dwExtHash = packed.dwExtHash;
        entry.dwCategoryHash = LookupCategoryHash(packed.dwExtHash);
        entry.pSource = source;
        entry.dwKind = RESOURCE_KIND_PACK_MEMBER;
        entry.dwOffset = packed.dwOffset;
        entry.dwSize = packed.dwSize;
        m_entries.emplace(entry.id, std::move(entry));
    }
    return count;
}

int ResourceModule::LoadMemoryPack(const BYTE* image, size_t size)
{
    PackMemoryReader reader(image, size);
    if (!reader.IsOpen()) {
        char text[kFailureTextMax];
        std::snprintf(text, sizeof text, "资源包%x加载失败!",
                      static_cast<unsigned>(reinterpret_cast<uintptr_t>(image)));
        ReportPackFailure(text);
        return 0;
    }
    int count = 0;
    PackEntry packed;
    reader.Rewind();
    for (bool more = reader.GetEntry(&packed); more; more = reader.NextEntry(0) && reader.GetEntry(&packed)) {
        const DWORD index = reader.GetCurrentIndex();
        ++count;
        if (m_entries.count(packed.id))
            continue;
        uint64_t dataSize = 0;
        const BYTE* data = reader.EntryData(index, &dataSize);
        ResourceEntry entry;
        entry.id = packed.id;
        entry.dwExtHash = packed.dwExtHash;
        entry.dwCategoryHash = LookupCategoryHash(packed.dwExtHash);
        entry.dwKind = RESOURCE_KIND_PACK_MEMBER;
        entry.dwOffset = packed.dwOffset;
        // The stored size is copied: with no pack file behind it, a size of 0 stays 0.
        entry.dwSize = packed.dwSize;
        entry.pData.reset(new BYTE[size_t{packed.dwSize} + 1]);
        std::memcpy(entry.pData.get(), data, packed.dwSize);
        entry.pData[packed.dwSize] = 0;
        m_entries.emplace(entry.id, std::move(entry));
    }
    return count;
}

bool ResourceModule::Exists(const ResourceKey& id) const { return m_entries.count(id) != 0; }

ResourceEntry* ResourceModule::ReadEntryData(ResourceEntry& entry)
{
    if (entry.pData)
        return &entry;
    if (!entry.pSource)
        return nullptr;
    ResourceSource& source = *entry.pSource;
    HostFilePtr loose;
    if (entry.dwKind == RESOURCE_KIND_PACK_MEMBER && !source.pack)
        source.pack = OpenHostFile(source.strPath.c_str(), "rb");
    else if (entry.dwKind != RESOURCE_KIND_PACK_MEMBER)
        loose = OpenHostFile(source.strPath.c_str(), "rb");
    FILE* file = entry.dwKind == RESOURCE_KIND_PACK_MEMBER ? source.pack.get() : loose.get();
    // A failed read lets go of the pack: the next one opens it afresh.
    const auto fail = [&]() -> ResourceEntry* {
        source.pack.reset();
        return nullptr;
    };
    const int64_t length = file ? GetHostFileLength(file) : -1;
    if (length < 0)
        return fail();
    // A loose file learns its size here; a pack member stored with size 0 gets the pack's
    // length. The data must lie inside the file as it is now.
    const uint64_t size = entry.dwSize ? entry.dwSize : static_cast<uint64_t>(length);
    if (size >= 0xFFFFFFFF || entry.dwOffset + size > static_cast<uint64_t>(length))
        return fail();
    std::unique_ptr<BYTE[]> block = AllocFileBlock(size + 1);
    if (!block || !ReadHostFileAt(file, entry.dwOffset, block.get(), size))
        return fail();
    block[size] = 0;
    entry.dwSize = static_cast<DWORD>(size);
    entry.pData = std::move(block);
    return &entry;
}

const BYTE* ResourceModule::GetData(const ResourceKey& id)
{
    const ResourceEntry* entry = GetEntry(id);
    return entry ? entry->GetData() : nullptr;
}

const ResourceEntry* ResourceModule::GetEntry(const ResourceKey& id)
{
    const auto it = m_entries.find(id);
    return it == m_entries.end() ? nullptr : ReadEntryData(it->second);
}

void ResourceModule::FreeData(const ResourceKey& id)
{
    const auto it = m_entries.find(id);
    if (it != m_entries.end() && it->second.pSource)
        it->second.pData.reset();
}

void ResourceModule::ReleaseByName(const char* fileName)
{
    Release(MakeResourceKey(MakeResourceName(fileName).c_str()));
}

void ResourceModule::Release(const ResourceKey& id)
{
    const auto it = m_entries.find(id);
    if (it == m_entries.end())
        return;
    ResourceEntry& entry = it->second;
    const bool loose = (entry.dwKind & 0x01) && (entry.dwKind & 0x10);
    if (loose && entry.pSource)
        RemoveSource(entry.pSource);
    m_entries.erase(it);
}

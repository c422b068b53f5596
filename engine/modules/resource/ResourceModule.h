#pragma once

#include "engine/core/EngineModule.h"
#include "engine/modules/ModuleMessages.h"
#include "engine/modules/resource/ResourceEntry.h"

#include <map>
#include <memory>
#include <vector>

// The engine's store of named data (module 1001). A resource is found by the key of its
// name, the file title followed by the category of its extension, and comes from a loose
// file, a folder's files, a pack entry or a handed-over buffer. Data is read on first
// use and kept until released. UI thread only.
class ResourceModule : public EngineModule {
public:
    ResourceModule();
    ~ResourceModule() override;

    //---- Module interface ----

    int Load() override { return 1; }
    // Forgets every source file; data already read stays.
    void Unload() override;
    void Update() override {}
    DWORD GetId() override { return MODULE_ID_RESOURCE; }
    const char* GetName() override { return "ResourceModule"; }
    // 1038 to 1041 return the call's count (0 for 1038); others LUMIVANE_RETURN_OK.
    int OnMessage(DWORD message, EngineParam p1, EngineParam p2) override;
    DWORD GetQueueLimit() override { return 8192; }

    //---- Resources, in slot order ----

    // Registers a loose file under `name` (whole, extension and all) or its own title,
    // followed by the category of the path's extension; a newer file replaces an older one
    // with the same id. The id, or all zero when the file cannot be opened.
    virtual ResourceKey AddFile(ResourceKey* id, const char* path, const char* name);
    // Registers `data` of `size` bytes under the name of `name`; the module owns it.
    virtual ResourceKey AddBuffer(ResourceKey* id, const char* name, std::unique_ptr<BYTE[]> data, DWORD size);
    // Adds every file of the folder (not its sub-folders); the number of files tried.
    virtual int AddDirectory(const char* folder);
    // Registers every entry of a pack file; the first registration of an id wins. The
    // number of entries processed, 0 for a pack that cannot be read ("资源包%s加载失败!").
    virtual int LoadPack(const char* path);
    // The same for a pack image of `size` bytes, whose entries are copied at once.
    virtual int LoadMemoryPack(const BYTE* image, size_t size);
    virtual bool Exists(const ResourceKey& id) const;
    // The data (read on first use, NUL-terminated), or null. Owned by the module.
    virtual const BYTE* GetData(const ResourceKey& id);
    // The entry with its data read, or null. Owned by the module.
    virtual const ResourceEntry* GetEntry(const ResourceKey& id);
    // Releases the resource of the path's title and category.
    virtual void ReleaseByName(const char* fileName);
    // Frees the data and forgets the entry (and a loose file's source).
    virtual void Release(const ResourceKey& id);

    // Frees the data of an entry that has a source file, keeping the entry: it is read again
    // when next asked for. The data of buffers and memory packs has no other copy and stays.
    void FreeData(const ResourceKey& id);

    size_t GetResourceCount() const { return m_entries.size(); }
    size_t GetSourceCount() const { return m_sources.size(); }

private:
    using EntryMap = std::map<ResourceKey, ResourceEntry, ResourceKeyOrder>;

    ResourceEntry* ReadEntryData(ResourceEntry& entry);
    ResourceSource* AddSource(const std::string& path);
    void RemoveSource(ResourceSource* source);
    void ReportPackFailure(const char* text);

    EntryMap m_entries;
    std::vector<std::unique_ptr<ResourceSource>> m_sources;
};

// Feeds arbitrary bytes to the pack reader as a memory pack, walks its entries, copies
// each one out and registers the pack with a resource store.

#include "engine/modules/resource/PackMemoryReader.h"
#include "engine/modules/resource/ResourceModule.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly `size` bytes, so that any read past the image is caught.
    const std::vector<BYTE> image(data, data + size);
    PackMemoryReader reader(image.data(), image.size());
    if (reader.IsOpen()) {
        PackEntry entry;
        reader.Rewind();
        for (bool more = reader.GetEntry(&entry); more; more = reader.NextEntry(0) && reader.GetEntry(&entry)) {
            std::unique_ptr<BYTE[]> copy = reader.ReadEntryAlloc(reader.GetCurrentIndex());
            std::vector<BYTE> buffer(entry.dwSize);
            reader.ReadEntry(reader.GetCurrentIndex(), buffer.data(), entry.dwSize);
            (void)copy;
        }
        reader.Rewind();
        while (reader.NextEntry(0x1234567)) {
        }
        // Only valid packs: a refused one would write a log line per run.
        ResourceModule store;
        store.LoadMemoryPack(image.data(), image.size());
    }
    return 0;
}

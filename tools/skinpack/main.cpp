// skinpack pack <folder> <pack.pqr>: packs every file of the folder (not its sub-folders)
// under its resource name; empty files are left out, two files with one resource name
// are an error.
// skinpack list <pack.pqr>: one line per entry: index, the three id words, offset, size
// and extension hash.

#include "engine/modules/resource/PackFileReader.h"
#include "engine/modules/resource/PackWriter.h"
#include "engine/util/EngineFiles.h"
#include "engine/util/HostFile.h"
#include "platform/win/Gbk.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Returns the exit status 2, so a caller can end with it; failures of the work itself give 1.
int Usage()
{
    std::fprintf(stderr, "usage: skinpack pack <folder> <pack.pqr>\n       skinpack list <pack.pqr>\n");
    return 2;
}

// Reports a failed conversion itself, so callers only have to return. The messages keep the UTF-8
// form.
bool ToGbk(const char* utf8, std::string& gbk)
{
    if (Utf8ToGbk(utf8, gbk))
        return true;
    std::fprintf(stderr, "skinpack: %s: the name has no GBK form\n", utf8);
    return false;
}

// A bad file does not end the loop: the status remembers it and the other files are still tried,
// so one run reports all of them.
int PackFolder(const char* folderArg, const char* packArg)
{
    std::string folder;
    std::string pack;
    if (!ToGbk(folderArg, folder) || !ToGbk(packArg, pack))
        return 1;
    // This check must come before back(), which is undefined on an empty string.
    if (folder.empty())
        return Usage();
    if (folder.back() != '/' && folder.back() != '\\')
        folder += '/';

    PackWriter writer;
    int status = 0;
    for (const std::string& name : ListHostFolderFiles(folder.c_str())) {
        // For messages only; the path and the resource name use the GBK name as listed.
        const std::string shown = GbkToUtf8Lossy(name);
        DWORD size = 0;
        std::unique_ptr<BYTE[]> data = ReadWholeFile((folder + name).c_str(), &size);
        if (!data) {
            std::fprintf(stderr, "skinpack: %s: cannot read\n", shown.c_str());
            status = 1;
        } else if (size == 0) {
            std::fprintf(stderr, "skinpack: %s: empty, left out\n", shown.c_str());
        } else if (!writer.Add(name.c_str(), data.get(), size)) {
            std::fprintf(stderr, "skinpack: %s: its resource name is taken or the pack is full\n", shown.c_str());
            status = 1;
        } else {
            std::printf("added %s (%u bytes)\n", shown.c_str(), size);
        }
    }
    // One unreadable or refused file means that no pack is written, while an empty file leaves the
    // status at 0 and does not prevent it.
    if (status != 0)
        return status;
    if (!writer.WriteFile(pack.c_str())) {
        std::fprintf(stderr, "skinpack: %s: cannot write\n", packArg);
        return 1;
    }
    std::printf("wrote %s: %zu entries\n", packArg, writer.GetCount());
    return 0;
}

int ListPack(const char* packArg)
{
    std::string pack;
    if (!ToGbk(packArg, pack))
        return 1;
    PackFileReader reader(pack.c_str());
    if (!reader.IsOpen()) {
        std::fprintf(stderr, "skinpack: %s: not a readable pack\n", packArg);
        return 1;
    }
    PackEntry entry;
    reader.Rewind();
    // The first entry is read before the loop test; each later step moves on and then reads, and
    // the loop ends as soon as either fails. If the first read fails, nothing is printed.
    for (bool more = reader.GetEntry(&entry); more; more = reader.NextEntry(0) && reader.GetEntry(&entry)) {
        std::printf("%u %08x %08x %08x %u %u %08x\n", reader.GetCurrentIndex(), entry.id.dwHash[0], entry.id.dwHash[1],
                    entry.id.dwHash[2], entry.dwOffset, entry.dwSize, entry.dwExtHash);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The count is tested first, so argv[1] exists when it is compared.
    if (argc == 4 && std::strcmp(argv[1], "pack") == 0)
        return PackFolder(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "list") == 0)
        return ListPack(argv[2]);
    // A known command with the wrong number of arguments also ends here.
    return Usage();
}

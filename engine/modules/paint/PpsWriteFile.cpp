#include <cstring>

#include "engine/modules/paint/PpsCodec.h"
#include "engine/modules/paint/PpsFormat.h"
#include "engine/util/EngineFiles.h"

int PpsWriteFile(const std::vector<uint8_t>& image, const char* path)
{
    if (image.size() < sizeof(PpsHeader) || std::memcmp(image.data(), "pps", 3) != 0)
        return 0;
    PpsHeader header;
    std::memcpy(&header, image.data(), sizeof header);
    if (header.fileSize > image.size())
        return 0;
    return WriteWholeFile(path, image.data(), header.fileSize);
}

#include "tests/support/engine/DefaultSkin.h"

#include "engine/modules/paint/DecodedImageRecord.h"
#include "engine/modules/paint/PpsCodec.h"
#include "platform/image/ImageDecoder.h"

std::string DefaultSkinFolder() { return std::string(QRW_BIN_DIR) + "/skins/"; }

const std::vector<std::string>& DefaultSkinPacks()
{
    static const std::vector<std::string> kPacks = {"frame.pqr",        "common.pqr",      "rule.pqr",
                                                    "聊天框资源包.pqr", "pqface_ruru.pqr", "pqfaces_ruru.pqr"};
    return kPacks;
}

int LoadDefaultSkin(ResourceModule& resources)
{
    int loaded = 0;
    for (const std::string& pack : DefaultSkinPacks())
        loaded += resources.LoadPack((DefaultSkinFolder() + pack).c_str()) > 0;
    return loaded;
}

bool DecodeSkinImage(ResourceModule& resources, const std::string& name, ImageRecord* out)
{
    *out = ImageRecord{};
    const ResourceEntry* entry = resources.GetEntry(MakeResourceKey((name + ".imge").c_str()));
    if (!entry || !entry->GetData())
        return false;
    if (entry->dwExtHash == ResourceKeyFirstHash(".pps"))
        return PpsDecode(entry->GetData(), entry->dwSize, out) != 0;
    if (entry->dwExtHash != ResourceKeyFirstHash(".png"))
        return false;
    DecodedImage image;
    if (DecodeImageFromMemory(entry->GetData(), entry->dwSize, CXIMAGE_FORMAT_PNG, &image) != ImageDecodeResult::Ok)
        return false;
    return MakeImageRecord(image, false, out);
}

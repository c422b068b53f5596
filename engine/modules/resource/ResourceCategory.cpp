#include "engine/modules/resource/ResourceCategory.h"

#include "engine/util/EnginePath.h"

#include <array>
#include <cstring>

namespace {

struct CategoryOf {
    const char* extension;
    const char* category;
};

// The names' categories, tested in this order.
constexpr CategoryOf kNameCategories[] = {
    {".pps", ".imge"},   {".bmp", ".imge"},   {".png", ".imge"},    {".gif", ".imge"},  {".jpg", ".imge"},
    {".jpeg", ".imge"},  {".ico", ".imge"},   {".tga", ".imge"},    {".tif", ".imge"},  {".mng", ".imge"},
    {".pcx", ".imge"},   {".wbmp", ".imge"},  {".wmf", ".imge"},    {".mp3", ".sound"}, {".wav", ".sound"},
    {".mid", ".sound"},  {".ogg", ".sound"},  {".sound", ".sound"}, {".txt", ".text"},  {".doc", ".text"},
    {".ini", ".ini"},    {".pqi", ".ini"},    {".avi", ".vedio"},   {".rm", ".vedio"},  {".rmvb", ".vedio"},
    {".mpeg", ".vedio"}, {".pqs", ".script"}, {".lua", ".script"},  {".swf", ".flash"}, {".flv", ".flash"},
    {".htm", ".http"},   {".html", ".http"},  {".asp", ".http"},    {".aspx", ".http"}, {".jsp", ".http"},
    {".php", ".http"},   {".cgi", ".http"},
};

// The category hash table, in its own order; ".txt", ".doc", ".ini", ".pqi" and ".sound"
// are not in it.
constexpr CategoryOf kHashCategories[] = {
    {".pps", ".imge"},  {".png", ".imge"},  {".jpg", ".imge"},   {".jpeg", ".imge"},  {".gif", ".imge"},
    {".bmp", ".imge"},  {".mng", ".imge"},  {".ico", ".imge"},   {".tga", ".imge"},   {".tif", ".imge"},
    {".pcx", ".imge"},  {".wbmp", ".imge"}, {".wmf", ".imge"},   {".mp3", ".sound"},  {".wav", ".sound"},
    {".ogg", ".sound"}, {".mid", ".sound"}, {".lua", ".script"}, {".pqs", ".script"}, {".swf", ".flash"},
    {".flv", ".flash"}, {".avi", ".vedio"}, {".rm", ".vedio"},   {".rmvb", ".vedio"}, {".mpeg", ".vedio"},
    {".htm", ".http"},  {".asp", ".http"},  {".html", ".http"},  {".aspx", ".http"},  {".jsp", ".http"},
    {".php", ".http"},  {".cgi", ".http"},
};
static_assert(std::size(kHashCategories) == 32);

struct HashPair {
    DWORD extension;
    DWORD category;
};

const std::array<HashPair, 32>& CategoryHashTable()
{
    static const std::array<HashPair, 32> table = [] {
        std::array<HashPair, 32> pairs{};
        for (size_t i = 0; i < pairs.size(); ++i)
            pairs[i] = {ResourceHashRS(kHashCategories[i].extension), ResourceHashRS(kHashCategories[i].category)};
        return pairs;
    }();
    return table;
}

} // namespace

int AppendResourceCategory(std::string& title, const char* lowerExtension)
{
    for (const CategoryOf& entry : kNameCategories) {
        if (std::strcmp(entry.extension, lowerExtension) == 0) {
            title += entry.category;
            return 1;
        }
    }
    title += lowerExtension;
    return 0;
}

DWORD LookupCategoryHash(DWORD extensionHash)
{
    for (const HashPair& pair : CategoryHashTable())
        if (pair.extension == extensionHash)
            return pair.category;
    return extensionHash;
}

std::string MakeResourceName(const char* path, std::string* lowerExtension)
{
    char title[kEnginePathMax];
    char extension[kEnginePathMax];
    GetFileTitlePart(path, title);
    GetLowerExtension(path, extension);
    std::string name = title;
    AppendResourceCategory(name, extension);
    if (lowerExtension)
        *lowerExtension = extension;
    return name;
}

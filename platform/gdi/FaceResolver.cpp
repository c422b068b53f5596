#include "platform/gdi/FaceResolver.h"

#include "platform/win/Gbk.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <map>
#include <mutex>

namespace gdi {
namespace {

constexpr const char* kSongFamily = "AR PL UMing CN";   // fonts-arphic-uming
constexpr const char* kHeiFamily = "WenQuanYi Zen Hei"; // fonts-wqy-zenhei

struct TableFace {
    const char* name; // GBK
    const char* family;
};

constexpr TableFace kTableFaces[] = {
    {"宋体", kSongFamily},    {"新宋体", kSongFamily}, {"SimSun", kSongFamily},
    {"NSimSun", kSongFamily}, {"黑体", kHeiFamily},    {"SimHei", kHeiFamily},
};

// Face names drawn in text may carry anything: bound the cache they fill.
constexpr size_t kMaxCachedNames = 256;

int PatternInt(FcPattern* pattern, const char* object, int fallback)
{
    int value = 0;
    if (FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch)
        return value;
    double real = 0;
    if (FcPatternGetDouble(pattern, object, 0, &real) == FcResultMatch)
        return static_cast<int>(real);
    return fallback;
}

bool ReadMatch(FcPattern* font, FaceMatch* match)
{
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch ||
        FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch)
        return false;
    match->file = reinterpret_cast<const char*>(file);
    match->family = reinterpret_cast<const char*>(family);
    match->index = PatternInt(font, FC_INDEX, 0);
    match->weight = FcWeightToOpenType(PatternInt(font, FC_WEIGHT, FC_WEIGHT_REGULAR));
    match->italic = PatternInt(font, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
    return true;
}

// The installed face of exactly this family that is closest in weight and slant.
bool FindFamily(const char* utf8Family, int weight, bool italic, FaceMatch* match)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8Family));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (fonts == nullptr)
        return false;

    bool found = false;
    int bestScore = 0;
    for (int i = 0; i < fonts->nfont; ++i) {
        FaceMatch candidate;
        if (!ReadMatch(fonts->fonts[i], &candidate))
            continue;
        int score = std::abs(candidate.weight - weight) + (candidate.italic != italic ? 1000 : 0);
        if (!found || score < bestScore) {
            *match = candidate;
            bestScore = score;
            found = true;
        }
    }
    FcFontSetDestroy(fonts);
    return found;
}

// Whatever fontconfig offers for Chinese text when even the Song face is missing.
bool FindAnyChineseFont(FaceMatch* match)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    bool found = font != nullptr && ReadMatch(font, match);
    if (font != nullptr)
        FcPatternDestroy(font);
    return found;
}

const char* TableFamily(const std::string& gbkFace)
{
    for (const TableFace& row : kTableFaces) {
        if (GbkEqualNoCase(gbkFace, row.name))
            return row.family;
    }
    return nullptr;
}

// The family to look for, or empty when the name cannot be one.
std::string FamilyOfName(const std::string& gbkFace)
{
    std::string utf8;
    if (gbkFace.empty() || !GbkToUtf8(gbkFace, utf8))
        return {};
    for (unsigned char c : utf8) {
        if (c < 0x20 || c == 0x7F)
            return {};
    }
    return utf8;
}

bool Resolve(const std::string& gbkFace, int weight, bool italic, FaceMatch* match)
{
    if (const char* family = TableFamily(gbkFace)) {
        if (FindFamily(family, weight, italic, match)) {
            match->emCell = true;
            return true;
        }
    } else {
        std::string installed = FamilyOfName(gbkFace);
        if (!installed.empty() && FindFamily(installed.c_str(), weight, italic, match))
            return true;
    }
    if (FindFamily(kSongFamily, weight, italic, match)) {
        match->emCell = true;
        return true;
    }
    return FindAnyChineseFont(match);
}

} // namespace

bool PrepareFonts()
{
    static const bool ready = FcInit() == FcTrue;
    return ready;
}

bool ResolveFace(const std::string& gbkFace, int weight, bool italic, FaceMatch* match)
{
    static std::mutex mutex;
    static std::map<std::string, FaceMatch> cache;
    const bool ready = PrepareFonts();

    if (weight <= 0)
        weight = 400;
    std::string key = gbkFace + '\0' + std::to_string(weight) + (italic ? "i" : "");
    std::lock_guard<std::mutex> lock(mutex);
    auto it = cache.find(key);
    if (it != cache.end()) {
        *match = it->second;
        return true;
    }
    FaceMatch found;
    if (!ready || !Resolve(gbkFace, weight, italic, &found))
        return false;
    if (cache.size() >= kMaxCachedNames)
        cache.clear();
    cache.emplace(std::move(key), found);
    *match = found;
    return true;
}

} // namespace gdi

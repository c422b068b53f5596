#include "platform/gdi/FontCache.h"

#include "platform/gdi/FaceResolver.h"
#include "platform/gdi/FontInstance.h"
#include "platform/gdi/GdiObjects.h"

#include <map>
#include <tuple>

namespace gdi {
namespace {

// Enough for every style a screen shows at once; unused ones go first when full.
constexpr size_t kMaxInstances = 64;

struct InstanceKey {
    std::string file;
    int index;
    int height;
    bool emCell;
    bool synthBold;
    bool synthItalic;

    bool operator<(const InstanceKey& o) const
    {
        return std::tie(file, index, height, emCell, synthBold, synthItalic) <
               std::tie(o.file, o.index, o.height, o.emCell, o.synthBold, o.synthItalic);
    }
};

class InstanceCache {
public:
    InstanceCache()
    {
        if (FT_Init_FreeType(&m_library) != 0)
            m_library = nullptr;
    }

    std::shared_ptr<FontInstance> Acquire(const FontRequest& request)
    {
        FaceMatch face;
        ResolveFace(request.face, request.weight, request.italic, &face);
        InstanceKey key{face.file,
                        face.index,
                        request.height,
                        face.emCell,
                        request.weight >= FW_SEMIBOLD && face.weight < FW_SEMIBOLD,
                        request.italic && !face.italic};
        auto it = m_instances.find(key);
        if (it != m_instances.end())
            return it->second;
        auto instance = std::make_shared<FontInstance>(m_library, face, request);
        if (m_instances.size() >= kMaxInstances)
            DropUnused();
        if (m_instances.size() < kMaxInstances)
            m_instances.emplace(std::move(key), instance);
        return instance;
    }

    void EmptyGlyphs()
    {
        for (auto& [key, instance] : m_instances)
            instance->EmptyGlyphs();
    }

private:
    void DropUnused()
    {
        std::erase_if(m_instances, [](const auto& entry) { return entry.second.use_count() == 1; });
    }

    FT_Library m_library = nullptr;
    std::map<InstanceKey, std::shared_ptr<FontInstance>> m_instances;
};

InstanceCache& Cache()
{
    static InstanceCache* cache = new InstanceCache; // lives as long as the fonts that use it
    return *cache;
}

} // namespace

std::mutex& FontLock()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}

FontInstance& InstanceOf(HFONT__* font)
{
    if (!font->instance)
        font->instance = Cache().Acquire(font->request);
    return *font->instance;
}

void EmptyGlyphCaches()
{
    std::lock_guard<std::mutex> lock(FontLock());
    Cache().EmptyGlyphs();
}

} // namespace gdi

HFONT__::~HFONT__()
{
    std::lock_guard<std::mutex> lock(gdi::FontLock());
    instance.reset();
}

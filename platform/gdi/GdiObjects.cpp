/*
 * Creates, selects and deletes GDI handles, and keeps each DC's colours, background mode and
 * bounds. One table owns the objects, keyed by handle; the public calls look a handle up there
 * first, so an unknown value or a wrong kind ends in a failure code. A DC refers to its font and
 * bitmap by plain pointer, and the selection counts, changed under the table's mutex, keep Remove
 * from freeing what a DC still holds. Stock objects sit in the same table, made on first use and
 * never removed.
 */
#include "platform/gdi/GdiObjects.h"

#include "platform/gdi/Gdi.h"

#include <mutex>
#include <unordered_map>
#include <utility>

namespace gdi {
namespace {

// Every live handle, so that a stale or foreign one is refused instead of followed.
class HandleTable {
public:
    void* Add(std::unique_ptr<Object> object)
    {
        // Taken before the move below, which leaves `object` empty.
        void* handle = HandleOf(object.get());
        std::lock_guard<std::mutex> lock(m_mutex);
        m_objects.emplace(handle, std::move(object));
        return handle;
    }

    // The kind test is what makes the downcasts in FindDc, FindFont and the others valid. The
    // mutex is released on return, so it guards the lookup and not the later use of the object.
    Object* Find(void* handle, ObjectKind kind)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_objects.find(handle);
        return it != m_objects.end() && it->second->kind == kind ? it->second.get() : nullptr;
    }

    // Removes and frees the object unless it is stock or selected into a DC.
    bool Remove(void* handle, ObjectKind kind)
    {
        // Declared before the lock so that it is destroyed after the lock is released: the
        // object's destructor then runs without the table's mutex, and ~HFONT__ takes the font
        // lock.
        std::unique_ptr<Object> doomed;
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_objects.find(handle);
        if (it == m_objects.end() || it->second->kind != kind)
            return false;
        // Success with nothing freed, so deleting a stock object that SelectObject handed back is
        // harmless.
        if (it->second->stock)
            return true;
        if (it->second->selections > 0)
            return false;
        doomed = std::move(it->second);
        m_objects.erase(it);
        return true;
    }

    // Casts to the concrete type first, so the key is the same address that a typed handle gives
    // when it converts to void*.
    static void* HandleOf(Object* object)
    {
        switch (object->kind) {
        case ObjectKind::Dc:
            return static_cast<HDC__*>(object);
        case ObjectKind::Font:
            return static_cast<HFONT__*>(object);
        case ObjectKind::Bitmap:
            return static_cast<HBITMAP__*>(object);
        case ObjectKind::Brush:
            return static_cast<HBRUSH__*>(object);
        }
        return nullptr;
    }

    // For changing selection counts. The mutex is not recursive: Add, Find and Remove lock it
    // themselves and must not be called while it is held.
    std::mutex& Mutex() { return m_mutex; }

private:
    std::mutex m_mutex;
    std::unordered_map<void*, std::unique_ptr<Object>> m_objects;
};

HandleTable& Table()
{
    static HandleTable* table = new HandleTable; // outlives every static that may delete a handle
    return *table;
}

template <class T> T* AddStock(std::unique_ptr<T> object)
{
    object->stock = true;
    return static_cast<T*>(AddObject(std::move(object)));
}

// What a new DC holds before anything is selected into it.
HFONT StockFont()
{
    static HFONT font = AddStock(std::make_unique<HFONT__>(FontRequest{}));
    return font;
}

HBITMAP StockBitmap()
{
    static HBITMAP bitmap = AddStock(std::make_unique<HBITMAP__>(1, 1, true));
    return bitmap;
}

// Sets one of the DC's colours to the low 24 bits of `color`; the old one, CLR_INVALID for
// an unknown DC.
COLORREF ExchangeDcColor(HDC hdc, COLORREF HDC__::*field, COLORREF color)
{
    HDC__* dc = FindDc(hdc);
    if (dc == nullptr)
        return CLR_INVALID;
    // The mask keeps a stored colour from ever equalling CLR_INVALID: 0xFF102030 is kept as
    // 0x102030.
    return std::exchange(dc->*field, color & 0xFFFFFF);
}

} // namespace

void* AddObject(std::unique_ptr<Object> object) { return Table().Add(std::move(object)); }

HDC__* FindDc(HDC hdc) { return static_cast<HDC__*>(Table().Find(hdc, ObjectKind::Dc)); }

HFONT__* FindFont(HGDIOBJ obj) { return static_cast<HFONT__*>(Table().Find(obj, ObjectKind::Font)); }

HBITMAP__* FindBitmap(HGDIOBJ obj) { return static_cast<HBITMAP__*>(Table().Find(obj, ObjectKind::Bitmap)); }

HBRUSH__* FindBrush(HGDIOBJ obj) { return static_cast<HBRUSH__*>(Table().Find(obj, ObjectKind::Brush)); }

HBRUSH__* StockHollowBrush()
{
    static HBRUSH brush = AddStock(std::make_unique<HBRUSH__>(0, true));
    return brush;
}

} // namespace gdi

HDC CreateCompatibleDC(HDC)
{
    HFONT font = gdi::StockFont();
    HBITMAP bitmap = gdi::StockBitmap();
    {
        std::lock_guard<std::mutex> lock(gdi::Table().Mutex());
        // Stock objects are counted too, so the decrements in SelectObject and DeleteDC balance.
        ++font->selections;
        ++bitmap->selections;
    }
    return static_cast<HDC>(gdi::AddObject(std::make_unique<HDC__>(font, bitmap)));
}

BOOL DeleteDC(HDC hdc)
{
    HDC__* dc = gdi::FindDc(hdc);
    if (dc == nullptr)
        return FALSE;
    {
        std::lock_guard<std::mutex> lock(gdi::Table().Mutex());
        // The block ends before Remove, which locks the same mutex.
        --dc->font->selections;
        --dc->bitmap->selections;
    }
    return gdi::Table().Remove(hdc, gdi::ObjectKind::Dc) ? TRUE : FALSE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj)
{
    HDC__* dc = gdi::FindDc(hdc);
    if (dc == nullptr)
        return nullptr;
    if (HFONT__* font = gdi::FindFont(obj)) {
        std::lock_guard<std::mutex> lock(gdi::Table().Mutex());
        HFONT previous = dc->font;
        // A font may be in several DCs at once; selecting the current one again takes one off and
        // puts it back.
        --previous->selections;
        ++font->selections;
        dc->font = font;
        return previous;
    }
    if (HBITMAP__* bitmap = gdi::FindBitmap(obj)) {
        std::lock_guard<std::mutex> lock(gdi::Table().Mutex());
        HBITMAP previous = dc->bitmap;
        // Must come before the test below, which would refuse the DC's own bitmap because its
        // count is already 1.
        if (bitmap == previous)
            return previous;
        // A bitmap lives in one DC at a time; stock ones start every DC.
        if (bitmap->selections > 0 && !bitmap->stock)
            return nullptr;
        --previous->selections;
        ++bitmap->selections;
        dc->bitmap = bitmap;
        return previous;
    }
    // Brushes and DCs are not selectable here and end up as a failure.
    return nullptr;
}

BOOL DeleteObject(HGDIOBJ obj)
{
    if (gdi::FindFont(obj) != nullptr)
        return gdi::Table().Remove(obj, gdi::ObjectKind::Font) ? TRUE : FALSE;
    if (gdi::FindBitmap(obj) != nullptr)
        return gdi::Table().Remove(obj, gdi::ObjectKind::Bitmap) ? TRUE : FALSE;
    if (gdi::FindBrush(obj) != nullptr)
        return gdi::Table().Remove(obj, gdi::ObjectKind::Brush) ? TRUE : FALSE;
    return FALSE;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) { return gdi::ExchangeDcColor(hdc, &HDC__::bkColor, color); }

COLORREF SetTextColor(HDC hdc, COLORREF color) { return gdi::ExchangeDcColor(hdc, &HDC__::textColor, color); }

int SetBkMode(HDC hdc, int mode)
{
    HDC__* dc = gdi::FindDc(hdc);
    // 0 can mean failure because both valid modes are non-zero.
    if (dc == nullptr || (mode != OPAQUE && mode != TRANSPARENT))
        return 0;
    int previous = dc->bkMode;
    dc->bkMode = mode;
    return previous;
}

UINT SetBoundsRect(HDC hdc, const RECT* rect, UINT flags)
{
    HDC__* dc = gdi::FindDc(hdc);
    if (dc == nullptr)
        return 0;
    // Read before any flag is applied. A new DC gives DCB_DISABLE | DCB_RESET, which is 9.
    const UINT previous =
        (dc->boundsEnabled ? DCB_ENABLE : DCB_DISABLE) | (gdi::IsRectEmpty(dc->bounds) ? DCB_RESET : DCB_SET);
    if (flags & DCB_ENABLE)
        dc->boundsEnabled = true;
    // Tested after DCB_ENABLE, so disabling wins when both are given.
    if (flags & DCB_DISABLE)
        dc->boundsEnabled = false;
    // Resetting before accumulating lets DCB_SET, which holds both bits, replace the old bounds
    // with `rect`.
    if (flags & DCB_RESET)
        dc->bounds = RECT{};
    if ((flags & DCB_ACCUMULATE) && rect != nullptr)
        gdi::UniteRect(&dc->bounds, *rect);
    return previous;
}

UINT GetBoundsRect(HDC hdc, RECT* rect, UINT flags)
{
    HDC__* dc = gdi::FindDc(hdc);
    if (dc == nullptr || rect == nullptr)
        return 0;
    *rect = dc->bounds;
    // Worked out before the reset, so the result describes the rectangle just copied out.
    const UINT state = gdi::IsRectEmpty(dc->bounds) ? DCB_RESET : DCB_SET;
    if (flags & DCB_RESET)
        dc->bounds = RECT{};
    return state;
}

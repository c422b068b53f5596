/*
 * Plays numbered wave files from memory and flashes the main window. The first request for a sound
 * reads its file, checks it and stores the bytes in a map; later requests play straight from
 * there. A file that is missing or cut short makes no sound and is not remembered, so the next
 * request tries the disk again.
 */
#include "net/hall/PlayerAlerts.h"

#include "net/Support.h"
#include "platform/audio/Mmsystem.h"
#include "platform/display/Input.h"
#include "platform/win/LittleEndian.h"
#include "platform/win/MainWindow.h"
#include "platform/win/Path.h"
#include "platform/win/Windows.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The wave player takes a memory wave's length from its RIFF header, so a
// file cut short must never reach it.
bool IsWholeRiffImage(const std::vector<char>& bytes)
{
    if (bytes.size() < 8 || std::memcmp(bytes.data(), "RIFF", 4) != 0)
        return false;
    // The RIFF size leaves out the first 8 bytes: a size of 36 needs a file of at least 44. The
    // sum is 64-bit, so a size near 4 GB cannot wrap and pass.
    return uint64_t{ReadLe32(bytes.data() + 4)} + 8 <= bytes.size();
}

} // namespace

void PlayResourceSound(UINT nResourceId, UINT nFlags)
{
    static std::mutex lock;
    static std::map<UINT, std::vector<char>> loaded;
    std::lock_guard<std::mutex> guard(lock);
    auto it = loaded.find(nResourceId);
    if (it == loaded.end()) {
        char dir[SUPPORT_MAX_PATH] = {};
        GetModuleDir(dir);
        char path[SUPPORT_MAX_PATH + 32];
        std::snprintf(path, sizeof path, "%sres\\sound\\%u.wav", dir, nResourceId);
        std::string posix;
        std::ifstream in;
        if (MapPath(path, posix))
            in.open(posix, std::ios::binary);
        if (!in)
            return;
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!IsWholeRiffImage(bytes))
            return;
        it = loaded.emplace(nResourceId, std::move(bytes)).first;
    }
    // Entries are never erased and map nodes do not move, so the bytes stay put for a sound still
    // playing after the return.
    sndPlaySoundA(it->second.data(), nFlags | SND_MEMORY | SND_NODEFAULT);
}

void FlashMainWindow()
{
    HWND main = GetAppMainWindow();
    if (main && GetForegroundWindow() != main)
        FlashWindow(main, TRUE);
}

#include "engine/util/EngineFiles.h"

#include "engine/util/EngineLog.h"
#include "engine/util/EnginePath.h"
#include "engine/util/HostFile.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Path.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

char g_szModuleFolder[MAX_PATH];
char g_szModulePath[MAX_PATH];

std::string WithBackslashes(const char* path)
{
    std::string text = path;
    for (char& c : text)
        if (c == '/')
            c = '\\';
    return text;
}

} // namespace

const char* GetModuleFolder()
{
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, sizeof program);
    const size_t length = static_cast<size_t>(FindFileNamePart(program) - program);
    std::memcpy(g_szModuleFolder, program, length);
    g_szModuleFolder[length] = '\0';
    return g_szModuleFolder;
}

const char* MakeModulePath(const char* name)
{
    std::snprintf(g_szModulePath, sizeof g_szModulePath, "%s%s", GetModuleFolder(), name);
    return g_szModulePath;
}

std::unique_ptr<BYTE[]> ReadWholeFile(const char* path, DWORD* size, DWORD maxSize)
{
    *size = 0;
    const std::string name = WithBackslashes(path);
    if (name.empty())
        return nullptr;
    HostFilePtr file = OpenHostFile(name.c_str(), "rb");
    const int64_t length = file ? GetHostFileLength(file.get()) : -1;
    // The block holds the data and a zero, so its size must fit a DWORD.
    if (length < 0 || length >= 0xFFFFFFFF || length > maxSize) {
        EngineLog("文件%s 打开失败!", name.c_str());
        return nullptr;
    }
    const DWORD bytes = static_cast<DWORD>(length);
    std::unique_ptr<BYTE[]> block = AllocFileBlock(uint64_t{bytes} + 1);
    if (!block || !ReadHostFileAt(file.get(), 0, block.get(), bytes)) {
        EngineLog("文件%s 打开失败!", name.c_str());
        return nullptr;
    }
    block[bytes] = 0;
    *size = bytes;
    return block;
}

int WriteWholeFile(const char* path, const void* data, DWORD size)
{
    HostFilePtr file = OpenHostFile(WithBackslashes(path).c_str(), "wb+");
    if (!file)
        return 0;
    if (size == 0 || std::fwrite(data, size, 1, file.get()) != 1)
        return 0;
    return std::fclose(file.release()) == 0 ? 1 : 0;
}

bool FileExists(const char* path) { return HostPathExists(path); }

bool ModuleFileExists(const char* name) { return FileExists(MakeModulePath(name)); }

bool BuildDirectory(std::string path, BOOL create)
{
    path = WithBackslashes(path.c_str());
    for (size_t at; (at = path.find("\\\\")) != std::string::npos;)
        path.erase(at, 1);

    // Every level that ends before a separator, from the second component on (the first
    // is the drive or, for a rooted path, empty), then the whole path.
    std::vector<size_t> ends;
    for (const char* p = path.c_str(); *p; ++p) {
        if (static_cast<unsigned char>(*p) >= 0x80) {
            if (!p[1])
                break;
            ++p;
        } else if (*p == '\\') {
            ends.push_back(static_cast<size_t>(p - path.c_str()));
        }
    }
    if (!path.empty() && path.back() != '\\')
        ends.push_back(path.size());
    if (!ends.empty()) {
        const std::string first = path.substr(0, ends.front());
        if (first.empty() || first.back() == ':')
            ends.erase(ends.begin());
    }

    for (size_t end : ends) {
        const std::string level = path.substr(0, end);
        if (FileExists(level.c_str()))
            continue;
        if (!create)
            return false;
        if (!CreateHostDirectory(level.c_str())) {
            const std::string text = "Build   Directory" + level + "   Fail!";
            MessageBoxA(nullptr, text.c_str(), nullptr, MB_OK);
            return false;
        }
    }
    return true;
}

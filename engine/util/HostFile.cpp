#include "engine/util/HostFile.h"

#include "platform/win/Gbk.h"
#include "platform/win/Path.h"
#include "platform/win/RegularFile.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool ToHostPath(const char* path, std::string& host) { return path && *path && MapPath(path, host) && !host.empty(); }

} // namespace

HostFilePtr OpenHostFile(const char* path, const char* mode)
{
    std::string host;
    if (!ToHostPath(path, host))
        return nullptr;
    return HostFilePtr(OpenRegularFile(host, mode));
}

int64_t GetHostFileLength(FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    const long length = std::ftell(file);
    return length < 0 ? -1 : static_cast<int64_t>(length);
}

bool ReadHostFileAt(FILE* file, uint64_t offset, void* buffer, size_t n)
{
    if (offset > static_cast<uint64_t>(INT64_MAX) || std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0)
        return false;
    return n == 0 || std::fread(buffer, 1, n, file) == n;
}

std::unique_ptr<unsigned char[]> AllocFileBlock(uint64_t n)
{
    if (n == 0 || n > SIZE_MAX)
        return nullptr;
    return std::unique_ptr<unsigned char[]>(new (std::nothrow) unsigned char[n]);
}

bool HostPathExists(const char* path)
{
    std::string host;
    std::error_code error;
    return ToHostPath(path, host) && fs::exists(host, error);
}

bool CreateHostDirectory(const char* path)
{
    std::string host;
    std::error_code error;
    return ToHostPath(path, host) && fs::create_directory(host, error);
}

std::vector<std::string> ListHostFolderFiles(const char* folder)
{
    std::vector<std::string> names;
    std::string host;
    if (!ToHostPath(folder, host))
        return names;
    std::error_code error;
    for (fs::directory_iterator it(host, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (it->is_directory(typeError))
            continue;
        std::string gbk;
        if (Utf8ToGbk(it->path().filename().string(), gbk))
            names.push_back(std::move(gbk));
    }
    std::sort(names.begin(), names.end());
    return names;
}

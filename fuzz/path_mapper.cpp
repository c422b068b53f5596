// Any bytes as a GBK path: the mapper either refuses them or yields a POSIX path
// with no backslash, no empty component, and the input's absoluteness.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/win/Path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string gbk(reinterpret_cast<const char*>(data), size);
    gbk = gbk.c_str(); // a C string ends at its first NUL
    std::string posix;
    if (!MapPath(gbk.c_str(), posix)) {
        if (!posix.empty())
            std::abort();
        return 0;
    }
    if (posix.empty() || posix.find('\\') != std::string::npos || posix.find("//") != std::string::npos)
        std::abort();
    const bool absolute = !gbk.empty() && (gbk[0] == '\\' || gbk[0] == '/');
    if (absolute != (posix[0] == '/'))
        std::abort();
    std::string back;
    if (!Utf8ToGbk(posix, back)) // every mapped name came from GBK
        std::abort();
    return 0;
}

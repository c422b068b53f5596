#include "platform/inet/FtpPut.h"

#include "platform/inet/CurlLibrary.h"
#include "platform/win/Path.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr long kConnectTimeoutSeconds = 30;
constexpr long kStallSeconds = 60; // below 1 byte/s for this long ends the transfer

// Percent-encodes each path segment; '/' stays a separator.
std::string EncodePath(const CurlLibrary& api, CURL* curl, const char* path)
{
    std::string out;
    const char* seg = path;
    for (;;) {
        const char* end = std::strchr(seg, '/');
        size_t len = end ? static_cast<size_t>(end - seg) : std::strlen(seg);
        char* enc = api.easy_escape(curl, seg, static_cast<int>(len));
        if (enc) {
            out += enc;
            api.free(enc);
        }
        if (!end)
            break;
        out += '/';
        seg = end + 1;
    }
    return out;
}

} // namespace

bool InetIsPlainHost(const char* host)
{
    if (!host || !*host || std::strlen(host) > 253)
        return false;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(host); *p; ++p) {
        bool ok = (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') || *p == '.' ||
                  *p == '-' || *p == '_' || *p == ':';
        if (!ok)
            return false;
    }
    return true;
}

bool InetFtpPutFile(const FTP_TARGET& target, const char* localPath, const char* remotePath)
{
    if (!InetIsPlainHost(target.host) || target.port == 0 || target.port > 65535 || !localPath || !remotePath)
        return false;

    std::string posix;
    std::FILE* file = MapPath(localPath, posix) ? std::fopen(posix.c_str(), "rbe") : nullptr;
    if (!file)
        return false;
    std::fseek(file, 0, SEEK_END);
    long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);

    const CurlLibrary* library = Curl();
    if (!library) {
        std::fclose(file);
        return false;
    }
    const CurlLibrary& api = *library;
    CURL* curl = api.easy_init();
    bool ok = false;
    if (curl && size >= 0) {
        bool ipv6 = std::strchr(target.host, ':') != nullptr;
        std::string url = std::string("ftp://") + (ipv6 ? "[" : "") + target.host + (ipv6 ? "]" : "") + ":" +
                          std::to_string(target.port) + "/" + EncodePath(api, curl, remotePath);
        api.easy_setopt(curl, CURLOPT_URL, url.c_str());
        api.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
        api.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        api.easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        api.easy_setopt(curl, CURLOPT_READDATA, file);
        api.easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
        api.easy_setopt(curl, CURLOPT_FTPPORT, "-"); // active mode
        api.easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
        api.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
        api.easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        api.easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
        if (target.user && *target.user) {
            api.easy_setopt(curl, CURLOPT_USERNAME, target.user);
            api.easy_setopt(curl, CURLOPT_PASSWORD, target.password ? target.password : "");
        }
        ok = api.easy_perform(curl) == CURLE_OK;
    }
    if (curl)
        api.easy_cleanup(curl);
    std::fclose(file);
    return ok;
}

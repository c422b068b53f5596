#include "platform/inet/HttpGet.h"

#include "platform/inet/CurlGlobal.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr long kConnectTimeoutSeconds = 15;
constexpr long kStallSeconds = 30; // below 1 byte/s for this long ends the transfer

struct Sink {
    std::vector<unsigned char>* bytes;
    size_t cap;
};

size_t Write(char* data, size_t size, size_t count, void* user)
{
    Sink* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    if (n > sink->cap - sink->bytes->size())
        return 0; // over the cap: libcurl ends the transfer with an error
    const size_t old = sink->bytes->size();
    sink->bytes->resize(old + n);
    std::memcpy(sink->bytes->data() + old, data, n);
    return n;
}

// Called by libcurl at least once a second, also while nothing arrives.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* cancel = static_cast<const std::atomic<bool>*>(user);
    return cancel != nullptr && cancel->load() ? 1 : 0;
}

bool HasUserPart(const std::string& url)
{
    CURLU* parsed = curl_url();
    bool bad = true;
    if (parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* user = nullptr;
        bad = curl_url_get(parsed, CURLUPART_USER, &user, 0) == CURLUE_OK;
        curl_free(user);
    }
    curl_url_cleanup(parsed);
    return bad;
}

} // namespace

bool InetHttpGet(const std::string& url, size_t cap, std::vector<unsigned char>* bytes, long* status,
                 std::string* location, const std::atomic<bool>* cancel, long totalMs)
{
    bytes->clear();
    *status = 0;
    if (location)
        location->clear();
    InetGlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl)
        return false;
    bool ok = false;
    if (!HasUserPart(url)) {
        Sink sink{bytes, cap};
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Write);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(cap));
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, std::max(totalMs, 1L));
        if (cancel != nullptr) {
            curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
            curl_easy_setopt(curl, CURLOPT_XFERINFODATA, cancel);
        }
        ok = curl_easy_perform(curl) == CURLE_OK;
        if (ok) {
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, status);
            char* redirect = nullptr;
            if (location && curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK && redirect)
                *location = redirect;
        }
    }
    curl_easy_cleanup(curl);
    if (!ok)
        bytes->clear();
    return ok;
}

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

constexpr int kCancelCheckMs = 50;

// The transfer through a multi handle, so that a cancel is seen within kCancelCheckMs
// whatever the server does.
CURLcode Perform(CURL* curl, const std::atomic<bool>* cancel)
{
    if (cancel == nullptr)
        return curl_easy_perform(curl);
    CURLM* multi = curl_multi_init();
    if (multi == nullptr || curl_multi_add_handle(multi, curl) != CURLM_OK) {
        curl_multi_cleanup(multi);
        return CURLE_OUT_OF_MEMORY;
    }
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    for (int running = 1; running > 0 && !cancel->load();) {
        if (curl_multi_perform(multi, &running) != CURLM_OK)
            break;
        if (running == 0) {
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg == CURLMSG_DONE)
                    result = msg->data.result;
            }
            break;
        }
        if (curl_multi_poll(multi, nullptr, 0, kCancelCheckMs, nullptr) != CURLM_OK)
            break;
    }
    curl_multi_remove_handle(multi, curl);
    curl_multi_cleanup(multi);
    return result;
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
        ok = Perform(curl, cancel) == CURLE_OK;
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

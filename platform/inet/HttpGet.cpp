#include "platform/inet/HttpGet.h"

#include "platform/inet/CurlLibrary.h"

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
CURLcode Perform(const CurlLibrary& api, CURL* curl, const std::atomic<bool>* cancel)
{
    if (cancel == nullptr)
        return api.easy_perform(curl);
    CURLM* multi = api.multi_init();
    if (multi == nullptr || api.multi_add_handle(multi, curl) != CURLM_OK) {
        api.multi_cleanup(multi);
        return CURLE_OUT_OF_MEMORY;
    }
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    for (int running = 1; running > 0 && !cancel->load();) {
        if (api.multi_perform(multi, &running) != CURLM_OK)
            break;
        if (running == 0) {
            int left = 0;
            while (CURLMsg* msg = api.multi_info_read(multi, &left)) {
                if (msg->msg == CURLMSG_DONE)
                    result = msg->data.result;
            }
            break;
        }
        if (api.multi_poll(multi, nullptr, 0, kCancelCheckMs, nullptr) != CURLM_OK)
            break;
    }
    api.multi_remove_handle(multi, curl);
    api.multi_cleanup(multi);
    return result;
}

bool HasUserPart(const CurlLibrary& api, const std::string& url)
{
    CURLU* parsed = api.url();
    bool bad = true;
    if (parsed && api.url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* user = nullptr;
        bad = api.url_get(parsed, CURLUPART_USER, &user, 0) == CURLUE_OK;
        api.free(user);
    }
    api.url_cleanup(parsed);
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
    const CurlLibrary* library = Curl();
    if (!library)
        return false;
    const CurlLibrary& api = *library;
    CURL* curl = api.easy_init();
    if (!curl)
        return false;
    bool ok = false;
    if (!HasUserPart(api, url)) {
        Sink sink{bytes, cap};
        api.easy_setopt(curl, CURLOPT_URL, url.c_str());
        api.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        api.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        api.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        api.easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Write);
        api.easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
        api.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
        api.easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        api.easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
        api.easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(cap));
        api.easy_setopt(curl, CURLOPT_TIMEOUT_MS, std::max(totalMs, 1L));
        ok = Perform(api, curl, cancel) == CURLE_OK;
        if (ok) {
            api.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, status);
            char* redirect = nullptr;
            if (location && api.easy_getinfo(curl, CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK && redirect)
                *location = redirect;
        }
    }
    api.easy_cleanup(curl);
    if (!ok)
        bytes->clear();
    return ok;
}

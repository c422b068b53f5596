#include "platform/inet/CurlLibrary.h"

#include <cstdio>

#include "platform/win/SharedLibrary.h"

namespace {

// Each slot of CurlLibrary with the name it is found by, in the struct's order.
template <typename F> bool Find(void* handle, const char* name, F* slot, std::string* error)
{
    return FindSharedFunction(handle, "libcurl", name, slot, error);
}

bool FindAll(void* handle, CurlLibrary* api, std::string* error)
{
    return Find(handle, "curl_global_init", &api->global_init, error) &&
           Find(handle, "curl_easy_init", &api->easy_init, error) &&
           Find(handle, "curl_easy_setopt", &api->easy_setopt, error) &&
           Find(handle, "curl_easy_getinfo", &api->easy_getinfo, error) &&
           Find(handle, "curl_easy_perform", &api->easy_perform, error) &&
           Find(handle, "curl_easy_cleanup", &api->easy_cleanup, error) &&
           Find(handle, "curl_easy_escape", &api->easy_escape, error) && Find(handle, "curl_free", &api->free, error) &&
           Find(handle, "curl_multi_init", &api->multi_init, error) &&
           Find(handle, "curl_multi_add_handle", &api->multi_add_handle, error) &&
           Find(handle, "curl_multi_remove_handle", &api->multi_remove_handle, error) &&
           Find(handle, "curl_multi_perform", &api->multi_perform, error) &&
           Find(handle, "curl_multi_poll", &api->multi_poll, error) &&
           Find(handle, "curl_multi_info_read", &api->multi_info_read, error) &&
           Find(handle, "curl_multi_cleanup", &api->multi_cleanup, error) &&
           Find(handle, "curl_url", &api->url, error) && Find(handle, "curl_url_set", &api->url_set, error) &&
           Find(handle, "curl_url_get", &api->url_get, error) &&
           Find(handle, "curl_url_cleanup", &api->url_cleanup, error);
}

} // namespace

std::unique_ptr<CurlLibrary> LoadCurlLibrary(const char* file, std::string* error)
{
    void* handle = LoadSharedLibrary(file, error);
    if (!handle)
        return nullptr;
    auto api = std::make_unique<CurlLibrary>();
    if (!FindAll(handle, api.get(), error)) {
        FreeSharedLibrary(handle);
        return nullptr;
    }
    return api;
}

const CurlLibrary* Curl()
{
    // libcurl's global set-up is not thread-safe in this release: done once, with the load.
    static const CurlLibrary* const api = [] {
        std::string error;
        std::unique_ptr<CurlLibrary> loaded = LoadCurlLibrary("libcurl.so.4", &error);
        if (loaded && loaded->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            error = "libcurl.so.4: its global set-up failed", loaded.reset();
        if (!loaded) {
            std::fprintf(stderr, "inet: %s; no web page is fetched and no file uploaded\n", error.c_str());
            return static_cast<const CurlLibrary*>(nullptr);
        }
        return static_cast<const CurlLibrary*>(loaded.release());
    }();
    return api;
}

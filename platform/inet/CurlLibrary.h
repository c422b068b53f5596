#pragma once
// libcurl, loaded on the first transfer instead of at every start: with the TLS, SSH, LDAP and
// Kerberos libraries it brings, mapping and relocating it cost the client more at start-up than
// the rest of its libraries together, for pages and uploads that most runs never make.

#include <curl/curl.h>

#include <memory>
#include <string>

// The few functions the fetcher and the uploader call, by their libcurl names less "curl_".
struct CurlLibrary {
    CURLcode (*global_init)(long flags);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL* curl, CURLoption option, ...);
    CURLcode (*easy_getinfo)(CURL* curl, CURLINFO info, ...);
    CURLcode (*easy_perform)(CURL* curl);
    void (*easy_cleanup)(CURL* curl);
    char* (*easy_escape)(CURL* curl, const char* text, int length);
    void (*free)(void* p);
    CURLM* (*multi_init)();
    CURLMcode (*multi_add_handle)(CURLM* multi, CURL* curl);
    CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* curl);
    CURLMcode (*multi_perform)(CURLM* multi, int* running);
    CURLMcode (*multi_poll)(CURLM* multi, curl_waitfd* extra, unsigned int extraCount, int timeoutMs, int* numfds);
    CURLMsg* (*multi_info_read)(CURLM* multi, int* left);
    CURLMcode (*multi_cleanup)(CURLM* multi);
    CURLU* (*url)();
    CURLUcode (*url_set)(CURLU* url, CURLUPart part, const char* content, unsigned int flags);
    CURLUcode (*url_get)(const CURLU* url, CURLUPart part, char** content, unsigned int flags);
    void (*url_cleanup)(CURLU* url);
};

// The process's libcurl (libcurl.so.4), loaded and globally set up on the first call from any
// thread; null when it cannot be loaded, said once on standard error. Never unloaded.
const CurlLibrary* Curl();

// Loads the library of that file name and finds every function; null when the library or a
// function is missing, *error then naming which. The library stays loaded when it succeeds.
std::unique_ptr<CurlLibrary> LoadCurlLibrary(const char* file, std::string* error);

#include "platform/inet/CurlGlobal.h"

#include <curl/curl.h>

#include <mutex>

void InetGlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

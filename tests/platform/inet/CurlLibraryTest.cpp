// libcurl loaded on first use: found whole, or refused with the reason.

#include "platform/inet/CurlLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CurlLibraryTest, LoadsEveryFunctionOrSaysWhatIsMissing)
{
    struct Case {
        const char* file;
        const char* errorHas; // null: loads
    };
    const Case cases[] = {
        {"libcurl.so.4", nullptr},
        {"libqrw-no-such-curl.so.4", "libqrw-no-such-curl.so.4"},
        {"libz.so.1", "libcurl has no function curl_global_init"}, // a library, but not libcurl
    };
    for (const Case& c : cases) {
        std::string error;
        std::unique_ptr<CurlLibrary> api = LoadCurlLibrary(c.file, &error);
        if (!c.errorHas) {
            ASSERT_NE(api, nullptr) << c.file << ": " << error;
            EXPECT_NE(api->url_cleanup, nullptr) << "the last function is found too";
            continue;
        }
        EXPECT_EQ(api, nullptr) << c.file;
        EXPECT_NE(error.find(c.errorHas), std::string::npos) << c.file << ": " << error;
    }
}

TEST(CurlLibraryTest, TheProcessLibraryIsLoadedOnceAndSetUp)
{
    const CurlLibrary* first = Curl();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Curl(), first);
    CURL* curl = first->easy_init();
    ASSERT_NE(curl, nullptr) << "the global set-up is done";
    first->easy_cleanup(curl);
}

} // namespace

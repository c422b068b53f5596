/*
 * Tries the hard link through the overload that reports into an error code, so that a failure
 * leads to the copy instead of an exception.
 */
#include "tests/support/LinkOrCopy.h"

#include <system_error>

namespace qrwtest {

void LinkOrCopy(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::error_code linked;
    std::filesystem::create_hard_link(from, to, linked);
    if (linked)
        std::filesystem::copy_file(from, to);
}

} // namespace qrwtest

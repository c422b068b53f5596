#pragma once

#include <filesystem>

namespace qrwtest {

// Puts the file `from` at `to` as a hard link, or as a copy where the two folders are on
// different file systems: a test's program folder then costs no disk for the program, which
// is some 150 MB in a sanitizer build and is placed once for every client a test starts.
// Throws std::filesystem::filesystem_error when neither can be made.
void LinkOrCopy(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace qrwtest

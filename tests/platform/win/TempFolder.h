#pragma once
// A fresh folder per test (tests/support/TempFolder.h) with the files in it named by '/'.

#include "tests/support/TempFolder.h"

#include <string>

namespace wintest {

class TempFolder : public qrwtest::TempFolder {
public:
    TempFolder() : qrwtest::TempFolder("win") {}

    std::string operator/(const std::string& name) const { return File(name); }
};

} // namespace wintest

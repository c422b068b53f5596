#pragma once

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// A fresh folder for one test, named after it and removed afterwards
// (tests/support/TempFolder.h); its files are named relative to it.
class TestFolder : public qrwtest::TempFolder {
public:
    TestFolder() : qrwtest::TempFolder(TestName()) {}

    // The folder with a trailing '/', or a file in it.
    std::string Path(const std::string& name = "") const { return qrwtest::TempFolder::Path() + "/" + name; }

    void Write(const std::string& name, const std::string& bytes) const
    {
        qrwtest::TempFolder::Write(Path(name), bytes);
    }
    std::string Read(const std::string& name) const { return qrwtest::TempFolder::Read(Path(name)); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }

private:
    static std::string TestName()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return info ? info->name() : "test";
    }
};

#pragma once

#include <string>

namespace qrwtest {

// For as long as it lives, the program file is <folder>/<name>: the platform's, the network
// library's, the rules' and the engine's program folder all become folder. Restores the
// running program when it goes.
class ScopedProgramFolder {
public:
    explicit ScopedProgramFolder(const std::string& folder, const std::string& name = "vkbr");
    ~ScopedProgramFolder();
    ScopedProgramFolder(const ScopedProgramFolder&) = delete;
    ScopedProgramFolder& operator=(const ScopedProgramFolder&) = delete;
};

} // namespace qrwtest

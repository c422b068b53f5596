#pragma once

#include <string>

namespace qrwtest {

// The test process's own system folder (VKBR_SYSTEM_DIR, where the hall settings file and the
// machine id live): a TempFolder named by tag, made and set at the first call, removed when
// the process ends. Its path.
const std::string& UseOwnSystemFolder(const std::string& tag);

} // namespace qrwtest

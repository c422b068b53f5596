/*
 * Joins folder and name into one path, adding '/' only where the folder lacks a separator, and
 * keeps it as the module file name override until destruction.
 */
#include "tests/support/ProgramFolder.h"

#include "platform/win/Path.h"

namespace qrwtest {

ScopedProgramFolder::ScopedProgramFolder(const std::string& folder, const std::string& name)
{
    const bool separated = !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
    SetModuleFileNameOverride((folder + (separated ? "" : "/") + name).c_str());
}

ScopedProgramFolder::~ScopedProgramFolder() { SetModuleFileNameOverride(nullptr); }

} // namespace qrwtest

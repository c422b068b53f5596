/*
 * Function-local statics make the folder and set the variable once; a later call with another tag
 * still returns the first folder.
 */
#include "tests/support/SystemFolder.h"

#include <cstdlib>

#include "tests/support/TempFolder.h"

namespace qrwtest {

const std::string& UseOwnSystemFolder(const std::string& tag)
{
    static const TempFolder folder{tag};
    static const bool bSet = setenv("VKBR_SYSTEM_DIR", folder.Path().c_str(), 1) == 0;
    (void)bSet;
    return folder.Path();
}

} // namespace qrwtest

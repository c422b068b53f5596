#pragma once
// The names in the folder of the process sockets:
//   p<pid>-<random>        a process's socket
//   w<handle, 8 hex>       symbolic link to the socket of the process that offers the window
//   c<class, hex>.<handle> the same, listed under the window's class (ASCII lower-cased)
// Names are made atomically (a link that exists is never replaced while its owner
// serves it); a dead owner's names are removed by whoever meets them.

#include <string>
#include <vector>

#include "platform/win/Types.h"

namespace ipcimpl {

std::string WindowName(uint32_t handle);
std::string ClassPrefix(const std::string& className);
// The handles listed under a class name (those whose owner still serves them first is up to the caller).
std::vector<uint32_t> ClassMembers(const std::string& folder, const std::string& className);

// Makes folder/name a link to target. A leftover whose owner died is removed
// first; false when a live owner holds the name or the link cannot be made.
bool ClaimName(const std::string& folder, const std::string& name, const std::string& target);
// Removes every socket nobody serves and every dangling link.
void SweepFolder(const std::string& folder);

} // namespace ipcimpl

#pragma once
// Paths the stand-ins take from their command line. Each is made absolute once, at start,
// against the working folder, as a shell user means it: every file named from it afterwards
// is then the same one whoever opens it (the profile functions would take a relative name
// against the program's folder, the file functions against the working folder).

#include <string>

// Whether a GBK path starts at the root ('/' or '\').
bool IsAbsolutePath(const std::string& gbkPath);
// gbkPath as it is when absolute, else under the working folder; false with a reason when
// the working folder cannot be named.
bool MakeAbsolutePath(const std::string& gbkPath, std::string& absolute, std::string& error);

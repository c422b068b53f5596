#pragma once
// The resident memory of a process, as the kernel counts it.

#include <fstream>
#include <string>

namespace benchtable {

// VmRSS of /proc/<process>/status in MB ("self" or a pid); 0 when it cannot be read.
inline double ResidentMegabytes(const std::string& process)
{
    std::ifstream in("/proc/" + process + "/status");
    std::string key;
    while (in >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            in >> kb;
            return kb / 1024.0;
        }
        in.ignore(1 << 12, '\n');
    }
    return 0;
}

} // namespace benchtable

#include "tests/support/ProcStatus.h"

#include <dirent.h>

#include <fstream>
#include <sstream>

namespace qrwtest {

namespace {

std::string ProcPath(int pid, const std::string& file)
{
    return "/proc/" + (pid == 0 ? std::string("self") : std::to_string(pid)) + "/" + file;
}

long StatusKb(int pid, const std::string& field)
{
    std::ifstream in(ProcPath(pid, "status"));
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(field + ":", 0) == 0) {
            long kb = -1;
            std::istringstream(line.substr(field.size() + 1)) >> kb;
            return kb;
        }
    }
    return -1;
}

} // namespace

long ResidentKb(int pid) { return StatusKb(pid, "VmRSS"); }

long PeakResidentKb(int pid) { return StatusKb(pid, "VmHWM"); }

bool ResetPeakResident(int pid)
{
    std::ofstream out(ProcPath(pid, "clear_refs"));
    out << "5";
    out.flush();
    return out.good();
}

std::vector<int> ChildProcesses(const std::string& name)
{
    std::vector<int> found;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr)
        return found;
    while (dirent* task = readdir(tasks)) {
        if (task->d_name[0] == '.')
            continue;
        std::ifstream children(std::string("/proc/self/task/") + task->d_name + "/children");
        for (int pid = 0; children >> pid;) {
            std::string comm;
            std::ifstream in(ProcPath(pid, "comm"));
            std::getline(in, comm);
            if (comm == name)
                found.push_back(pid);
        }
    }
    closedir(tasks);
    return found;
}

} // namespace qrwtest

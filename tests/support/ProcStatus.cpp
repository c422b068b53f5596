/*
 * Reads and resets figures of a process through its files under /proc, where id 0 stands for the
 * calling process. The memory figures share StatusKb, and all paths to a process come from
 * ProcPath. A process that is gone gives -1, false or no children, not an exception.
 */
#include "tests/support/ProcStatus.h"

#include <dirent.h>
#include <unistd.h>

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
        // The colon makes the whole field name match; the number is then read past the blanks and
        // stops before its unit.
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

long CpuMs(int pid)
{
    std::ifstream in(ProcPath(pid, "stat"));
    std::string stat;
    std::getline(in, stat);
    // The fields after the command name, which ends at the last ')': utime and stime are the
    // 12th and 13th of them.
    const size_t end = stat.rfind(')');
    if (end == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(end + 1));
    std::string field;
    for (int i = 0; i < 11 && fields >> field; ++i) {
    }
    long utime = -1, stime = -1;
    if (!(fields >> utime >> stime))
        return -1;
    // Clock ticks become milliseconds: 37 ticks at 100 a second give 37000 / 100 = 370. Dividing
    // first would lose the part of a second.
    return (utime + stime) * 1000L / sysconf(_SC_CLK_TCK);
}

bool ResetPeakResident(int pid)
{
    std::ofstream out(ProcPath(pid, "clear_refs"));
    out << "5";
    // The text may sit in the stream's buffer until now, so a refused write shows only after the
    // flush.
    out.flush();
    return out.good();
}

std::vector<int> ChildProcesses(const std::string& name, int parent)
{
    std::vector<int> found;
    const std::string taskFolder = ProcPath(parent, "task");
    DIR* tasks = opendir(taskFolder.c_str());
    if (tasks == nullptr)
        return found;
    // The kernel lists children under the thread that forked them, so every thread's list is read,
    // not just the main one's.
    while (dirent* task = readdir(tasks)) {
        if (task->d_name[0] == '.')
            continue;
        std::ifstream children(taskFolder + "/" + task->d_name + "/children");
        for (int pid = 0; children >> pid;) {
            std::string comm;
            std::ifstream in(ProcPath(pid, "comm"));
            std::getline(in, comm);
            // The kernel cuts this name to 15 characters, so a longer one given here finds
            // nothing.
            if (comm == name)
                found.push_back(pid);
        }
    }
    closedir(tasks);
    return found;
}

} // namespace qrwtest

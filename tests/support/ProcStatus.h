#pragma once
// What /proc tells of a process: its memory, and this process's children by name.

#include <string>
#include <vector>

namespace qrwtest {

// Resident memory (VmRSS) and its peak since the start or the last reset (VmHWM), in KB, of
// the process (0: this one); -1 when it cannot be read.
long ResidentKb(int pid = 0);
long PeakResidentKb(int pid = 0);
// The processor time the process (0: this one) has taken, user and system, in ms; -1 when it
// cannot be read.
long CpuMs(int pid = 0);
// Starts the peak again from the resident memory of now; false when it cannot.
bool ResetPeakResident(int pid = 0);

// The ids of the children of a process (0: this one) whose command name is name, running or
// not yet reaped.
std::vector<int> ChildProcesses(const std::string& name, int parent = 0);

} // namespace qrwtest

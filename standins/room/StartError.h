#pragma once
// How a stand-in's main ends before it runs: the message and the exit code.

#include <string>

// "<program>: <why>" and "usage: <usage>" on standard error; 2, a bad command line.
int UsageError(const char* pszProgram, const char* pszUsage, const std::string& why);
// "<program> failed: <why>" as an event line; 1, a start that failed.
int StartFailed(const char* pszProgram, const std::string& why);

#pragma once
// A stand-in's events, one line each on standard output (UTF-8), so that a user and the
// tests can follow it. Safe from any thread. Nothing secret is ever passed here.

// printf-style; the text is GBK, as every text of the system, and printed as UTF-8, with each
// control byte written as \xNN.
void Say(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

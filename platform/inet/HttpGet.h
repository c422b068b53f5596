#pragma once

// In place of CInternetSession's HTTP GET: the program's one fetcher of web content.

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

// Fetches the address (http or https only; any other scheme, a user part or a bad
// address is refused) without following redirects, so the caller sees each hop.
// The body goes into bytes as it came (binary); status gets the HTTP code. A body
// longer than cap ends the transfer as a failure. *location gets the Location
// header of a redirect, resolved against the address (may be null). False on any
// failure (bytes cleared), after a connect time-out, a stall time-out or totalMs in all
// (a server that trickles cannot hold the caller longer), or within 50 ms of *cancel
// turning true.
constexpr long INET_TOTAL_TIMEOUT_MS = 20000;
bool InetHttpGet(const std::string& url, size_t cap, std::vector<unsigned char>* bytes, long* status,
                 std::string* location = nullptr, const std::atomic<bool>* cancel = nullptr,
                 long totalMs = INET_TOTAL_TIMEOUT_MS);

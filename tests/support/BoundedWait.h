#pragma once
// Every wait of the tests has a bound and a name: a wait for what never comes ends within its
// bound and says what it waited for, how long, and what it saw last, so that a fault fails the
// test that meets it, naming it, instead of the whole program running into its time-out.

#include <functional>
#include <string>

namespace qrwtest {

struct WaitOptions {
    int ms = 5000; // real time: a stepped clock neither moves nor ends it
    // Runs between two looks, after a 1 ms sleep: the calling thread's messages, a stepped clock.
    std::function<void()> between = nullptr;
    // What was last seen, for the failure: the count so far, the state a thread is in.
    std::function<std::string()> seen = nullptr;
};

// Looks at `done` until it holds: empty then. Once the bound has passed, what the test fails
// with: "<what> did not come within N ms", and "; last seen: ..." when `seen` is given.
[[nodiscard]] std::string WaitFor(const std::string& what, const std::function<bool()>& done,
                                  const WaitOptions& options = {});

} // namespace qrwtest

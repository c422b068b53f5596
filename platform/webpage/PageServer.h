#pragma once
// The page process's side of the conversation with the view (PageRecords.h): the page it is
// given, built with the style sheets and images it asks the view for, then drawn at each
// size the view asks for, into the memory file the view hands over with the request.

namespace web {

// Exit codes of the page process.
constexpr int PAGE_EXIT_DONE = 0;      // the view closed the socket
constexpr int PAGE_EXIT_PROTOCOL = 2;  // a message out of turn or past its bounds
constexpr int PAGE_EXIT_BOUNDS = 3;    // the markup is past the page's first bounds
constexpr int PAGE_EXIT_NO_MEMORY = 4; // an allocation failed: past the address-space limit
constexpr int PAGE_EXIT_NO_LIMITS = 5; // the kernel's limits could not be set: no page is read

// Serves the view on the socket until it closes; the exit code.
int ServePage(int fd);

} // namespace web

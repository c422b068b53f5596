#pragma once

// libcurl's global set-up is not thread-safe in this release: done once, first use.
void InetGlobalInit();

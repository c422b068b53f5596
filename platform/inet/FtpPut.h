#pragma once

// In place of WinINet's FTP session: one binary upload of one local file.

struct FTP_TARGET {
    const char* host; // host name or address only
    unsigned port;    // 1..65535
    const char* user; // empty: anonymous
    const char* password;
};

// Connects in active mode (the server opens the data connection to this host)
// and stores the file under remotePath (folders separated by '/'). localPath
// is a GBK path with '\' or '/'. False on any failure, after libcurl's own
// time-outs.
bool InetFtpPutFile(const FTP_TARGET& target, const char* localPath, const char* remotePath);

// A host that can go into a URL unchanged: letters, digits, '.', '-', '_' and
// ':' (IPv6), nothing that could start a user, path, query or header.
bool InetIsPlainHost(const char* host);

#pragma once
// Python's http.server on a loopback port of its own choosing, serving a folder of the
// test's; ended with its process on destruction.

#include <string>

class WebServer {
public:
    explicit WebServer(const std::string& strFolder);
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // 0 when the server did not come up.
    int Port() const { return m_nPort; }
    // "http://127.0.0.1:PORT" followed by the path.
    std::string Url(const std::string& strPath) const;

private:
    int m_pid = -1;
    int m_nPort = 0;
};

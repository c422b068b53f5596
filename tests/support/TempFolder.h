#pragma once

#include <string>

namespace qrwtest {

// A fresh folder under $TMPDIR (or /tmp) named qrw-<tag>-XXXXXX, removed with everything
// in it. Its path is plain ASCII when $TMPDIR is, so it reads the same as GBK and as UTF-8.
class TempFolder {
public:
    explicit TempFolder(const std::string& tag = "test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, without a trailing '/' (empty when it could not be made).
    const std::string& Path() const { return m_path; }
    // A file in the folder.
    std::string File(const std::string& name) const { return m_path + "/" + name; }

    static void Write(const std::string& path, const std::string& bytes);
    static std::string Read(const std::string& path);

private:
    std::string m_path;
};

} // namespace qrwtest

#pragma once

#include "platform/shell/Shell.h"
#include "tests/engine/util/TestFolder.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

// A stand-in for xdg-open: a script that appends its argument count, its arguments and the
// descriptors it holds to a file of the test's folder.
class ShellOpener {
public:
    explicit ShellOpener(const std::string& folder) : m_script(folder + "/opener.sh"), m_out(folder + "/opened.txt")
    {
        std::ofstream(m_script) << "#!/bin/sh\nprintf 'argc=%s\\n' \"$#\" >> '" << m_out
                                << "'\nfor a in \"$@\"; do printf 'arg=%s\\n' \"$a\" >> '" << m_out
                                << "'; done\nls /proc/$$/fd | tr '\\n' ' ' >> '" << m_out << "'\necho >> '" << m_out
                                << "'\n";
        chmod(m_script.c_str(), 0700);
        ShellSetOpener(m_script.c_str());
    }
    ~ShellOpener() { ShellSetOpener(nullptr); }

    // Everything the opener wrote so far, after every child has ended.
    std::string Output() const
    {
        ShellWaitIdle(10000);
        std::ifstream in(m_out);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void Reset() const
    {
        ShellWaitIdle(10000);
        std::filesystem::remove(m_out);
    }

private:
    std::string m_script;
    std::string m_out;
};

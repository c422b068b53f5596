// The 12 voice phrases in Mandarin, each in a female and a male voice. espeak-ng speaks
// them into WAV and oggenc codes them with a fixed stream serial, so every build gives
// the same bytes.

#include "tools/skingen/Sounds.h"

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The card table's voice phrases, in their index order.
const char8_t* const kPhrases[] = {
    u8"艾，这牌打得好",
    u8"白急呼，俺寻思寻思",
    u8"保子恁，再不蹦出来俺就死连",
    u8"你牌怎么打这么差",
    u8"恁个狗腿儿，俺用棍子闷杀你",
    u8"头科是俺的，白和俺抢",
    u8"完了完了，打岔了",
    u8"俺打不了，恁打",
    u8"俺用棍子闷杀恁",
    u8"小心，可能有棍",
    u8"你要不了，就让俺来",
    u8"这牌不孬啊",
};

void Run(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error(args[0] + " cannot be started (is it installed?)");
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(args[0] + " failed");
}

std::vector<uint8_t> ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty())
        throw std::runtime_error("nothing in " + path.string());
    return bytes;
}

} // namespace

void SpeakVoices(SkinOutput& out, const std::filesystem::path& work)
{
    std::filesystem::create_directories(work);
    const std::string wav = (work / "voice.wav").string(), ogg = (work / "voice.ogg").string();
    for (size_t i = 0; i < std::size(kPhrases); ++i) {
        for (int female = 0; female < 2; ++female) {
            Run({"espeak-ng", "-v", female ? "cmn+f3" : "cmn", "-s", "150", "-w", wav, Str(kPhrases[i])});
            Run({"oggenc", "-Q", "-q", "3", "-s", std::to_string(2100 + i * 2 + size_t(female)), "-o", ogg, wav});
            out.Data(Pack::Common, Text(female ? u8"women_zc_" : u8"man_zc_") + kPhrases[i] + u8".ogg", ReadAll(ogg));
        }
    }
    std::filesystem::remove(wav);
    std::filesystem::remove(ogg);
}

// A page through the web view's page process, as the view runs it: the input holds the page's
// markup, one style sheet and one image file, cut apart by "\n--\n". Every style sheet the
// page asks for is that sheet, every image that file, served from memory. Each input must end
// as a checked drawing or a failure within what a page may take: its process within its
// processor time and address space (told by its usage once reaped), the step within its
// deadline, this process no larger by more than a drawing, and the fetches within their
// counts. Among the seeds are the pages of tests/support/HostilePages.cpp, which run to those
// bounds: without them the run fails on those seeds.
// A page whose process was done well within the bounds is built, laid out at two widths and
// drawn in this process too, where the sanitizers watch every read and write.

#include <litehtml/litehtml.h>

#include <time.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "platform/web/PageProcess.h"
#include "platform/webpage/PageDocument.h"
#include "platform/webpage/PageRecords.h"
#include "platform/webpage/PageStyle.h"
#include "tests/support/ProcStatus.h"

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 160;
const char kUrl[] = "http://fuzz.test/dir/page.html";
// What a page may take, with the margins of a loaded machine.
constexpr long kMaxStepMs = web::PAGE_MAX_STEP_MS + 2000;
constexpr long kMaxCpuMs = (web::PAGE_MAX_CPU_SECONDS + 1) * 1000L + 500;
constexpr long kMaxProcessKb = static_cast<long>(web::PAGE_MAX_ADDRESS_SPACE / 1024);
constexpr long kMaxGrowthKb = 64 * 1024;
// A page cheap enough in its process to be run in this one as well.
constexpr long kInProcessCpuMs = 1000;
constexpr long kInProcessKb = 256 * 1024;

long NowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

std::vector<std::string> Parts(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        const size_t cut = input.find("\n--\n", start);
        parts.push_back(input.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
        if (cut == std::string::npos || parts.size() == 3)
            break;
        start = cut + 4;
    }
    parts.resize(3);
    return parts;
}

void InThisProcess(const std::vector<std::string>& parts)
{
    static litehtml::context* context = [] {
        auto* c = new litehtml::context;
        c->load_master_stylesheet(web::PAGE_MASTER_CSS);
        return c;
    }();
    static web::PageDrawTarget target;
    if (target.Width() == 0)
        target.Resize(kWidth, kHeight);
    int fetches = 0;
    const auto fetcher = [&parts, &fetches](const std::string&, uint32_t kind, std::vector<unsigned char>* bytes) {
        ++fetches;
        const std::string& body = kind == web::PAGE_FETCH_STYLE ? parts[1] : parts[2];
        bytes->assign(body.begin(), body.end());
        return true;
    };
    web::BuiltPage page = web::BuildPage(parts[0], kUrl, context, kWidth, kHeight, fetcher);
    Check(fetches <= web::PAGE_MAX_STYLES + web::PAGE_MAX_IMAGES);
    web::PageDrawTarget half;
    half.Resize(kWidth / 2, kHeight);
    web::DrawPage(page, half);
    web::DrawPage(page, target);
    const web::PageLinks links = web::CollectPageLinks(page, kWidth, kHeight);
    const std::vector<uint8_t> body = web::EncodeDrawnPage(kWidth, kHeight, links);
    web::PageLinks read;
    Check(body.size() <= web::PageMessageLimit(web::PAGE_MSG_DRAWN) &&
          web::DecodeDrawnPage(body.data(), body.size(), kWidth, kHeight, &read));
    Check(fetches <= web::PAGE_MAX_STYLES + web::PAGE_MAX_IMAGES);
}

} // namespace

// The seeds hold pages of up to PAGE_CAP bytes, past libFuzzer's default longest input, which
// would cut them short.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static std::vector<char*> args(*argv, *argv + *argc);
    static std::string maxLen = "-max_len=" + std::to_string(web::PAGE_CAP + 64 * 1024);
    for (char* arg : args)
        if (std::string(arg).rfind("-max_len=", 0) == 0)
            return 0;
    args.insert(args.begin() + 1, maxLen.data());
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> parts = Parts(data, size);
    if (parts[0].size() > web::PAGE_CAP)
        return 0; // never handed to a page process: the view takes no larger page
    int fetches = 0;
    const auto fetcher = [&parts, &fetches](const std::string&, uint32_t kind, std::vector<uint8_t>* bytes) {
        ++fetches;
        const std::string& body = kind == web::PAGE_FETCH_STYLE ? parts[1] : parts[2];
        bytes->assign(body.begin(), body.end());
        return true;
    };
    const long before = qrwtest::ResidentKb();
    const long start = NowMs();
    web::PageProcess process(QRW_WEBPAGE, -1, fetcher);
    const web::PageProcess::Outcome outcome =
        process.Open(kUrl, std::vector<uint8_t>(parts[0].begin(), parts[0].end()), kWidth, kHeight);
    process.End();
    const long tookMs = NowMs() - start;
    const web::PageProcess::Usage usage = process.GetUsage();
    Check(outcome != web::PageProcess::Outcome::NotStarted && outcome != web::PageProcess::Outcome::Woken);
    Check(tookMs <= kMaxStepMs && usage.cpuMs <= kMaxCpuMs && usage.maxResidentKb <= kMaxProcessKb);
    Check(qrwtest::ResidentKb() - before <= kMaxGrowthKb);
    Check(fetches <= web::PAGE_MAX_STYLES + web::PAGE_MAX_IMAGES);
    if (outcome == web::PageProcess::Outcome::Drawn && usage.cpuMs < kInProcessCpuMs &&
        usage.maxResidentKb < kInProcessKb)
        InThisProcess(parts);
    return 0;
}

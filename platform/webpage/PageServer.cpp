/*
 * Answers one view over a socket, on one thread and one message at a time. Run takes the opening
 * message, and Open builds the page from it; while that build runs, Fetch asks the view for
 * resources over the same socket and waits for the answers. After that the loop alternates between
 * Draw, which fills the shared pixels and sends the links, and waiting for the next size. A
 * message out of turn ends the conversation with an exit code.
 */
#include "platform/webpage/PageServer.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/webpage/PageDocument.h"
#include "platform/webpage/PageRecords.h"
#include "platform/webpage/PageStyle.h"
#include "platform/webpage/PageText.h"
#include "platform/webpage/PageWire.h"

namespace web {

namespace {

class Server {
public:
    explicit Server(int fd) : m_fd(fd) { m_context.load_master_stylesheet(PAGE_MASTER_CSS); }

    int Run()
    {
        uint32_t kind = 0;
        std::vector<uint8_t> body;
        int pixelsFd = -1;
        PageWireResult got = ReceivePageMessage(m_fd, &kind, &body, &pixelsFd, true, {});
        if (got == PageWireResult::Closed)
            return PAGE_EXIT_DONE;
        if (got != PageWireResult::Done || kind != PAGE_MSG_OPEN)
            return Refuse(pixelsFd);
        int width = 0, height = 0;
        if (!Open(body, &width, &height))
            return Refuse(pixelsFd);
        // The message was well formed but no document came of it, which has an exit code of its
        // own.
        if (!m_page.document) {
            CloseFd(pixelsFd);
            return PAGE_EXIT_BOUNDS;
        }
        for (;;) {
            // Draw has closed pixelsFd by the time it returns, on success and on failure, and the
            // next receive resets it to -1, so no path closes it twice.
            if (!Draw(width, height, pixelsFd))
                return PAGE_EXIT_PROTOCOL;
            got = ReceivePageMessage(m_fd, &kind, &body, &pixelsFd, true, {});
            if (got == PageWireResult::Closed)
                return PAGE_EXIT_DONE;
            PageDrawRecord draw{};
            if (got != PageWireResult::Done || kind != PAGE_MSG_DRAW || body.size() != sizeof draw)
                return Refuse(pixelsFd);
            std::memcpy(&draw, body.data(), sizeof draw);
            width = draw.nWidth;
            height = draw.nHeight;
        }
    }

private:
    static void CloseFd(int fd)
    {
        if (fd >= 0)
            close(fd);
    }
    static int Refuse(int fd)
    {
        CloseFd(fd);
        return PAGE_EXIT_PROTOCOL;
    }

    bool Open(const std::vector<uint8_t>& body, int* pWidth, int* pHeight)
    {
        PageOpenRecord open{};
        if (body.size() < sizeof open)
            return false;
        std::memcpy(&open, body.data(), sizeof open);
        // The parts are bounded before they are added, and the sum must match the body exactly: an
        // address of 20 bytes and a page of 300 need 320 bytes after the record. The slices below
        // rely on this to stay inside the body.
        if (open.dwUrlSize > PAGE_MAX_URL || open.dwPageSize > PAGE_CAP ||
            body.size() != sizeof open + open.dwUrlSize + open.dwPageSize)
            return false;
        const char* at = reinterpret_cast<const char*>(body.data()) + sizeof open;
        const std::string url(at, open.dwUrlSize);
        const std::vector<unsigned char> page(at + open.dwUrlSize, at + open.dwUrlSize + open.dwPageSize);
        *pWidth = open.nWidth;
        *pHeight = open.nHeight;
        // Layout takes a negative side as 0, but the caller gets the raw number, which Draw then
        // refuses.
        m_page = BuildPage(PageTextToUtf8(page), url, &m_context, std::max(open.nWidth, 0), std::max(open.nHeight, 0),
                           [this](const std::string& u, uint32_t kind, std::vector<unsigned char>* bytes) {
                               return Fetch(u, kind, bytes);
                           });
        return true;
    }

    // Asks the view; false when it has nothing (or the conversation broke: then the next
    // message to the view fails too).
    bool Fetch(const std::string& url, uint32_t kind, std::vector<unsigned char>* bytes)
    {
        // Cleared first, so a false return leaves no bytes behind.
        bytes->clear();
        if (url.size() > PAGE_MAX_URL)
            return false;
        const PageFetchRecord record{kind, static_cast<uint32_t>(url.size())};
        if (SendPageMessage(m_fd, PAGE_MSG_FETCH,
                            {std::string_view(reinterpret_cast<const char*>(&record), sizeof record), url}, -1,
                            {}) != PageWireResult::Done)
            return false;
        uint32_t answer = 0;
        std::vector<uint8_t> body;
        int fd = -1;
        PageResourceRecord resource{};
        // No descriptor is allowed beside a resource: ReceivePageMessage closes one that comes and
        // reports Broken, so fd needs no closing here.
        if (ReceivePageMessage(m_fd, &answer, &body, &fd, false, {}) != PageWireResult::Done ||
            answer != PAGE_MSG_RESOURCE || body.size() < sizeof resource)
            return false;
        std::memcpy(&resource, body.data(), sizeof resource);
        if (resource.bFound == 0 || body.size() != sizeof resource + resource.dwSize)
            return false;
        bytes->assign(body.begin() + sizeof resource, body.end());
        return true;
    }

    // Draws at the size into the memory file (none for a view without pixels) and sends
    // the links; false when the size or the file is not what the view said.
    bool Draw(int width, int height, int pixelsFd)
    {
        const bool empty = width <= 0 || height <= 0;
        // Pixels and descriptor must come together: 800 by 600 without a file is refused, and so
        // is 800 by 0 with one.
        if (width < 0 || height < 0 || width > PAGE_MAX_SIDE || height > PAGE_MAX_SIDE || empty != (pixelsFd < 0)) {
            CloseFd(pixelsFd);
            return false;
        }
        const size_t size = static_cast<size_t>(width) * height * 4;
        void* shared = nullptr;
        if (!empty) {
            struct stat st {};
            // Writing to mapped pages past the end of a file raises SIGBUS, so the sizes must
            // match: 800 by 600 at 4 bytes a pixel is 1920000.
            if (fstat(pixelsFd, &st) != 0 || static_cast<size_t>(st.st_size) != size) {
                close(pixelsFd);
                return false;
            }
            shared = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, pixelsFd, 0);
            // The mapping stays valid without the descriptor.
            close(pixelsFd);
            if (shared == MAP_FAILED)
                return false;
        }
        if (!m_target.Resize(width, height)) {
            if (shared != nullptr)
                munmap(shared, size);
            return false;
        }
        DrawPage(m_page, m_target);
        // The copy ends before the drawn message goes out, so a view that waits for that message
        // reads a finished picture.
        if (shared != nullptr) {
            std::memcpy(shared, m_target.Pixels(), size);
            munmap(shared, size);
        }
        const std::vector<uint8_t> drawn = EncodeDrawnPage(width, height, CollectPageLinks(m_page, width, height));
        return SendPageMessage(m_fd, PAGE_MSG_DRAWN,
                               {std::string_view(reinterpret_cast<const char*>(drawn.data()), drawn.size())}, -1,
                               {}) == PageWireResult::Done;
    }

    int m_fd;
    // Declared before m_page so that it is destroyed after the page that was built with it.
    litehtml::context m_context;
    BuiltPage m_page;
    PageDrawTarget m_target;
};

} // namespace

int ServePage(int fd) { return Server(fd).Run(); }

} // namespace web

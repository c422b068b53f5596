#include "standins/gameserver/TestControls.h"

#include "standins/gameserver/ServerConnections.h"
#include "standins/gameserver/TableServer.h"

#include "framework/protocol/ReplyCodes.h"
#include "framework/protocol/RequestIds.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace {

bool Number(const std::string& text, long long& out)
{
    char* end = nullptr;
    out = std::strtoll(text.c_str(), &end, 0);
    return !text.empty() && *end == '\0';
}

bool Hex(const std::string& text, std::string& bytes)
{
    if (text.size() % 2)
        return false;
    for (size_t i = 0; i < text.size(); i += 2) {
        char* end = nullptr;
        const std::string pair = text.substr(i, 2);
        const long value = std::strtol(pair.c_str(), &end, 16);
        if (*end != '\0')
            return false;
        bytes.push_back(static_cast<char>(value));
    }
    return true;
}

} // namespace

bool RunTestControl(const std::string& line, CTableServer& table, CServerConnections& connections, std::string& error)
{
    std::istringstream in(line);
    std::string verb, a, b, c;
    in >> verb >> a >> b >> c;
    long long x = 0, y = 0;
    if (verb == "playing" && (a == "0" || a == "1")) {
        table.SetPlaying(a == "1");
        return true;
    }
    if (verb == "delay" && Number(a, x) && Number(b, y) && x > 0 && y >= 0 && y <= 600000) {
        connections.DelayNextReply(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
        return true;
    }
    if (verb == "release" && Number(a, x) && x > 0 && x <= UINT32_MAX) {
        if (!connections.ReleaseHeldReplies(static_cast<uint32_t>(x)))
            return error = "no reply held for " + a, false;
        return true;
    }
    if (verb == "refuse-leave" && Number(a, x) &&
        (x == REPLY_LEAVE_WAIT || x == REPLY_LEAVE_IN_GAME || x == REPLY_RESULT_PENDING)) {
        if (!b.empty() && !Number(b, y))
            return error = "refuse-leave wants CODE [SECONDS]", false;
        table.RefuseNextLeave(static_cast<uint32_t>(x), static_cast<int32_t>(y));
        return true;
    }
    if (verb == "refuse-protection" && Number(a, x) && x > 0 && x != REPLY_OK && x <= UINT32_MAX) {
        table.RefuseNextProtectionQuery(static_cast<uint32_t>(x));
        return true;
    }
    if (verb == "table-info" && Number(a, x)) {
        if (!table.PushTableInfo(static_cast<int32_t>(x)))
            return error = "nobody on chair " + a, false;
        return true;
    }
    if (verb == "hold-ready" && Number(a, x)) {
        if (!table.HoldRobotReady(static_cast<int32_t>(x)))
            return error = "no robot on chair " + a, false;
        return true;
    }
    if (verb == "drop" && Number(a, x)) {
        const uint32_t nConn = table.ConnectionOf(static_cast<int32_t>(x));
        if (!nConn)
            return error = "nobody on chair " + a, false;
        connections.Close(nConn, "test drop");
        return true;
    }
    std::string body;
    if (verb == "push" && Number(a, x) && Number(b, y) && y > 0 && Hex(c, body)) {
        if (!table.PushToChair(static_cast<int32_t>(x), static_cast<uint32_t>(y), body))
            return error = "nobody on chair " + a, false;
        return true;
    }
    error = "not a control: " + line;
    return false;
}

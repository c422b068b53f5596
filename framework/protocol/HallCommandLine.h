#pragma once
// The client's one argument from the hall: fifteen '|'-separated fields in double quotes. The
// stand-in lobby builds it; the client parses it and builds it again for its relaunch. GBK.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "net/Support.h"

constexpr int HALL_FIELDS_MIN = 9;
constexpr int HALL_FIELDS_MAX = 30;

struct HallCommandLine {
    int32_t nHallGameID = 0;
    std::string strServerHost;
    int32_t nHallRoomID = 0;
    int32_t nHallWindow = 0; // the hall window's handle as a signed 32-bit number
    int32_t nHallWord4 = 0;
    int32_t nUserID = 0;
    int32_t nHallTableNO = 0;
    int32_t nChairNO = 0; // a watcher's watched chair
    int32_t bLookOn = 0;
    int32_t bRelaunched = 0;
    std::string strTitle;
    int32_t nServerPort = 0;
    uint32_t dwOptions = 0;
    uint32_t dwConfigs = 0;
    uint32_t dwHallFlags = 0;
};

inline std::string BuildHallCommandLine(const HallCommandLine& line)
{
    char text[512];
    std::snprintf(text, sizeof text, "\"%d|%s|%d|%d|%d|%d|%d|%d|%d|%d|%s|%d|%d|%d|%d\"", line.nHallGameID,
                  line.strServerHost.c_str(), line.nHallRoomID, line.nHallWindow, line.nHallWord4, line.nUserID,
                  line.nHallTableNO, line.nChairNO, line.bLookOn, line.bRelaunched, line.strTitle.c_str(),
                  line.nServerPort, static_cast<int>(line.dwOptions), static_cast<int>(line.dwConfigs),
                  static_cast<int>(line.dwHallFlags));
    return text;
}

// Reads the fields of text into line; a field the text does not have leaves its member as it
// was. Returns the field count; below HALL_FIELDS_MIN the line is no hall's.
inline int ReadHallCommandLine(std::string text, HallCommandLine& line)
{
    // The hall quotes the whole field list; so does the relaunch.
    if (!text.empty() && text.front() == '"') {
        text.erase(0, 1);
        if (!text.empty())
            text.pop_back();
    }
    char* fields[HALL_FIELDS_MAX] = {};
    const int nFields = SplitString(text.data(), fields, HALL_FIELDS_MAX, nullptr);
    if (nFields < HALL_FIELDS_MIN)
        return nFields;
    auto number = [&](int i, int32_t& out) {
        if (i < nFields)
            out = std::atoi(fields[i]);
    };
    auto word = [&](int i, uint32_t& out) {
        if (i < nFields)
            out = static_cast<uint32_t>(std::atoi(fields[i]));
    };
    number(0, line.nHallGameID);
    line.strServerHost = fields[1];
    number(2, line.nHallRoomID);
    number(3, line.nHallWindow);
    number(4, line.nHallWord4);
    number(5, line.nUserID);
    number(6, line.nHallTableNO);
    number(7, line.nChairNO);
    number(8, line.bLookOn);
    number(9, line.bRelaunched);
    if (10 < nFields)
        line.strTitle = fields[10];
    number(11, line.nServerPort);
    word(12, line.dwOptions);
    word(13, line.dwConfigs);
    word(14, line.dwHallFlags);
    return nFields;
}

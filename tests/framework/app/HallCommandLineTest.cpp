// The hall command line as the lobby builds it and the client reads it back.

#include <gtest/gtest.h>

#include <string>

#include "framework/protocol/HallCommandLine.h"

namespace {

HallCommandLine Full()
{
    HallCommandLine line;
    line.nHallGameID = 22378;
    line.strServerHost = "127.0.0.1";
    line.nHallRoomID = 7;
    line.nHallWindow = -2147480000; // a handle with its high bit set
    line.nHallWord4 = 3;
    line.nUserID = 1001;
    line.nHallTableNO = 12;
    line.nChairNO = 4;
    line.bLookOn = 1;
    line.bRelaunched = 1;
    line.strTitle = "vkbr five seats";
    line.nServerPort = 24200;
    line.dwOptions = 0x4004;
    line.dwConfigs = 0x80000008; // the top bit travels as a negative number
    line.dwHallFlags = 0x20000;
    return line;
}

void ExpectSame(const HallCommandLine& a, const HallCommandLine& b)
{
    EXPECT_EQ(a.nHallGameID, b.nHallGameID);
    EXPECT_EQ(a.strServerHost, b.strServerHost);
    EXPECT_EQ(a.nHallRoomID, b.nHallRoomID);
    EXPECT_EQ(a.nHallWindow, b.nHallWindow);
    EXPECT_EQ(a.nHallWord4, b.nHallWord4);
    EXPECT_EQ(a.nUserID, b.nUserID);
    EXPECT_EQ(a.nHallTableNO, b.nHallTableNO);
    EXPECT_EQ(a.nChairNO, b.nChairNO);
    EXPECT_EQ(a.bLookOn, b.bLookOn);
    EXPECT_EQ(a.bRelaunched, b.bRelaunched);
    EXPECT_EQ(a.strTitle, b.strTitle);
    EXPECT_EQ(a.nServerPort, b.nServerPort);
    EXPECT_EQ(a.dwOptions, b.dwOptions);
    EXPECT_EQ(a.dwConfigs, b.dwConfigs);
    EXPECT_EQ(a.dwHallFlags, b.dwHallFlags);
}

} // namespace

TEST(HallCommandLine, WhatTheBuilderWritesTheReaderReadsBack)
{
    const HallCommandLine sent = Full();
    const std::string text = BuildHallCommandLine(sent);
    EXPECT_EQ(text.front(), '"');
    EXPECT_EQ(text.back(), '"');
    HallCommandLine read;
    EXPECT_EQ(ReadHallCommandLine(text, read), 15);
    ExpectSame(read, sent);
}

TEST(HallCommandLine, AFieldTheLineLacksKeepsItsValue)
{
    struct Case {
        const char* name;
        std::string text;
        int nFields;
        bool bRead; // the nine fields every hall line has were read
    };
    const Case cases[] = {
        {"nine fields, unquoted", "1|h|2|3|4|5|6|0|0", 9, true},
        {"nine fields, quoted", "\"1|h|2|3|4|5|6|0|0\"", 9, true},
        {"eight fields", "1|h|2|3|4|5|6|0", 8, false},
        {"empty: one empty field", "", 1, false},
    };
    for (const Case& c : cases) {
        HallCommandLine line = Full();
        EXPECT_EQ(ReadHallCommandLine(c.text, line), c.nFields) << c.name;
        HallCommandLine expected = Full();
        if (c.bRead) {
            expected.nHallGameID = 1;
            expected.strServerHost = "h";
            expected.nHallRoomID = 2;
            expected.nHallWindow = 3;
            expected.nHallWord4 = 4;
            expected.nUserID = 5;
            expected.nHallTableNO = 6;
            expected.nChairNO = 0;
            expected.bLookOn = 0;
        }
        ExpectSame(line, expected);
    }
}

#pragma once

#include "platform/win/Types.h"

#include <cstdint>
#include <string>

// Helpers shared by the framework, the card table and the stand-ins for the hall
// (the lobby program) and for user-facing text. No state of their own: the machine id
// lives in the hall settings file. The '|' splitter and the blank trimmer are
// the support functions' SplitString and TrimSpaces (net/Support.h).

// The hall settings file: "wzhd.ini" in the system folder, section "SYSTEM".
std::string GetHallSettingsPath();

// Copies the hardware addresses of the Ethernet adapters one after the other
// into the zeroed 128-byte block while the next one still fits. Returns how
// many were copied, 0 for none.
int CollectEthernetMacs(uint8_t (&block)[128]);

// The machine id into a 32-byte buffer: the hex text of the Ethernet
// addresses, else the stored "UniqueID", else a new random id that is stored.
void GetMachineUniqueID(char* pszId);

// "ExePath" of the hall settings file (empty when missing).
std::string GetHallExePath();
// Drive and directory of the hall program, ending in a backslash; empty when
// the hall's path is missing.
std::string GetHallDir();
// The browser's host whitelist file under the hall folder.
std::string GetAdvertDomainFilePath();

// Copies the wealth title of a silver amount into pszOut (at least 16 bytes)
// and returns pszOut.
char* GetWealthTitle(int32_t nAmount, char* pszOut);

// Three blank-separated decimals red, green, blue; a missing one repeats the
// last text read. The default for an empty text.
COLORREF ParseRgbColor(const char* pszText, COLORREF crDefault);

std::string IntToString(int n);

// Copies GBK text into a destination of n bytes; a longer text is cut with an
// ellipsis, never splitting a double-byte character.
void TruncateDbcsString(const char* pszSource, char* pszDest, int n);

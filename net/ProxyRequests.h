#pragma once
// The bytes of the proxy protocols: SOCKS4 and 4A, SOCKS5 with RFC 1929 user and password, and
// HTTP CONNECT with Basic credentials. Addresses and ports are in network byte order.

#include "platform/win/Types.h"

#include <cstdint>
#include <string>
#include <vector>

// Head of a SOCKS4 request and the whole of a SOCKS4 reply.
#pragma pack(push, 1)
struct Socks4Record {
    BYTE bVersion; // 4 in a request, 0 in a reply
    BYTE bCode;    // command (1 connect, 2 bind) or reply code (90 granted)
    USHORT nPort;
    ULONG nAddress;
};
#pragma pack(pop)
static_assert(sizeof(Socks4Record) == 8);

constexpr BYTE SOCKS4_GRANTED = 90;
constexpr BYTE SOCKS5_VERSION = 5;
constexpr BYTE SOCKS5_METHOD_NONE = 0;
constexpr BYTE SOCKS5_METHOD_USER = 2;
constexpr BYTE SOCKS5_NO_METHOD = 0xFF;
constexpr BYTE SOCKS5_ATYP_IPV4 = 1;
constexpr BYTE SOCKS5_ATYP_NAME = 3;
constexpr BYTE SOCKS5_ATYP_IPV6 = 4;
// What a SOCKS5 reply's length is known from: version, code, reserved, type, first address byte.
constexpr DWORD SOCKS5_REPLY_HEAD = 5;
// A name field holds at most this many bytes (one length byte); so do user and password.
constexpr size_t SOCKS_MAX_FIELD = 255;

// The request (command 1 or 2); with address 0 the 4A form: 0.0.0.1 and the host name after the
// empty user id.
std::vector<uint8_t> BuildSocks4Request(BYTE bCommand, USHORT nPort, ULONG nAddress, const std::string& strHost);

// The method offer: no authentication only, or user/password and then none.
std::vector<uint8_t> BuildSocks5Greeting(bool bAuth);
// The RFC 1929 request; false when the user or the password is empty or over 255 bytes.
bool BuildSocks5Auth(const std::string& strUser, const std::string& strPassword, std::vector<uint8_t>& request);
// The request by address, or by name when the address is 0; false for an empty name or one over
// 255 bytes.
bool BuildSocks5Request(BYTE bCommand, USHORT nPort, ULONG nAddress, const std::string& strHost,
                        std::vector<uint8_t>& request);
// The whole length of a reply from its first SOCKS5_REPLY_HEAD bytes; 0 for an unknown address
// type.
DWORD Socks5ReplyLength(const uint8_t* pHead);

// A host name or dotted address that can stand in a request line: 1 to 255 letters, digits,
// '-', '.' and '_'.
bool IsValidHttpHost(const std::string& strHost);
// "user:password" in standard Base64 (RFC 4648: padded, no line breaks).
std::string EncodeBasicCredentials(const std::string& strUser, const std::string& strPassword);
// The CONNECT request for host:port (port in host byte order), with a Proxy-Authorization line
// when bAuth. The host must pass IsValidHttpHost.
std::string BuildHttpConnect(const std::string& strHost, USHORT nPort, bool bAuth, const std::string& strUser,
                             const std::string& strPassword);

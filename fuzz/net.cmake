# The network library's parsers over arbitrary bytes: the packet decoder and the frame reader.
qrw_fuzzer(net_decoder SOURCE ${CMAKE_SOURCE_DIR}/fuzz/net_decoder.cpp DEPS qrwnet)
qrw_fuzzer(net_frames SOURCE ${CMAKE_SOURCE_DIR}/fuzz/net_frames.cpp DEPS qrwnet)
# The proxy negotiation's reply parsing (SOCKS4, SOCKS5, HTTP) against a peer on loopback.
qrw_fuzzer(net_proxy SOURCE ${CMAKE_SOURCE_DIR}/fuzz/net_proxy.cpp DEPS qrwnet platform)

# The network library's parsers over arbitrary bytes: the packet decoder.
qrw_fuzzer(net_decoder SOURCE ${CMAKE_SOURCE_DIR}/fuzz/net_decoder.cpp DEPS qrwnet)

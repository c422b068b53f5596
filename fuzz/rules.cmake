# Throw requests, which reach the rules from clients.
qrw_fuzzer(rules_throw SOURCE ${CMAKE_SOURCE_DIR}/fuzz/rules_throw.cpp DEPS rules qrwnet platform)

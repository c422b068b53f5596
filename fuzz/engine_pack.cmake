# The resource pack reader over arbitrary pack images.
qrw_fuzzer(engine_pack SOURCE ${CMAKE_SOURCE_DIR}/fuzz/engine_pack.cpp DEPS engine)

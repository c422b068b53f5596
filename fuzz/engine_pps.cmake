# The pps image decoder over arbitrary files, with a re-encode round trip and draws of
# whatever it decodes.
qrw_fuzzer(engine_pps SOURCE ${CMAKE_SOURCE_DIR}/fuzz/engine_pps.cpp DEPS engine)

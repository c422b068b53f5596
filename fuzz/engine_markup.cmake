# The chat markup reader of the rich text box over arbitrary text.
qrw_fuzzer(engine_markup SOURCE ${CMAKE_SOURCE_DIR}/fuzz/engine_markup.cpp DEPS engine qrwnet platform qrw_test_support qrw_test_support_engine)

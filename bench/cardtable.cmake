# The card table's frame: the game's main window on the headless display, run by the engine
# window harness of the tests.
file(GLOB_RECURSE bench_cardtable_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/cardtable/*.cpp)
if(TARGET cardtable AND TARGET GTest::gtest)
  qrw_benchmark(bench_cardtable SOURCES ${bench_cardtable_srcs}
    ${CMAKE_SOURCE_DIR}/tests/engine/window/EngineWindowHarness.cpp
    DEPS cardtable framework engine qrwnet platform qrw_test_support GTest::gtest)
  target_compile_definitions(bench_cardtable PRIVATE QRW_BIN_DIR="${QRW_BIN_DIR}")
endif()

if(TARGET vkbr)
  # The client's start-up and memory, beside a bare SDL window program (the anchor).
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(QRW_BENCH_SDL REQUIRED IMPORTED_TARGET sdl2)
  add_executable(bench_bare_window ${CMAKE_CURRENT_SOURCE_DIR}/cardtable/bare_window/BareWindow.cpp)
  qrw_target_flags(bench_bare_window)
  target_link_libraries(bench_bare_window PRIVATE PkgConfig::QRW_BENCH_SDL)
  set_target_properties(bench_bare_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)

  qrw_benchmark(bench_client SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/cardtable/StartupBench.cpp
                DEPS framework engine qrwnet platform qrw_test_support)
  add_dependencies(bench_client vkbr bench_bare_window skin netkeys)
  target_compile_definitions(bench_client PRIVATE QRW_VKBR="$<TARGET_FILE:vkbr>"
                             QRW_BARE_WINDOW="$<TARGET_FILE:bench_bare_window>")
endif()

# The card table's frame: the game's main window on the headless display, run by the engine
# window harness of the tests.
if(TARGET cardtable AND TARGET GTest::gtest)
  qrw_benchmark(bench_cardtable SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/cardtable/table_frame_bench.cpp
    ${CMAKE_SOURCE_DIR}/tests/engine/window/EngineWindowHarness.cpp
    DEPS cardtable framework engine qrwnet platform qrw_test_support GTest::gtest)
  target_compile_definitions(bench_cardtable PRIVATE QRW_BIN_DIR="${QRW_BIN_DIR}")
endif()

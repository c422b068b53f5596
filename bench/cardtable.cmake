# The client's start-up and memory, beside a bare SDL window program (the anchor).
if(TARGET vkbr)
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

# An in-process table benchmark: the game's window on the build's default skin.
function(qrw_table_bench name source)
  if(NOT TARGET cardtable)
    return()
  endif()
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/cardtable/${source})
  qrw_target_flags(${name})
  target_link_libraries(${name} PRIVATE cardtable framework engine qrwnet platform qrw_test_support
                        benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE QRW_BIN_DIR="${QRW_BIN_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  add_dependencies(${name} skin)
endfunction()

# A full table's frame beside the frame memcpy. Its own main: the table is made once on the
# UI thread, where the benchmarks then run.
qrw_table_bench(bench_table TableFrameBench.cpp)

# The client's resident memory over ten rounds with every dialog opened and closed in each.
qrw_table_bench(bench_memory MemoryBench.cpp)

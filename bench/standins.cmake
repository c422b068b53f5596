# The stand-in game server's processor time at an idle table, in its real process.
if(TARGET gameserver)
  qrw_benchmark(bench_server SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/standins/IdleServerBench.cpp
                DEPS qrwnet platform qrw_test_support)
  add_dependencies(bench_server gameserver)
  target_compile_definitions(bench_server PRIVATE QRW_GAMESERVER="$<TARGET_FILE:gameserver>")
endif()

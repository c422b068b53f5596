file(GLOB_RECURSE bench_rules_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/rules/*.cpp)
if(TARGET rules)
  qrw_benchmark(bench_rules SOURCES ${bench_rules_srcs} DEPS rules qrwnet platform)
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(QRW_PIXMAN REQUIRED IMPORTED_TARGET pixman-1) # the blit anchors only
file(GLOB_RECURSE bench_engine_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/engine/*.cpp)
if(TARGET engine)
  qrw_benchmark(bench_engine SOURCES ${bench_engine_srcs} DEPS engine qrwnet platform qrw_test_support qrw_test_support_engine PkgConfig::QRW_PIXMAN)
endif()

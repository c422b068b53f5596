find_package(OpenSSL REQUIRED) # the AES anchor only
file(GLOB_RECURSE bench_net_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/net/*.cpp)
if(TARGET qrwnet)
  qrw_benchmark(bench_net SOURCES ${bench_net_srcs} DEPS qrwnet platform OpenSSL::Crypto)
endif()

# Shared build rules: warnings, the GBK execution charset, sanitizers, and the
# helpers that every folder uses to declare its library, tests, benchmarks and fuzzers.

if(QRW_SANITIZE STREQUAL "address")
  # The standard library's own bounds and precondition checks run in the same build.
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(QRW_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT QRW_SANITIZE STREQUAL "")
  message(FATAL_ERROR "QRW_SANITIZE must be empty, 'address' or 'thread'")
endif()

# The sanitizer trees' programs carry full debug information, which lld links in a fraction
# of the default linker's time; the Release tree keeps the default linker, as shipped.
if(NOT QRW_SANITIZE STREQUAL "" OR QRW_FUZZ)
  find_program(QRW_LLD ld.lld)
  if(QRW_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

if(QRW_FUZZ)
  # Undefined behaviour stops the fuzzer on the input that shows it, as a crash would.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Project code: warnings as errors; narrow literals are GBK at run time.
# Clang knows no GBK execution charset, so the fuzz build leaves it out.
function(qrw_target_flags target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wnon-virtual-dtor)
  if(NOT QRW_FUZZ)
    target_compile_options(${target} PRIVATE -fexec-charset=GBK)
    # GCC 12 at -O3 reports std::string's own operator+ as overlapping copies (GCC bug
    # 105329); the report names libstdc++'s char_traits, never our code.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
  else()
    # Widgets declare the engine's Create slots with their own arguments, as their
    # interfaces are laid out; clang's -Wall counts that hiding as a fault, GCC's does not.
    target_compile_options(${target} PRIVATE -Wno-overloaded-virtual)
  endif()
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

# qrw_gcc12_string_bounds(<target> <sources>...): GCC before 13 reports the copies that
# std::string's constructors and operator+ make through its own buffer as out of bounds,
# oversized or over-read (GCC bug 109299) in these test sources, built at -O2 with the precompiled
# GoogleTest header; the reports name libstdc++'s char_traits, never the sources' own code.
# Those sources, with that compiler only, build without the three warnings.
function(qrw_gcc12_string_bounds target)
  if(TARGET ${target} AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target}
      PROPERTIES COMPILE_OPTIONS "-Wno-array-bounds;-Wno-stringop-overflow;-Wno-stringop-overread")
  endif()
endfunction()

# qrw_library(<name> [DEPS <project targets>...] [PRIVATE <third-party libraries>...] [EXCLUDE <sub-folders>...])
# A static library made of every .cpp below the calling folder (sub-folders that are
# targets of their own keep their own CMakeLists.txt and are left out with EXCLUDE).
# DEPS are the project's targets whose headers the library includes (public: its headers
# may include theirs); PRIVATE are the third-party libraries only its sources see.
# scripts/check-layers holds every library to its folder's place in the layering and to
# linking exactly the targets it includes; the build writes what it needs to layers.txt.
function(qrw_library name)
  cmake_parse_arguments(A "" "" "DEPS;PRIVATE;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  set(excluded)
  foreach(ex ${A_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${ex}/")
    list(APPEND excluded ${ex})
  endforeach()
  if(NOT srcs)
    return() # the folder has no code yet
  endif()
  add_library(${name} STATIC ${srcs})
  qrw_target_flags(${name})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  if(A_PRIVATE)
    target_link_libraries(${name} PRIVATE ${A_PRIVATE})
  endif()
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE ";" "," deps "${A_DEPS}")
  set_property(GLOBAL APPEND PROPERTY QRW_LAYER_LINES "${name} ${folder} ${deps}")
  set_property(GLOBAL APPEND PROPERTY QRW_LIBRARIES ${name})
endfunction()

# A program that must run without sanitizers (the web page process, whose address-space limit a
# sanitizer's shadow memory would break) links, in the sanitizer and fuzz trees, copies of its
# libraries built without them. qrw_plain_copy(<library> [DEPS <project libraries>...]) makes
# <library>_plain of the library's sources, linking the copies of DEPS (call it for those first)
# and the library's own third-party libraries; its other project libraries are left out, so
# the program must not need them. Elsewhere <library>_plain is the library itself.
if(NOT QRW_SANITIZE STREQUAL "" OR QRW_FUZZ)
  set(QRW_PLAIN_COPIES ON)
else()
  set(QRW_PLAIN_COPIES OFF)
endif()

# A target of such a program: compiled and linked without sanitizers in the trees that have them.
function(qrw_plain_flags target)
  if(QRW_PLAIN_COPIES)
    target_compile_options(${target} PRIVATE -fno-sanitize=all)
    target_link_options(${target} PRIVATE -fno-sanitize=all)
  endif()
endfunction()

function(qrw_plain_copy lib)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  if(NOT QRW_PLAIN_COPIES)
    add_library(${lib}_plain ALIAS ${lib})
    return()
  endif()
  get_target_property(srcs ${lib} SOURCES)
  get_target_property(dirs ${lib} INCLUDE_DIRECTORIES)
  get_target_property(links ${lib} LINK_LIBRARIES)
  get_property(project GLOBAL PROPERTY QRW_LIBRARIES)
  add_library(${lib}_plain STATIC ${srcs})
  qrw_target_flags(${lib}_plain)
  qrw_plain_flags(${lib}_plain)
  target_include_directories(${lib}_plain PRIVATE ${dirs})
  foreach(l ${links})
    if(NOT l IN_LIST project)
      target_link_libraries(${lib}_plain PUBLIC ${l})
    elseif(l IN_LIST A_DEPS)
      target_link_libraries(${lib}_plain PUBLIC ${l}_plain)
    endif()
  endforeach()
endfunction()

# qrw_platform_folder(<folder> [DEPS <platform targets>...] [PRIVATE <third-party libraries>...])
# The library platform_<folder> of platform/<folder>/, called from that folder's CMakeLists.txt.
function(qrw_platform_folder folder)
  qrw_library(platform_${folder} ${ARGN})
endfunction()

# Writes the libraries declared so far for scripts/check-layers: one line per library,
# "<target> <folder> <deps separated by commas>". Called once, after every folder.
function(qrw_write_layers file)
  get_property(lines GLOBAL PROPERTY QRW_LAYER_LINES)
  string(REPLACE ";" "\n" text "${lines}")
  file(GENERATE OUTPUT ${file} CONTENT "${text}\n")
endfunction()

# qrw_executable(<name> [DEPS ...]): every .cpp in the calling folder.
function(qrw_executable name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  qrw_target_flags(${name})
  target_link_libraries(${name} PRIVATE ${A_DEPS})
endfunction()

# qrw_tests(<name> LABEL <label> [DEPS ...] [LONG <suite> ...] [SERIAL <suite> ...]): one
# GoogleTest executable made of every .cpp below the calling folder; each test case runs as its
# own CTest test, so tests must be safe to run in parallel (own temp folders, port 0).
# The LONG suites' cases (whole sessions of real programs) have a limit of ten minutes
# of their own, which the run's default limit does not shorten, and the label <label>-session;
# they start first even in a tree that has not run its tests yet (no measured times), so
# that a parallel run does not end waiting for one of them. The SERIAL suites' cases (answer
# times held to a bound) run alone, so that no other test of the run takes the cores they time.
function(qrw_tests name)
  cmake_parse_arguments(A "" "LABEL" "DEPS;LONG;SERIAL" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  set(deps)
  foreach(d ${A_DEPS})
    if(TARGET ${d} OR NOT d MATCHES "^[a-z_]+$")
      list(APPEND deps ${d})
    endif()
  endforeach()
  add_executable(${name} ${srcs})
  qrw_target_flags(${name})
  # The tests' own code builds at -Og in Release, in well under half the time -O3 takes and
  # with the flow warnings kept; the code under test is the libraries', built as shipped.
  target_compile_options(${name} PRIVATE $<$<CONFIG:Release>:-Og>)
  # GoogleTest's header is most of a small test source's parse: one precompiled copy per
  # program. ccache does not cache a source built with one unless its pch sloppiness is set,
  # so a build through a compiler launcher parses the header in each source as before.
  if(NOT CMAKE_CXX_COMPILER_LAUNCHER)
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h>)
  endif()
  target_link_libraries(${name} PRIVATE ${deps} GTest::gmock GTest::gtest_main)
  add_dependencies(${name} test_webpage)
  target_compile_definitions(${name} PRIVATE QRW_SOURCE_DIR="${CMAKE_SOURCE_DIR}" QRW_BIN_DIR="${QRW_BIN_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # The environment goes through a launcher: an ENVIRONMENT property with several
  # variables loses all but the first on its way through gtest_discover_tests.
  # The launcher also covers the test listing, so discovery sees the same setup.
  # The user's own system folder and registry store (what a real lobby wrote) are never
  # read: a test that names none gets an empty one of the build tree.
  # No session bus is there to find: without an address, SDL's D-Bus library forks to launch
  # one on each window's start, and under ThreadSanitizer such a child can hang before its exec.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "/usr/bin/env;DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/qrw-tests-have-no-session-bus;VKBR_SYSTEM_DIR=${CMAKE_BINARY_DIR}/tests/home/system;VKBR_REGISTRY_FILE=${CMAKE_BINARY_DIR}/tests/home/registry.ini;SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1;TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/tsan.supp")
  include(GoogleTest)
  if(NOT A_LONG AND NOT A_SERIAL)
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS ${A_LABEL})
    return()
  endif()
  list(TRANSFORM A_LONG APPEND ".*")
  list(TRANSFORM A_SERIAL APPEND ".*")
  set(apart ${A_LONG} ${A_SERIAL})
  list(JOIN apart ":" others)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    TEST_FILTER "-${others}"
    PROPERTIES LABELS ${A_LABEL})
  if(A_LONG)
    list(JOIN A_LONG ":" long)
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      TEST_FILTER "${long}"
      PROPERTIES LABELS ${A_LABEL}-session TIMEOUT 600 COST 1000)
  endif()
  if(A_SERIAL)
    list(JOIN A_SERIAL ":" serial)
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      TEST_FILTER "${serial}"
      PROPERTIES LABELS ${A_LABEL} RUN_SERIAL TRUE)
  endif()
endfunction()

# qrw_test_program(<name> SOURCE <file> DEPS <targets>... FOR <test program> DEFINE <macro>): a
# program that a test program runs (a peer process, a probe), built beside it in the tests
# folder; the test program has its path as <macro>.
function(qrw_test_program name)
  cmake_parse_arguments(A "" "SOURCE;FOR;DEFINE" "DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCE})
  qrw_target_flags(${name})
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_dependencies(${A_FOR} ${name})
  target_compile_definitions(${A_FOR} PRIVATE ${A_DEFINE}="$<TARGET_FILE:${name}>")
endfunction()

# qrw_benchmark(<name> [DEPS ...]): a Google Benchmark executable; never a test.
function(qrw_benchmark name)
  cmake_parse_arguments(A "" "" "DEPS;SOURCES" ${ARGN})
  if(NOT A_SOURCES)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  qrw_target_flags(${name})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# qrw_fuzzer(<name> SOURCE <file> [DEPS ...]): a libFuzzer target; its seed corpus is fuzz/corpus/<name>/.
function(qrw_fuzzer name)
  cmake_parse_arguments(A "" "SOURCE" "DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCE})
  qrw_target_flags(${name})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_dependencies(fuzzers ${name})
endfunction()

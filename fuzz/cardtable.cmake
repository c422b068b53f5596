# The game server's notifications to the card table, through the game's sink into its table
# on the headless window with the default skin. The display loop needs the main thread, so
# this target has its own main and links libFuzzer without one; libFuzzer runs on the UI thread.
if(TARGET cardtable)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-runtime-dir OUTPUT_VARIABLE qrw_rt_dir
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  add_executable(cardtable_notify ${CMAKE_SOURCE_DIR}/fuzz/cardtable_notify.cpp)
  qrw_target_flags(cardtable_notify)
  target_link_libraries(cardtable_notify PRIVATE cardtable framework engine qrwnet platform qrw_test_support
                        ${qrw_rt_dir}/libclang_rt.fuzzer_no_main-x86_64.a)
  target_compile_definitions(cardtable_notify PRIVATE QRW_BIN_DIR="${QRW_BIN_DIR}")
  set_target_properties(cardtable_notify PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_dependencies(fuzzers cardtable_notify)
  if(TARGET skin)
    add_dependencies(cardtable_notify skin)
  endif()
endif()

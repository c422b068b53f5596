# The platform layer's parsers of outside input: profile (ini) files and GBK paths.
qrw_fuzzer(ini_reader SOURCE ${CMAKE_SOURCE_DIR}/fuzz/ini_reader.cpp DEPS platform_win)
qrw_fuzzer(path_mapper SOURCE ${CMAKE_SOURCE_DIR}/fuzz/path_mapper.cpp DEPS platform_win)
# The image decoders through the platform's decoding entry, every format.
qrw_fuzzer(image_decoder SOURCE ${CMAKE_SOURCE_DIR}/fuzz/image_decoder.cpp DEPS platform_image)
# A page, its style sheet and its image through the web view's page process (the program of
# the tree, found by its path), then through the page's layout and drawing in the fuzzer.
find_package(litehtml REQUIRED)
qrw_fuzzer(web_view SOURCE ${CMAKE_SOURCE_DIR}/fuzz/web_view.cpp DEPS platform litehtml-static qrw_test_support)
add_dependencies(web_view webpage)
target_compile_definitions(web_view PRIVATE QRW_WEBPAGE="$<TARGET_FILE:webpage>")
# Records on the window socket as another process of the user may write them.
qrw_fuzzer(ipc_records SOURCE ${CMAKE_SOURCE_DIR}/fuzz/ipc_records.cpp DEPS platform_ipc platform_win)

# The platform layer's parsers of outside input: profile (ini) files and GBK paths.
qrw_fuzzer(ini_reader SOURCE ${CMAKE_SOURCE_DIR}/fuzz/ini_reader.cpp DEPS platform_win)
qrw_fuzzer(path_mapper SOURCE ${CMAKE_SOURCE_DIR}/fuzz/path_mapper.cpp DEPS platform_win)
# The image decoders through the platform's decoding entry, every format.
qrw_fuzzer(image_decoder SOURCE ${CMAKE_SOURCE_DIR}/fuzz/image_decoder.cpp DEPS platform_image)
# A page, its style sheet and its image through the web view's page container and layout.
find_package(litehtml REQUIRED)
qrw_fuzzer(web_view SOURCE ${CMAKE_SOURCE_DIR}/fuzz/web_view.cpp DEPS platform litehtml-static)
# Records on the window socket as another process of the user may write them.
qrw_fuzzer(ipc_records SOURCE ${CMAKE_SOURCE_DIR}/fuzz/ipc_records.cpp DEPS platform_ipc platform_win)

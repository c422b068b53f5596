# The hall's start-up blocks and the server's table blocks, read by the application object.
qrw_fuzzer(framework_startup SOURCE ${CMAKE_SOURCE_DIR}/fuzz/framework_startup.cpp DEPS framework engine qrwnet platform)
# The server's notifications, through the sink's dispatch.
qrw_fuzzer(framework_notify SOURCE ${CMAKE_SOURCE_DIR}/fuzz/framework_notify.cpp DEPS framework engine qrwnet platform)
# Other players' chat text through the peer-text sanitiser and the chat view's markup reader.
qrw_fuzzer(framework_peertext SOURCE ${CMAKE_SOURCE_DIR}/fuzz/framework_peertext.cpp DEPS framework engine qrwnet platform qrw_test_support qrw_test_support_engine)

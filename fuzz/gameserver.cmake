# The stand-in game server's request handler over arbitrary requests of several connections.
qrw_fuzzer(gameserver_requests SOURCE ${CMAKE_SOURCE_DIR}/fuzz/gameserver_requests.cpp DEPS gameservertable)

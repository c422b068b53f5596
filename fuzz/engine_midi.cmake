# The MIDI file reader over arbitrary files: header and track checks, every event in merge
# order, then the stream player's conversion on the null audio output.
qrw_fuzzer(engine_midi SOURCE ${CMAKE_SOURCE_DIR}/fuzz/engine_midi.cpp DEPS engine)

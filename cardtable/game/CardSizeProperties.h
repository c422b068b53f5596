#pragma once
// The engine core properties in which the game view publishes the table's card and board
// sizes at every layout, for the hands, the boards and the buttons.

#include <cstdint>

#include "framework/protocol/CoreProperties.h" // the three text colours
// Height of "PlayerBoardSmall".
constexpr int32_t PROP_BOARD_HEIGHT = 50016;
// The large card back: the own hand's card size.
constexpr int32_t PROP_LARGE_WIDTH = 50018;
constexpr int32_t PROP_LARGE_HEIGHT = 50019;
// The small card back: the other hands' and the pile's card size.
constexpr int32_t PROP_SMALL_WIDTH = 50020;
constexpr int32_t PROP_SMALL_HEIGHT = 50021;

#pragma once
// The four suit symbols as filled paths, and what a card value shows.

#include "tools/skingen/Draw.h"

// Suit of a card value (value / 13): 0 diamonds, 1 clubs, 2 hearts, 3 spades.
constexpr int kSuitCount = 4;
bool IsRedSuit(int suit);
Rgb SuitColor(int suit);
// Fills the symbol of the suit, `size` high, centred on (cx, cy); upside down when flipped.
void DrawSuit(cairo_t* cr, int suit, double cx, double cy, double size, bool flipped = false);

// "2" ... "10", "J", "Q", "K", "A" for value mod 13.
const char* RankLabel(int value);
constexpr int kSmallJoker = 52;
constexpr int kBigJoker = 53;
constexpr int kCardValues = 54;

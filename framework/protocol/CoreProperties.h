#pragma once
// The engine core's integer properties that the frame scene and the game view set and the side
// column, the advert bar, the popups and the card table read, one name each.

#include <cstdint>

//---- The advert bar's layout ----
constexpr int32_t PROPERTY_ADVERT_TABS = 50007; // the tabs stand on the line y = top + this
constexpr int32_t PROPERTY_ADVERT_HEADER = 50008;
constexpr int32_t PROPERTY_ADVERT_ROW = 50009;
constexpr int32_t PROPERTY_ADVERT_COLUMN = 50010;
constexpr int32_t PROPERTY_HORZ_SCROLL = 50011; // the height of the horizontal scroll bar's back
constexpr int32_t PROPERTY_BOARD_COUNT = 50012;

//---- Text colours, set anew by the game view at every layout ----
constexpr int32_t PROPERTY_OWN_CHAT = 50013;      // the own chat lines
constexpr int32_t PROPERTY_OTHER_NAME = 50014;    // other players' names and the table's notices
constexpr int32_t PROPERTY_RECEIVED_CHAT = 50015; // received chat lines

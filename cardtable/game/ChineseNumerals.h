#pragma once
// The numerals of the knockout header: a fixed table from zero to twenty.

#include <string>

// "零" .. "二十"; any other value, negative ones too, gives "N".
std::string NumberToChineseText(int nNumber);

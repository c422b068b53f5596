#pragma once
// The game's one rules object, which the view asks to recognise, compare and search cards.

class CVkBrTable;

CVkBrTable& GetVkBrRules();

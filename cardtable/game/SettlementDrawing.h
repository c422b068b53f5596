#pragma once
// The settlement drawing shared by the settlement box and the players' result box: the
// skin, one row per chair (role, name, place, 闷 mark, change), the open-play stamp, the
// outcome stamps and the sound by the own result.

#include <string>

#include "rules/TableInfo.h"

class Button;
class CanvasObject;
class UIObject;

// What the drawing takes from the application.
struct SettlementFacts {
    int nOwnChair = -1;
    bool bSilverRoom = false;
    std::string names[VKBR_CHAIRS];
};

// The skin image of a play mode: the landlord alone has a box of his own.
const char* SettlementSkin(int nPlayMode);
// The chairs of the five rows: the landlord, his ally, then the others in chair order. A
// landlord chair outside the table gives the chairs in order; an ally outside it, none.
void SettlementRows(const TableInfo& table, int rows[VKBR_CHAIRS]);
// The change text: "+12", "0", "-5".
std::string SettlementChangeText(int nChange);

// The box canvas of the skin of the table's play mode, on the top layer at the box depth.
CanvasObject* CreateSettlementCanvas(UIObject* pView, int nPlayMode);
// A four-frame button of the box that raises dwEvent on the view, its centre at
// (box left + dx, box top + dy), linked to the box.
Button* AttachSettlementButton(UIObject* pView, CanvasObject* pBox, const char* pszImage, DWORD dwEvent, int dx,
                               int dy);
// Clears the canvas and draws the settlement of the record; plays the own result's sound.
void DrawSettlement(UIObject* pView, CanvasObject* pBox, const VkBrGameResult& result, const TableInfo& table,
                    const SettlementFacts& facts);

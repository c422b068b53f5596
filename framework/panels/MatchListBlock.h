#pragma once
// CMatchListBlock: one ranked player in the match list, a row object of the list's rich text
// (rank, name, and the score or "出局"). It forwards presses and the pointer's coming and going
// to the list view.

#include <string>

#include "engine/richtext/InlineObject.h"
#include "framework/protocol/MatchRecords.h"

class CanvasObject;

// The row styles: 1 and 2 alternate inside the marked zone, 3 and 4 below it, 5 the first.
constexpr int MATCH_ROW_STYLE_FIRST = 5;

class CMatchListBlock : public InlineObject {
public:
    CMatchListBlock() = default;
    ~CMatchListBlock() override = default;

    // 1050 takes the width it is given; the rest is the inline object's.
    DWORD OnEvent(const ObjectEvent& event) override;

    //---- Own operations, in slot order ----

    virtual void Build(DWORD dwViewId, int nWidth, int nHeight, const MatchRankEntry& record, int nStyle);
    virtual void Draw();
    virtual void SetHighlight(BOOL bOn);
    virtual std::string GetPlayerName();
    virtual int GetUserID();

    //---- Plain members ----

    int GetStyle() const { return m_nStyle; }
    BOOL IsHighlighted() const { return m_bHighlight; }
    // The texts of the three columns, as drawn.
    std::string RankText() const;
    std::string ScoreText() const;

private:
    CanvasObject* m_pCanvas = nullptr;
    MatchRankEntry m_record{};
    int m_nStyle = 0;
    BOOL m_bHighlight = FALSE;
};

// The style of row i of n: the first row, the marked zone of nZone rows (when bZone), the rest.
int MatchRowStyle(int i, int nZone, bool bZone);

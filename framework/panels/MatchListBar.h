#pragma once
// CMatchListBar: the side column's bar of a match room ("MatchListBar"), in place of the
// advert bar and the user list: the match name, the match clock or the sign-up count, the own
// picture beside the rank display (rank, a stroke, players left), and the ranked players.

#include <cstdint>
#include <string>

#include "engine/objects/Control.h"

class CMatchListView;
class CanvasObject;
class NumberText;
class PictureObject;

// The bar's clock tick (to itself).
constexpr DWORD EVENT_MATCH_CLOCK_TICK = 80000001;

class CMatchListBar : public Control {
public:
    // dwSideId: the system layer, which takes the own-details requests of the picture.
    explicit CMatchListBar(DWORD dwSideId) : m_dwSideId(dwSideId) {}
    ~CMatchListBar() override = default;

    // Empty, and the engine's failure listener told, without the bar's skin image.
    void Create() override;
    DWORD OnEvent(const ObjectEvent& event) override;

    //---- Own operations, in slot order ----

    virtual void LayoutContent();
    virtual void RefreshList();
    virtual void ShowRank();
    virtual void DrawMatchName();
    virtual void DrawOwnCharacter();
    virtual void StartMatchClock();
    virtual void StopMatchClock();
    virtual void ResumeMatchClock();
    virtual void OnClockTick();
    virtual void ShowSignUpCount(int nCount);

    //---- Plain members ----

    CMatchListView* GetView() const { return m_pView; }
    NumberText* GetRankDigits() const { return m_pRankDigits; }
    NumberText* GetRestDigits() const { return m_pRestDigits; }
    PictureObject* GetDivision() const { return m_pDivision; }
    CanvasObject* GetClockCanvas() const { return m_pClock; }
    int GetElapsed() const { return m_nElapsed; }
    // The line drawn last on the clock canvas.
    const std::string& GetClockLine() const { return m_strClockLine; }

private:
    void DrawClockLine(const std::string& line);

    DWORD m_dwSideId;
    CMatchListView* m_pView = nullptr;
    NumberText* m_pRankDigits = nullptr;
    NumberText* m_pRestDigits = nullptr;
    PictureObject* m_pDivision = nullptr;
    CanvasObject* m_pCharacter = nullptr;
    CanvasObject* m_pTitle = nullptr;
    CanvasObject* m_pClock = nullptr;
    uint64_t m_nClockAction = 0;
    int32_t m_nElapsed = 0;
    std::string m_strClockLine;
};

// The match clock's line after nElapsed seconds; nGames < 0 when the own seat is unknown.
std::string MatchClockLine(int nElapsed, int nGames);
// The per-byte width of a match name of nBytes on a title canvas nWidth wide.
int MatchNameByteWidth(int nBytes, int nWidth);

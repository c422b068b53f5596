#pragma once
// CVkBrPlayerBoard: the game's player board for the five seats. It builds the board's
// engine objects from the skin, places them for its seat, draws the name plate and adds
// the role icon and badge, the finishing place, the alert and the chat bubble.

#include <string>
#include <vector>

#include "cardtable/cardgame/CardPlayerBoard.h"
#include "rules/TableInfo.h"

class CVkBrPlayerBoard : public CCardPlayerBoard {
public:
    CVkBrPlayerBoard() = default;

    void CreateBoard(int nSeat) override;
    void SetPlayer(int nChair) override;
    void ClearPlayer() override;
    void ResetRound() override;
    void DrawNameBoard() override;
    void PlaceBoard() override;
    void PlaceTip() override;
    POINT* GetClockPosition(POINT* pOut, BOOL bLeading) override;
    void ShowAutoPlay(BOOL bShow) override;
    void ShowOffline(BOOL bShow) override;
    void SetCardCount(int nCount) override;
    void MoveCardCount(int x, int y) override;
    void ShowCharacter() override;
    void HideCharacter() override;
    BOOL IsCharacterShown() override;

    //---- Roles, places and the alert ----

    // bShown 0 hides the role icon and badge; the role is kept either way.
    void SetRole(BOOL bShown, int nRole);
    void PlaceRoleBadge();
    // Place 1..5.
    void ShowPlace(int nPlace);
    void HidePlace();
    void PlacePlace();
    void ShowAlert(int x, int y);
    void HideAlert();

    //---- Chat bubble ----

    void PlaceChatBubble();

    int GetRole() const { return m_nRole; }
    BOOL IsRoleShown() const { return m_bRoleShown; }
    CanvasObject* GetFigure() const { return m_pFigure; }
    PictureObject* GetRoleIcon() const { return m_pRoleIcon; }
    PictureObject* GetRoleBadge() const { return m_pRoleBadge; }
    PictureObject* GetAlert() const { return m_pAlert; }
    PictureObject* GetPlaceMark() const { return m_pPlaceMark; }

protected:
    // The status picture back to the rank badge, or hidden without one.
    void ShowRankBadge();
    // The pulsing auto-play or offline animation, or back to the rank badge.
    void ShowStatus(BOOL bShow, const char* pszImage);
    // The picture shows that frame of the image at the image's size.
    void SetPictureImage(PictureObject* pPicture, const char* pszImage, int nFrame);

    int32_t m_nHighlight = 0;
    PictureObject* m_pPlaceMark = nullptr;
    CanvasObject* m_pFigure = nullptr;
    CanvasObject* m_pBubble = nullptr;
    CanvasObject* m_pBubbleText = nullptr;
    uint64_t m_bubbleTimer = 0;
    std::vector<PictureObject*> m_bubbleFaces;
    PictureObject* m_pRoleIcon = nullptr;
    int32_t m_bRoleShown = 0;
    int32_t m_nRole = -1;
    PictureObject* m_pRoleBadge = nullptr;
    PictureObject* m_pAlert = nullptr;

    //---- The round's flow ----
public:
    // 1 draws the name plate highlighted at its next redraw.
    void SetHighlight(int nHighlight) { m_nHighlight = nHighlight; }

    //---- Chat bubble ----

    // The bubble's hide event; anything else to the card layer's board.
    DWORD OnEvent(const ObjectEvent& event) override;
    // The text for five seconds in the bubble; '#' codes become faces. Nothing without a
    // bubble or on a main-game rectangle under 600 pixels high.
    void ShowChat(std::string text);
    // 1 when the text holds one of the emoticon codes.
    static int HasFaceCode(const char* pszText);
    void ClearChatFaces();
    // The text the bubble shows, as drawn; empty while it is hidden.
    const std::string& GetChatText() const { return m_strChatText; }
    CanvasObject* GetBubble() const { return m_pBubble; }
    CanvasObject* GetBubbleText() const { return m_pBubbleText; }
    const std::vector<PictureObject*>& GetBubbleFaces() const { return m_bubbleFaces; }

protected:
    void DrawChatWithFaces(const std::string& text);
    // Takes the next token off the front of the text: 1 for an emoticon code, 0 for text.
    static int NextChatToken(std::string& text, std::string& token);
    int DrawChatText(const std::string& token, int* pX, int* pY, int nWide, int nNarrow, int nLineFlag);
    int AddChatFace(const std::string& image, int* pX, int* pY);

    std::string m_strChatText;
};

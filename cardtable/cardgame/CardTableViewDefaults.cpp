// The card layer's bodies of the operations of the table's flow that the game's view
// replaces: the card layer alone does nothing in them.

#include "cardtable/cardgame/CardTableView.h"
#include "framework/protocol/ReplyCodes.h"

void CCardTableView::ClearTable() {}
void CCardTableView::ShowTableAgain() {}
void CCardTableView::OnPlayerLeft(const PlayerRecord&) {}

void CCardTableView::CreatePlayerBoards(int) {}
void CCardTableView::CreateCards() {}
void CCardTableView::CreateButtons() {}

void CCardTableView::OnStartClicked() {}
void CCardTableView::OnHintClicked() {}
void CCardTableView::SelectBeatingHint() {}
void CCardTableView::OnClockTick() {}
void CCardTableView::OnAutoPlayClicked() {}
void CCardTableView::SetAutoPlay(BOOL) {}
void CCardTableView::ApplySoundSetting() {}
void CCardTableView::SortByCount() {}
void CCardTableView::SortBySize() {}

void CCardTableView::ShowGameHeader() {}
void CCardTableView::OnSeeCardsReply(const SeeCardsAnswer&) {}
void CCardTableView::OnCardsThrown(const CardsThrow&) {}
void CCardTableView::OnPlayerPassed(const CardsPass&) {}
void CCardTableView::OnAutoPlayStarted(int) {}
void CCardTableView::OnAutoPlayEnded(int) {}

void CCardTableView::ResetCards() {}
void CCardTableView::OnRoundEnd() {}
void CCardTableView::StartDealing() {}
void CCardTableView::DealNextCard() {}
void CCardTableView::RestoreTable() {}
void CCardTableView::CloseResultBox() {}
void CCardTableView::ShowPassMark(int, int, int) {}

void CCardTableView::ArrangeChairCards(int) {}
void CCardTableView::PlaceCardCount(int, int) {}
void CCardTableView::OnDragSelect() {}
void CCardTableView::SelectSmallestGroup() {}

void CCardTableView::StartClockTimer() {}
void CCardTableView::ShowActionButtons(BOOL) {}
void CCardTableView::CheckOwnTurn() {}
void CCardTableView::HidePlayButtons() {}
void CCardTableView::OfferTurnAgain() {}
void CCardTableView::PlayAutomaticTurn() {}
void CCardTableView::OnAutoThrowTick() {}
void CCardTableView::UpdateThrowButton() {}
void CCardTableView::SetHandCards(int, const int32_t*, int) {}
int CCardTableView::ThrowSelectedCards(const int32_t*, int) { return CODE_REQUEST_FAILED; }
BOOL CCardTableView::IsPartnerChair(int) { return FALSE; }
void CCardTableView::SetCardSizeProperties(int, int) {}
void CCardTableView::SetTurnChair(int, int) {}

#include "cardtable/cardgame/CardTableView.h"

void CCardTableView::OnPlayerStarted(int) {}

void CCardTableView::OnPlayerOffline(int) {}

void CCardTableView::HideReadyMarks() {}

void CCardTableView::OnTurnAfterChair(int) {}

void CCardTableView::OnThrowingStarted() {}

void CCardTableView::OnCardsThrown(const CardsThrow&) {}

void CCardTableView::OnPlayerPassed(const CardsPass&) {}

void CCardTableView::RouteCardNotify(const RelayHead&, const BYTE*, int) {}

void CCardTableView::ShowSeeCardsRequest(int, const BYTE*, int) {}

void CCardTableView::OnSeeCardsReply(const SeeCardsAnswer&) {}

void CCardTableView::OnShowWatchedCards(const WatchedCardsNotice&) {}

void CCardTableView::ResetCards() {}

void CCardTableView::RefreshBoards() {}

void CCardTableView::ShowGameHeader() {}

#pragma once
// The advice the status text beside the table gives the local player, in
// the user's language: what to bid, which game to announce, whether a hand
// game was wise, what the logic tables say of a suit, and the verdict on an
// open game during card play. Each reads the player's proposal or its
// computer logic; a player without one gets an empty text.

#include "skat/engine/CardTypes.h"

#include <string>

class PLAYER;
class TableSnapshot;

namespace status_advice {

// The game of a proposal in words ("Kreuz Hand", "Grand ouvert").
std::wstring proposedGameWords(const PLAYER& player);
// How far to bid and which game, or that the hand is no game.
std::wstring biddingAdvice(const PLAYER& player, const TableSnapshot& table);
// The game to announce once the skat is taken, with Schneider or Schwarz
// when the proposal reaches them.
std::wstring gameAdvice(const PLAYER& player);
// The game advice for the declarer who took up the skat: while the
// proposal is still the bidding's hand game, that the skat may change it;
// no game whose value stays below the bid reached.
std::wstring gameAdviceWithSkat(const PLAYER& player, const TableSnapshot& table);
// After a hand game was chosen: whether the logic would have played hand.
std::wstring handGameAdvice(const PLAYER& player);
// The logic tables' word on the pattern of a suit in the hand.
std::wstring suitPatternAdvice(const PLAYER& player, CardSet hand, Suit suit);
// During card play: on the user's turn the verdict on the open game and
// the card to play (the hint's card where the analysis has none for this
// very position); on another's turn the verdict and who is to play; on a
// full trick who takes it.
std::wstring cardPlayAdvice(const PLAYER& player, const TableSnapshot& table, CardId hint);
// While another seat announces its game.
std::wstring announcingNow(const TableSnapshot& table);
// At the settlement of a null game: who won or lost it ("Du" for the
// seat `own`). A suit game's or grand's settlement lays the tricks taken
// along the bottom, their card points in its caption, where the box would
// stand; Ramsch names no declarer: both get nothing.
std::wstring outcome(const TableSnapshot& table, Seat own);

} // namespace status_advice

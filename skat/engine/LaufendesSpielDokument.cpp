#include "skat/engine/LaufendesSpielDokument.h"

#include "skat/engine/BidTable.h"
#include "skat/engine/Liste.h"
#include "skat/engine/SheetServices.h"
#include "vordix/Utf8.h"
#include "vordix/XmlHelpers.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tinyxml2.h>

namespace {

// Game-flow states (the table's GameStateIndex) that the document judges.
inline constexpr int FIRST_STATE = 1;
inline constexpr int LAST_STATE = 10;      // settlement
inline constexpr int FIRST_PLAY_STATE = 8; // card play, trick collection, settlement
inline constexpr int BIDDING_STATE = 4;
inline constexpr int ANNOUNCING_STATE = 6;
// More answers than any bidding gives (each value is named and held once).
inline constexpr int MAX_BID_ANSWERS = 4 * BID_TABLE_SIZE;
// The highest bid a player may name.
inline constexpr int MAX_BID_VALUE = bidValueAt(BID_TABLE_SIZE - 1);
// Longer than any phrase the table talks by.
inline constexpr std::size_t MAX_PHRASE_LENGTH = 24;

// A game goes on only from a whole deal: every card in a hand, on the table,
// on the pile or in the skat (isConsistent sees that none lies twice). A
// place without a card counts as no card.
bool holdsDeal(const SPIELKARTEN& cards)
{
    CardSet dealt = cards.pile.cardSet() | cards.trick.cardSet();
    for (const auto& hand : cards.hands)
        dealt |= hand.cardSet();
    if (cards.pile.recordCount(PARTY_DECLARER) == 0 || cards.pile.skatHidden())
        dealt |= cards.skat.cardSet();
    return dealt == ALL_CARDS;
}

// A phrase the table talks by: a short word of small letters and digits.
bool isPhrase(std::string_view phrase)
{
    return !phrase.empty() && phrase.size() <= MAX_PHRASE_LENGTH
           && phrase.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") == std::string_view::npos;
}

// The seats' words of the bidding; a seat named twice, or words that are
// no phrase, count as none.
std::array<SeatWords, 3> readWords(const tinyxml2::XMLElement& reached)
{
    using namespace vordix::xml;
    std::array<SeatWords, 3> said;
    for (const tinyxml2::XMLElement* words = reached.FirstChildElement("GESAGT"); words != nullptr;
         words = words->NextSiblingElement("GESAGT")) {
        const Seat seat = seatFromNumber(intAttribute(words, "SITZ", -1));
        const char* phrase = words->Attribute("WORT");
        const int value = intAttribute(words, "WERT", 0);
        if (!isValidSeat(seat) || phrase == nullptr || !isPhrase(phrase) || value < 0 || value > MAX_BID_VALUE)
            continue;
        SeatWords& kept = said[static_cast<std::size_t>(seat)];
        if (!kept.phrase.empty())
            return {};
        kept = {vordix::fromUtf8(phrase), value};
    }
    return said;
}

} // namespace

LAUFENDES_SPIEL_DOKUMENT::LAUFENDES_SPIEL_DOKUMENT() = default;

LAUFENDES_SPIEL_DOKUMENT::~LAUFENDES_SPIEL_DOKUMENT() = default;

void LAUFENDES_SPIEL_DOKUMENT::clearGame()
{
    game_.cards.reset();
    game_.record.reset();
    game_.keepsKind = false;
    game_.modus = SPIELMODUS();
    game_.progress = GameProgress();
    learningAids_ = 0;
    handOrder_ = HandOrder();
}

void LAUFENDES_SPIEL_DOKUMENT::write(tinyxml2::XMLElement& root, tinyxml2::XMLDocument& document) const
{
    tinyxml2::XMLElement* running = vordix::xml::appendChild(root, "Laufend");
    vordix::xml::setIntAttribute(*running, "ZUSTANDINDEX", game_.stateIndex);
    if (!sheetPath_.empty()) {
        vordix::xml::setPathAttribute(*running, "LISTE", sheetPath_);
        vordix::xml::setIntAttribute(*running, "ZEILEN", sheetRows_);
    }
    vordix::xml::appendStream(*running, game_.cards);
    vordix::xml::appendStream(*running, game_.record);
    // After the two parts an older reader knows, so that it ignores them.
    if (game_.keepsKind)
        writeKind(*running, document);
    writeProgress(*running);
    writeHandOrder(*running);
}

// The cards of the hand in the user's order, by their numbers.
void LAUFENDES_SPIEL_DOKUMENT::writeHandOrder(tinyxml2::XMLElement& running) const
{
    using namespace vordix::xml;
    if (!isValidSeat(handOrder_.seat) || handOrder_.cards.empty())
        return;
    tinyxml2::XMLElement* order = appendChild(running, "HANDORDNUNG");
    setIntAttribute(*order, "SITZ", handOrder_.seat);
    std::string cards;
    for (CardId card : handOrder_.cards)
        cards += (cards.empty() ? "" : " ") + std::to_string(card);
    order->SetAttribute("KARTEN", cards.c_str());
}

// An order with a card that is none, or twice, is no order.
void LAUFENDES_SPIEL_DOKUMENT::readHandOrder(const tinyxml2::XMLElement& running)
{
    using namespace vordix::xml;
    const tinyxml2::XMLElement* order = running.FirstChildElement("HANDORDNUNG");
    const Seat seat = seatFromNumber(intAttribute(order, "SITZ", -1));
    if (order == nullptr || !isValidSeat(seat) || order->Attribute("KARTEN") == nullptr)
        return;
    HandOrder read;
    read.seat = seat;
    CardSet seen = 0;
    std::string_view rest = order->Attribute("KARTEN");
    while (!rest.empty()) {
        const auto start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos)
            break;
        rest.remove_prefix(start);
        const auto end = rest.find(' ');
        const auto card = parseInt(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
        if (!card || !isRealCard(*card) || (seen & cardMaskOfId(*card)) != 0
            || static_cast<int>(read.cards.size()) >= CARDS_IN_HAND + 2)
            return;
        seen |= cardMaskOfId(*card);
        read.cards.push_back(*card);
    }
    handOrder_ = std::move(read);
}

// The kind of game: the next-game mode's fields that a resumed game needs;
// a stored game (replayed or an exercise) comes along as a one-row sheet.
void LAUFENDES_SPIEL_DOKUMENT::writeKind(tinyxml2::XMLElement& running, tinyxml2::XMLDocument& document) const
{
    using namespace vordix::xml;
    tinyxml2::XMLElement* kind = appendChild(running, "SPIELMODUS");
    setIntAttribute(*kind, "MODUS", game_.modus.mode());
    setIntAttribute(*kind, "VH", game_.modus.forehand());
    setIntAttribute(*kind, "FREI", game_.modus.freeGame() ? 1 : 0);
    if (game_.modus.repeatFlag())
        setIntAttribute(*kind, "WIEDERHOLUNG", 1);
    if (game_.modus.freeGame() && learningAids_ != 0)
        setIntAttribute(*kind, "HILFEN", static_cast<int>(learningAids_ & ALL_LEARNING_AIDS));
    if (game_.modus.mode() != MODE_STORED_GAME)
        return;
    if (game_.modus.exerciseFlag()) {
        setIntAttribute(*kind, "UEBUNG", 1);
        setIntAttribute(*kind, "ABWEICHUNG", game_.modus.deviationIndex());
    } else {
        setIntAttribute(*kind, "STARTSTICH", game_.modus.startTrick());
    }
    LISTE stored;
    stored.insertRow(std::make_unique<EIN_SPIEL>(game_.modus.storedGame()));
    stored.write(*appendChild(*kind, stored.elementName()), document);
}

void LAUFENDES_SPIEL_DOKUMENT::readKind(const tinyxml2::XMLElement& running, const tinyxml2::XMLDocument& document)
{
    using namespace vordix::xml;
    const tinyxml2::XMLElement* kind = running.FirstChildElement("SPIELMODUS");
    const int mode = intAttribute(kind, "MODUS", -1);
    if (kind == nullptr || mode < MODE_NEXT_OF_LIST || mode > MODE_STORED_GAME)
        return;
    SPIELMODUS::Settings read;
    read.mode = mode;
    read.freeGame = intAttribute(kind, "FREI", 0) != 0;
    const Seat forehand = seatFromNumber(intAttribute(kind, "VH", -1));
    read.forehand = isValidSeat(forehand) ? forehand : SEAT_1;
    read.repeatFlag = mode == MODE_REPEAT && intAttribute(kind, "WIEDERHOLUNG", 0) != 0;
    const int aids = read.freeGame ? intAttribute(kind, "HILFEN", 0) : 0;
    const unsigned readAids = aids > 0 ? static_cast<unsigned>(aids) & ALL_LEARNING_AIDS : 0;
    if (mode == MODE_STORED_GAME) {
        // Without its stored game an exercise or replay cannot go on as one.
        LISTE stored;
        if (!stored.readFromMessage(kind->FirstChildElement(stored.elementName()), document) || stored.rowCount() != 1)
            return;
        read.storedGame = stored.rowAt(0);
        read.forehand = read.storedGame.forehand();
        const auto inTricks = [](int trick) { return trick >= -1 && trick < STAPEL::MAX_TRICKS ? trick : -1; };
        read.exerciseFlag = intAttribute(kind, "UEBUNG", 0) != 0;
        if (read.exerciseFlag) {
            read.deviationIndex = inTricks(intAttribute(kind, "ABWEICHUNG", -1));
        } else {
            read.storedGameFlag = true;
            read.startTrick = inTricks(intAttribute(kind, "STARTSTICH", -1));
        }
    }
    game_.modus = SPIELMODUS(read);
    game_.keepsKind = true;
    learningAids_ = readAids;
}

// Where the state had got to; nothing when it was at its start.
void LAUFENDES_SPIEL_DOKUMENT::writeProgress(tinyxml2::XMLElement& running) const
{
    using namespace vordix::xml;
    if (game_.progress == GameProgress())
        return;
    tinyxml2::XMLElement* reached = appendChild(running, "STAND");
    if (!game_.progress.bids.empty()) {
        std::string bids;
        for (const BidAnswer& bid : game_.progress.bids)
            bids += (bids.empty() ? "" : " ") + std::to_string(bid.seat) + " " + std::to_string(bid.value);
        reached->SetAttribute("GEBOTE", bids.c_str());
    }
    for (Seat seat = SEAT_0; seat < 3; ++seat) {
        const SeatWords& words = game_.progress.said[static_cast<std::size_t>(seat)];
        if (words.phrase.empty())
            continue;
        tinyxml2::XMLElement* said = appendChild(*reached, "GESAGT");
        setIntAttribute(*said, "SITZ", seat);
        said->SetAttribute("WORT", vordix::toUtf8(words.phrase).c_str());
        setIntAttribute(*said, "WERT", words.value);
    }
    if (game_.progress.skatTaken())
        game_.progress.takenSkat.writeCodes(*reached);
    if (game_.progress.skatPushed)
        setIntAttribute(*reached, "GEDRUECKT", 1);
    if (game_.progress.handChosen)
        setIntAttribute(*reached, "HAND", 1);
}

void LAUFENDES_SPIEL_DOKUMENT::readProgress(const tinyxml2::XMLElement& running, const tinyxml2::XMLDocument&)
{
    using namespace vordix::xml;
    const tinyxml2::XMLElement* reached = running.FirstChildElement("STAND");
    if (reached == nullptr)
        return;
    GameProgress read;
    if (game_.stateIndex == BIDDING_STATE) {
        // Pairs of seat and value; the reading stops at the first that is not one.
        std::string_view rest = reached->Attribute("GEBOTE") ? reached->Attribute("GEBOTE") : "";
        const auto nextNumber = [&rest]() -> std::optional<int> {
            const auto start = rest.find_first_not_of(' ');
            if (start == std::string_view::npos)
                return std::nullopt;
            rest.remove_prefix(start);
            const auto end = rest.find(' ');
            const auto number = parseInt(rest.substr(0, end));
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
            return number;
        };
        while (static_cast<int>(read.bids.size()) < MAX_BID_ANSWERS) {
            const auto seat = nextNumber();
            const auto value = nextNumber();
            if (!seat || !value || !isValidSeat(seatFromNumber(*seat)) || *value < 0 || *value > MAX_BID_VALUE)
                break;
            read.bids.push_back({seatFromNumber(*seat), *value});
        }
    }
    if (game_.stateIndex == ANNOUNCING_STATE && read.takenSkat.readCodes(*reached) && read.takenSkat.isComplete()
        && read.takenSkat.cardId(1) != read.takenSkat.cardId(2)) {
        read.skatPushed = intAttribute(reached, "GEDRUECKT", 0) != 0;
        // The declarer holds the skat (twelve cards), or laid two away (ten
        // and a full skat); anything else is no game to go on with.
        const Seat declarer = game_.record.declarer();
        const int held = isValidSeat(declarer) ? game_.cards.hands[static_cast<std::size_t>(declarer)].cardCount() : 0;
        const bool holds =
            read.skatPushed
                ? held == CARDS_IN_HAND && game_.cards.skat.isComplete()
                : held == CARDS_IN_HAND + 2 && game_.cards.skat.isEmpty()
                      && (game_.cards.hands[static_cast<std::size_t>(declarer)].cardSet() & read.takenSkat.cardSet())
                             == read.takenSkat.cardSet();
        if (!holds)
            game_.stateIndex = 0;
        else
            game_.cards.restoreDealtSkat(read.takenSkat, declarer);
    } else if (game_.stateIndex >= FIRST_PLAY_STATE && read.takenSkat.readCodes(*reached)) {
        // Kept for the deal as dealt, which the pushed skat hides.
        game_.cards.restoreDealtSkat(read.takenSkat, game_.record.declarer());
    } else {
        read.takenSkat.clear();
    }
    // A hand game chosen: the declarer holds ten cards and the skat lies
    // unseen; otherwise the choice is asked again.
    if (game_.stateIndex == ANNOUNCING_STATE && !read.skatTaken() && intAttribute(reached, "HAND", 0) != 0) {
        const Seat declarer = game_.record.declarer();
        read.handChosen = isValidSeat(declarer)
                          && game_.cards.hands[static_cast<std::size_t>(declarer)].cardCount() == CARDS_IN_HAND
                          && game_.cards.skat.isComplete();
    }
    // The bidding's words stand until the skat is taken up.
    if (game_.stateIndex == BIDDING_STATE || (game_.stateIndex == ANNOUNCING_STATE && !read.skatTaken()))
        read.said = readWords(*reached);
    game_.progress = read;
}

bool LAUFENDES_SPIEL_DOKUMENT::read(const tinyxml2::XMLElement* root, const tinyxml2::XMLDocument& document)
{
    const tinyxml2::XMLElement* running = vordix::xml::firstChild(root, "Laufend");
    if (running == nullptr)
        return false;
    game_.stateIndex = vordix::xml::intAttribute(running, "ZUSTANDINDEX", 0);
    // The sheet goes with any state, a game or none.
    sheetPath_ = vordix::xml::pathAttribute(running, "LISTE").value_or(L"");
    sheetRows_ = sheetPath_.empty() ? -1 : vordix::xml::intAttribute(running, "ZEILEN", -1);
    if (game_.stateIndex < FIRST_STATE || game_.stateIndex > LAST_STATE) {
        game_.stateIndex = 0;
        clearGame();
        return true;
    }

    clearGame();
    const tinyxml2::XMLElement* cardState = running->FirstChildElement(game_.cards.elementName());
    const bool cardsRead = cardState != nullptr && game_.cards.read(cardState, document);
    if (!cardsRead || !game_.cards.isConsistent() || !holdsDeal(game_.cards))
        game_.stateIndex = 0;

    if (const tinyxml2::XMLElement* game = running->FirstChildElement(game_.record.elementName()))
        game_.record.read(game, document);
    readKind(*running, document);
    readProgress(*running, document);
    readHandOrder(*running);

    // Card play needs the game, and every game but Ramsch its declarer.
    if (game_.stateIndex >= FIRST_PLAY_STATE
        && (game_.record.SPIELART.SPIEL_TYP == GAME_NONE
            || (game_.record.SPIELART.SPIEL_TYP != GAME_RAMSCH && !isValidSeat(game_.record.declarer()))))
        game_.stateIndex = 0;
    if (game_.stateIndex == 0)
        clearGame();
    return true;
}

void LAUFENDES_SPIEL_DOKUMENT::reset()
{
    if (file().name().empty())
        setFile(fileInSheetsFolder(sheetServices()->runningGameFileName()));
}

int LAUFENDES_SPIEL_DOKUMENT::onLoadFailed()
{
    reset();
    return DOCUMENT_UNREADABLE;
}

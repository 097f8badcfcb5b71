/*
 * Keeps the tricks of one game as two flat card lists, one per party, each with a running point
 * sum, plus per-trick arrays of owning party and taker numbered from 1. Each trick's three cards
 * are stored in seat order; trick(n) puts them back into play order, taking the leader from vh_
 * for trick 1 and from the previous taker after that. The declarer's list keeps places 1 and 2 for
 * the skat, and card places are computed from how many earlier tricks the same party took.
 * readContent accepts several XML forms and clears the pile on any failure; writeAttributes
 * produces the compact attribute form.
 */
#include "skat/engine/Stapel.h"

#include "vordix/XmlHelpers.h"

#include <algorithm>
#include <string>
#include <tinyxml2.h>

namespace {

// Owner value for a trick without party or taker; it is written as '/' and read from '/', -1 or
// 255.
constexpr std::int8_t NONE = -1;

// A negative point value counts as 0, so appending a card never lowers a record's sum.
int cardPoints(CardId id) { return std::max(0, cardById(id)->points()); }

// Party and taker of each trick as read, before the tricks are added.
struct TrickOwners {
    // Index 0 is unused, matching party_ and taker_, which number tricks from 1.
    std::array<std::int8_t, STAPEL::MAX_TRICKS + 1> party;
    std::array<std::int8_t, STAPEL::MAX_TRICKS + 1> taker;
    TrickOwners()
    {
        party.fill(NONE);
        taker.fill(NONE);
    }
};

// One character of "PARTEI"/"STICHT": '/' none, a digit up to maxDigit, else invalid.
bool ownerFromChar(char c, int maxDigit, std::int8_t& value)
{
    // Parties pass maxDigit 1, so only '0' and '1' are accepted; takers pass 2. Any other
    // character, a blank included, fails the whole read.
    if (c == '/') {
        value = NONE;
        return true;
    }
    if (c < '0' || c > '0' + maxDigit)
        return false;
    value = static_cast<std::int8_t>(c - '0');
    return true;
}

// Old child form: attributes "i1".."i10"; 255 or -1 mean none.
bool readOwnerElement(const tinyxml2::XMLElement* element, int maxValue, std::array<std::int8_t, 11>& values)
{
    // An absent element is not an error and leaves every owner as none.
    if (element == nullptr)
        return true;
    for (int n = 1; n <= STAPEL::MAX_TRICKS; ++n) {
        const std::string name = "i" + std::to_string(n);
        const auto value = vordix::xml::intAttribute(element, name.c_str());
        if (!value)
            continue;
        // A missing attribute leaves that trick's owner unchanged; a value above maxValue rejects
        // the element.
        if (*value == -1 || *value == 255)
            values[n] = NONE;
        else if (*value >= 0 && *value <= maxValue)
            values[n] = static_cast<std::int8_t>(*value);
        else
            return false;
    }
    return true;
}

} // namespace

STAPEL::STAPEL() { clear(); }

STAPEL::~STAPEL() = default;

void STAPEL::clear()
{
    records_ = {};
    skatHidden_ = false;
    trickCount_ = 0;
    vh_ = SEAT_NONE;
    party_.fill(NONE);
    taker_.fill(NONE);
}

bool STAPEL::operator==(const STAPEL& other) const
{
    return records_ == other.records_ && skatHidden_ == other.skatHidden_ && trickCount_ == other.trickCount_
           && vh_ == other.vh_ && party_ == other.party_ && taker_ == other.taker_;
}

void STAPEL::append(Record& record, CardId id)
{
    // A full record takes no more cards, while addToParty still counts the trick.
    if (record.count >= MAX_RECORD)
        return;
    record.cards[record.count++] = id;
    record.points += cardPoints(id);
}

void STAPEL::setSkat(const SKAT& skat)
{
    // The skat cards sit in places 1 and 2 of the declarer's record.
    Record& record = records_[PARTY_DECLARER];
    for (int place = 0; place < 2; ++place) {
        const CardId id = skat.cardId(place + 1);
        // A place already taken is overwritten and the sum adjusted by the difference: replacing a
        // 4-point card with an 11-point card adds 7.
        if (place < record.count) {
            record.points += cardPoints(id) - cardPoints(record.cards[place]);
            record.cards[place] = id;
        } else {
            append(record, id);
        }
    }
}

bool STAPEL::addToParty(Party party, const STICH& trick, Seat leader, Seat taker)
{
    // Rejects an invalid party, or a pile that already holds MAX_TRICKS tricks.
    if (!validParty(party) || trickCount_ >= MAX_TRICKS)
        return false;
    Record& record = records_[party];
    // The declarer's tricks start at place 3: keep the skat places even when
    // no skat was laid away.
    while (party == PARTY_DECLARER && record.count < 2)
        append(record, NO_CARD);
    // Cards are appended in seat order 0, 1, 2 rather than play order; placeInTrick finds each
    // seat's card in a trick led by from. An invalid leader falls back to seat 0, as trick() does
    // when reading back.
    const Seat from = isValidSeat(leader) ? leader : SEAT_0;
    for (Seat seat = SEAT_0; seat < SEAT_COUNT; ++seat)
        append(record, trick.card(placeInTrick(seat, from))->id());
    // The count goes up first because owners are stored from index 1.
    ++trickCount_;
    party_[trickCount_] = static_cast<std::int8_t>(party);
    taker_[trickCount_] = isValidSeat(taker) ? static_cast<std::int8_t>(taker) : NONE;
    return true;
}

Seat STAPEL::leaderOfTrick(int n) const
{
    // Trick 1 is led by forehand; each later trick is led by whoever took the one before.
    if (n <= 1)
        return vh_;
    return takerOfTrick(n - 1);
}

int STAPEL::placeOfSeatZeroCard(int n, Party party) const
{
    int earlier = 0;
    for (int k = 1; k < n; ++k)
        earlier += party_[k] == party;
    // The 1-based place of seat 0's card: three places per earlier trick of the same party, after
    // the two skat places for the declarer. Example: declarer trick 4, with tricks 1 and 3 also
    // the declarer's, gives 3*2+1+2 = 9, after skat 1-2, trick 1 at 3-5 and trick 3 at 6-8.
    return 3 * earlier + 1 + (party == PARTY_DECLARER ? 2 : 0);
}

int STAPEL::placeOfSeatCard(int n, Seat seat) const
{
    const Party party = partyOfTrick(n);
    if (!validParty(party) || !isValidSeat(seat))
        return 0;
    // Place 0 means none, since places count from 1 and recordCard returns NO_CARD for it.
    const int place = placeOfSeatZeroCard(n, party) + seat;
    return place <= records_[party].count ? place : 0;
}

CardId STAPEL::recordCard(Party party, int place) const
{
    if (!validParty(party) || place < 1 || place > records_[party].count)
        return NO_CARD;
    return records_[party].cards[place - 1];
}

STICH STAPEL::trick(int n) const
{
    STICH result;
    if (n < 1 || n > trickCount_ || !validParty(partyOfTrick(n)))
        return result;
    const Party party = partyOfTrick(n);
    const Seat leader = isValidSeat(leaderOfTrick(n)) ? leaderOfTrick(n) : SEAT_0;
    const int first = placeOfSeatZeroCard(n, party); // counted once for the three cards
    for (int k = 0; k < 3; ++k) {
        // seatAhead(leader, k) is the seat that played the k-th card, so the result comes out in
        // play order; a missing card ends the trick early.
        const CardId id = recordCard(party, first + seatAhead(leader, k));
        if (id == NO_CARD)
            break;
        result.addCard(id);
    }
    return result;
}

STICH STAPEL::removeLastTrick(Party party)
{
    const int n = trickCount_;
    // Only the newest trick can be removed, and only through the party that holds it; any other
    // call returns an empty trick and changes nothing.
    if (n < 1 || !validParty(party) || party_[n] != party || records_[party].count < 3)
        return STICH();
    // The trick is rebuilt before its cards are dropped, because afterwards its places are gone.
    const STICH last = trick(n);
    Record& record = records_[party];
    // The trick's cards are the last three places of the record, because tricks are appended in
    // order.
    for (int k = 0; k < 3; ++k)
        record.points -= cardPoints(record.cards[--record.count]);
    party_[n] = NONE;
    taker_[n] = NONE;
    --trickCount_;
    return last;
}

EINBLATT_SORTIERBAR STAPEL::startingHandOf(Seat seat) const
{
    EINBLATT_SORTIERBAR hand;
    hand.clear();
    // Collects the card the seat played in each recorded trick; a trick with no place for the seat
    // adds NO_CARD.
    for (int n = 1; n <= trickCount_; ++n)
        hand.addCard(recordCard(partyOfTrick(n), placeOfSeatCard(n, seat)));
    return hand;
}

SKAT STAPEL::skat() const
{
    const Record& record = records_[PARTY_DECLARER];
    // A hidden skat has only placeholder places, so an empty SKAT is returned in their stead.
    if (skatHidden_ || record.count < 2)
        return SKAT();
    return SKAT(record.cards[0], record.cards[1]);
}

CardSet STAPEL::cardSet() const
{
    CardSet set = 0;
    const Record& declarer = records_[PARTY_DECLARER];
    // Hidden skat places hold placeholders and are skipped; a known skat counts as part of the
    // pile.
    for (int i = skatHidden_ ? 2 : 0; i < declarer.count; ++i)
        set |= cardMaskOfId(declarer.cards[i]);
    const Record& defenders = records_[PARTY_DEFENDERS];
    for (int i = 0; i < defenders.count; ++i)
        set |= cardMaskOfId(defenders.cards[i]);
    return set;
}

bool STAPEL::containsCard(CardId id) const { return (cardSet() & cardMaskOfId(id)) != 0; }

int STAPEL::cardsWonBy(Seat seat) const
{
    int tricks = 0;
    for (int n = 1; n <= trickCount_; ++n)
        tricks += isValidSeat(seat) && taker_[n] == seat;
    // Each trick taken counts three cards; an invalid seat matches no trick.
    return 3 * tricks;
}

int STAPEL::pointsWonBy(Seat seat) const
{
    int points = 0;
    for (int n = 1; n <= trickCount_; ++n)
        if (isValidSeat(seat) && taker_[n] == seat)
            points += pointsOfSet(trick(n).cardSet());
    return points;
}

int STAPEL::declarerTrickPoints() const
{
    const Record& record = records_[PARTY_DECLARER];
    int skatPoints = 0;
    // The first places, at most two, are the skat; removing their points leaves what the
    // declarer's tricks brought in.
    for (int i = 0; i < std::min(2, record.count); ++i)
        skatPoints += cardPoints(record.cards[i]);
    return record.points - skatPoints;
}

void STAPEL::rotateSeats(int offset)
{
    // turn is the rotation step; forehand and every taker move on by it.
    const int turn = seatAfter(SEAT_0, offset);
    if (isValidSeat(vh_))
        vh_ = seatAfter(vh_, turn);
    for (int n = 1; n <= trickCount_; ++n) {
        if (isValidSeat(taker_[n]))
            taker_[n] = static_cast<std::int8_t>((taker_[n] + turn) % 3);
        // A trick whose three places are not all in the record is left as it is.
        const int first = placeOfSeatCard(n, SEAT_0);
        if (first == 0 || first + 2 > records_[party_[n]].count)
            continue;
        // Cards are kept in seat order, so each card moves to its seat's new number: with turn 1,
        // seat 0's card goes to seat 1's place and seat 2's card goes to seat 0's place.
        CardId* cards = &records_[party_[n]].cards[first - 1];
        const std::array<CardId, 3> old = {cards[0], cards[1], cards[2]};
        for (Seat seat = SEAT_0; seat < 3; ++seat)
            cards[(seat + turn) % 3] = old[seat];
    }
}

void STAPEL::writeAttributes(tinyxml2::XMLElement& element, bool withParties) const
{
    vordix::xml::setIntAttribute(element, "VH", vh_);
    const SKAT laidAway = skat();
    // Both skat codes joined by a blank; with a hidden skat these are the codes of an empty SKAT.
    element.SetAttribute("SKAT", (laidAway.card(1)->code() + ' ' + laidAway.card(2)->code()).c_str());
    // A skat laid away out of this view's sight still lies in the
    // declarer's pile: its places go along without its cards.
    if (skatHidden_ && records_[PARTY_DECLARER].count >= 2)
        vordix::xml::setIntAttribute(element, "SKAT_VERDECKT", 1);
    // Owner strings are written only when trick 1 has an owner, with one character for each of the
    // MAX_TRICKS tricks: takers 2 then 0 give "20" followed by '/' for the rest.
    if (party_[1] != NONE || taker_[1] != NONE) {
        std::string parties, takers;
        for (int n = 1; n <= MAX_TRICKS; ++n) {
            parties += party_[n] == NONE ? '/' : static_cast<char>('0' + party_[n]);
            takers += taker_[n] == NONE ? '/' : static_cast<char>('0' + taker_[n]);
        }
        // PARTEI can be left out when the reader knows the declarer, because readParties then
        // derives each party from the taker.
        if (withParties)
            element.SetAttribute("PARTEI", parties.c_str());
        element.SetAttribute("STICHT", takers.c_str());
    }
    if (trickCount_ >= 1) {
        std::string tricks;
        // Tricks are written in play order, as rebuilt by trick(), separated by commas.
        for (int n = 1; n <= trickCount_; ++n)
            tricks += (n > 1 ? "," : "") + trick(n).codesText();
        element.SetAttribute("STICHE", tricks.c_str());
    }
}

void STAPEL::write(tinyxml2::XMLElement& element, tinyxml2::XMLDocument&) const { writeAttributes(element, true); }

void STAPEL::writeCompact(tinyxml2::XMLElement& element, Seat declarer) const
{
    // PARTEI is omitted when a valid declarer is given and written otherwise.
    writeAttributes(element, !isValidSeat(declarer));
}

bool STAPEL::read(const tinyxml2::XMLElement* element, const tinyxml2::XMLDocument&)
{
    // No declarer is passed, so the parties come from PARTEI rather than from the takers.
    return element != nullptr && readContent(*element, GAME_NONE, SEAT_NONE);
}

bool STAPEL::readContent(const tinyxml2::XMLElement& element, GameType type, Seat declarer)
{
    // Starting empty, and clearing again on every failure path, means a failed read never leaves a
    // half-filled pile.
    clear();
    // Forehand; the older attribute "VH_POS"; 1 when neither is present.
    const char* vhName = element.Attribute("VH") ? "VH" : element.Attribute("VH_POS") ? "VH_POS" : nullptr;
    const int vh = vhName ? vordix::xml::intAttribute(&element, vhName, 0) : 1;
    // A forehand outside SEAT_NONE..2 rejects the whole pile.
    if (vh < SEAT_NONE || vh > 2) {
        clear();
        return false;
    }
    vh_ = static_cast<Seat>(vh);

    SKAT laidAway;
    if (const char* codes = element.Attribute("SKAT")) {
        STICH two;
        two.parseCodes(codes);
        laidAway = SKAT(two.card(0)->id(), two.card(1)->id());
    } else if (auto* child = element.FirstChildElement("SKAT")) {
        laidAway.read(child, *element.GetDocument());
    }
    // The skat goes in before any trick so it takes places 1 and 2; with neither a skat nor the
    // hidden flag, addToParty pads those places with NO_CARD.
    if (laidAway.isComplete()) {
        setSkat(laidAway);
    } else if (vordix::xml::intAttribute(&element, "SKAT_VERDECKT", 0) == 1) {
        // Two placeholder places keep the later tricks at their usual places while the skat cards
        // stay unknown.
        for (int place = 0; place < 2; ++place)
            append(records_[PARTY_DECLARER], NO_CARD);
        skatHidden_ = true;
    }

    // Owners must be read before the tricks, because readTricks assigns each trick to its party
    // through them.
    if (!readParties(element, type, declarer) || !readTricks(element, element.GetDocument())) {
        clear();
        return false;
    }
    return true;
}

bool STAPEL::readParties(const tinyxml2::XMLElement& element, GameType type, Seat declarer)
{
    TrickOwners owners;
    const char* takers = element.Attribute("STICHT");
    // Compact form with a known declarer: the taker decides the party, and in Ramsch every trick
    // goes to the declarer record. Example: declarer 1 and "102" give declarer, defenders,
    // defenders.
    if (takers != nullptr && declarer != SEAT_NONE) {
        if (!isValidSeat(declarer))
            return false;
        // The string may be shorter than MAX_TRICKS; later tricks stay without an owner.
        for (int n = 1; n <= MAX_TRICKS && takers[n - 1] != '\0'; ++n) {
            if (!ownerFromChar(takers[n - 1], 2, owners.taker[n]))
                return false;
            if (owners.taker[n] != NONE)
                owners.party[n] = owners.taker[n] == declarer || type == GAME_RAMSCH ? PARTY_DECLARER : PARTY_DEFENDERS;
        }
    } else if (takers != nullptr) {
        // Without a declarer the parties come from PARTEI; when it is missing, every party stays
        // as none.
        const char* parties = element.Attribute("PARTEI");
        for (int n = 1; n <= MAX_TRICKS && takers[n - 1] != '\0'; ++n)
            if (!ownerFromChar(takers[n - 1], 2, owners.taker[n]))
                return false;
        for (int n = 1; parties != nullptr && n <= MAX_TRICKS && parties[n - 1] != '\0'; ++n)
            if (!ownerFromChar(parties[n - 1], 1, owners.party[n]))
                return false;
    } else if (!readOwnerElement(element.FirstChildElement("PARTEI_PTR"), 1, owners.party)
               || !readOwnerElement(element.FirstChildElement("SIEG_PTR"), 2, owners.taker)) {
        return false;
    }
    // The pile's owners change only after every character has passed.
    party_ = owners.party;
    taker_ = owners.taker;
    return true;
}

bool STAPEL::readTricks(const tinyxml2::XMLElement& element, const tinyxml2::XMLDocument* document)
{
    // The owners read before; addToParty records them again trick by trick.
    const auto parties = party_;
    const auto takers = taker_;
    // Only whole tricks are collected: a trick place without a card is damage.
    auto addTrick = [&](const STICH& trick) {
        const int n = trickCount_ + 1;
        // A trick is accepted only if it has an owner read earlier, three cards, and room left in
        // the pile.
        if (n > MAX_TRICKS || parties[n] == NONE || !trick.isComplete())
            return false;
        // The leader comes from the takers read: forehand for trick 1, else the previous taker; a
        // missing taker makes addToParty start at seat 0.
        const Seat leader = n == 1 ? vh_ : static_cast<Seat>(takers[n - 1]);
        return addToParty(parties[n], trick, leader, static_cast<Seat>(takers[n]));
    };

    bool ok = true;
    if (const char* text = element.Attribute("STICHE")) {
        const std::string_view all(text);
        size_t pos = 0;
        // pos may reach all.size() so the part after the last comma is read; a trailing comma
        // leaves an empty part, which is an incomplete trick, and the read fails.
        while (ok && !all.empty() && pos <= all.size()) {
            const size_t end = std::min(all.find(',', pos), all.size());
            STICH trick;
            trick.parseCodes(all.substr(pos, end - pos));
            ok = addTrick(trick);
            pos = end + 1;
        }
    } else if (auto* list = element.FirstChildElement("STICHE")) {
        for (auto* child = list->FirstChildElement("STICH"); ok && child; child = child->NextSiblingElement("STICH")) {
            STICH_SERIALIZABLE trick;
            trick.read(child, *document);
            ok = addTrick(trick);
        }
    } else if (element.FirstChildElement("ALSP") || element.FirstChildElement("GEGNER")) {
        // Oldest form: the two records as card lists, the declarer's one with the skat first.
        records_ = {};
        // The records were emptied just above, dropping any skat set from the SKAT attribute;
        // names is indexed by party, so the two parties must be 0 and 1.
        const char* names[2] = {"ALSP", "GEGNER"};
        for (Party party : {PARTY_DECLARER, PARTY_DEFENDERS}) {
            auto* list = element.FirstChildElement(names[party]);
            for (auto* child = list ? list->FirstChildElement("KARTE") : nullptr; child;
                 child = child->NextSiblingElement("KARTE")) {
                KARTE card;
                card.read(child, *document);
                append(records_[party], cardById(card.id())->id());
            }
        }
        // Trick boundaries are not checked here: the count is the run of tricks from 1 that have a
        // party.
        while (trickCount_ < MAX_TRICKS && parties[trickCount_ + 1] != NONE)
            ++trickCount_;
    }
    // For the oldest form this is the only place the owners are stored; for the other forms it
    // writes back the same values addToParty set.
    party_ = parties;
    taker_ = takers;
    return ok;
}

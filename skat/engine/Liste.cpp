/*
 * Keeps a score sheet as a list of game rows, each holding a game's record, its trick pile, its
 * deal and running totals carried forward from the row before. insertRow is the single place where
 * totals are derived, so every query reads the last row or one chosen row instead of summing the
 * list. Writing produces document version 2; reading accepts versions 1 and 2 and builds each row
 * through a version-specific reader and then finishReadRow. Damaged values, piles or deals are
 * dropped or limited row by row and collected in readRepairs_, which read() reports once unless
 * messages are silenced by readingMessage_.
 */
#include "skat/engine/Liste.h"

#include "skat/engine/SheetServices.h"
#include "skat/engine/Spielkarten.h"
#include "vordix/FileDialog.h"
#include "vordix/MessageSink.h"
#include "vordix/XmlHelpers.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <tinyxml2.h>

namespace {

// Stored hands make a whole deal: three hands of ten, no card twice, and
// a skat of the two cards left (older rows store no skat: it is what is left).
bool isWholeDeal(const KARTENVERTEILUNG& deal)
{
    // Works on a copy, so a row whose file stored no skat keeps an empty skat.
    KARTENVERTEILUNG whole = deal;
    if (whole.skat.isEmpty())
        whole.fillSkatFromRest();
    return whole.isValid();
}

// A row's trick pile, from its attributes or from a "STAPEL" child, is read
// against the row's game: the parties follow from the takers and the
// declarer (in Ramsch every trick is its taker's own), and every trick has a
// taker. The row is written without its parties, so a pile whose parties
// said otherwise would read back differently.
bool readRowPile(STAPEL& pile, const tinyxml2::XMLElement& element, const SPIELSTRUCT& record)
{
    const GameType type = record.SPIELART.SPIEL_TYP;
    const Seat declarer = record.declarer();
    if (!pile.readContent(element, type, declarer))
        return false;
    // Tricks are numbered from 1 up to the pile's trick count.
    for (int n = 1; n <= pile.trickCount(); ++n) {
        const Seat taker = pile.takerOfTrick(n);
        if (!isValidSeat(taker))
            return false;
        // Parties can only be checked against a known declarer. For example, with declarer seat 1,
        // a trick taken by seat 2 must be a defenders' trick; in Ramsch every trick must say
        // declarer.
        if (isValidSeat(declarer)
            && pile.partyOfTrick(n) != (taker == declarer || type == GAME_RAMSCH ? PARTY_DECLARER : PARTY_DEFENDERS))
            return false;
    }
    return true;
}

// Attribute names in column order. writeRows writes all four names; readHeader reads the fourth
// only for a four-place sheet.
const char* const PLAYER_NAME_KEYS[SHEET_COLUMNS] = {"Spieler1", "Spieler2", "Spieler3", "Spieler4"};

// Used by seegerFabianTotal: each won game adds 50, each lost game subtracts 50, and each game
// lost by another player adds 40 at three places or 30 at four.
inline constexpr int WINNING_BONUS = 50;
inline constexpr int OPPONENT_LOSS_BONUS_THREE = 40;
inline constexpr int OPPONENT_LOSS_BONUS_FOUR = 30;

bool validColumn(int column) { return column >= 0 && column < SHEET_COLUMNS; }

// Point totals stay within what MAX_ROWS rows of the largest value a record
// may hold add up to, so that no score drawn from them overflows; only a
// sheet grown far beyond any list in play could reach the bound.
inline constexpr std::int64_t TOTAL_LIMIT = 1'000'000'000;

void addToTotal(int& total, int value)
{
    // The sum is formed in 64 bits, so it cannot overflow before the clamp. For example,
    // 999,999,990 + 20 gives 1,000,000,000, and adding 5 more leaves it there.
    total = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{total} + value, -TOTAL_LIMIT, TOTAL_LIMIT));
}

// The win level of a null game follows from its base value.
int nullWinLevelOfBaseValue(int baseValue)
{
    // Any other base value, including the 0 that readers use for a missing attribute, gives the
    // with-skat level.
    switch (baseValue) {
    case 46: return WIN_LEVEL_OUVERT;
    case 35: return WIN_LEVEL_HAND;
    case 59: return WIN_LEVEL_OUVERT_HAND;
    default: return WIN_LEVEL_WITH_SKAT;
    }
}

// The bidding state belongs to records still in the bidding; a row whose
// type came from an older description drops what was read before it.
void dropBiddingState(SPIELSTRUCT& record)
{
    // A record still in the bidding (no game type) keeps its bidding state.
    if (record.SPIELART.SPIEL_TYP == GAME_NONE)
        return;
    // A default-constructed record supplies the reset values.
    const SPIELSTRUCT fresh;
    record.REIZ_INDEX = fresh.REIZ_INDEX;
    record.REIZEN_DRAN = fresh.REIZEN_DRAN;
    record.REIZEN_MODUS = fresh.REIZEN_MODUS;
}

// How many cards a hand element names (display places and older "KARTE"
// children), whether or not they are cards.
int cardsNamedIn(const tinyxml2::XMLElement& hand)
{
    int named = 0;
    // The count is taken from the element itself, so after reading it can be compared with the
    // cards the hand actually took.
    for (int place = 1; place <= EINBLATT_SORTIERBAR::MAX_CARDS; ++place)
        named += hand.Attribute(einblatt_xml::placeAttribute(place)) != nullptr;
    for (auto* card = hand.FirstChildElement("KARTE"); card; card = card->NextSiblingElement("KARTE"))
        ++named;
    return named;
}

// Turns every seat of a row read from a file by offset places.
void rotateRowSeats(EIN_SPIEL& row, int offset)
{
    // Invalid seats such as SEAT_NONE pass through unchanged.
    auto turn = [offset](int seat) { return isValidSeat(seat) ? (seat + offset) % SEAT_COUNT : seat; };
    row.pile.rotateSeats(offset);
    SPIELSTRUCT& record = row.record;
    // The declarer is written back through ALLEIN even when it is invalid; turn leaves such a
    // value as it was.
    record.ALLEIN = turn(record.declarer());
    if (record.KONTRA)
        record.KONTRA_WER = turn(record.KONTRA_WER);
    // The seat to bid is only turned while the record is still in the bidding.
    if (record.SPIELART.SPIEL_TYP == GAME_NONE)
        record.REIZEN_DRAN = turn(record.REIZEN_DRAN);
    std::array<int, 3> bids{};
    std::array<EINBLATT_SORTIERBAR, 3> hands;
    // Bids and hands move to their turned index. For example, with three seats and offset 1, seat
    // 2's bid lands at index 0.
    for (Seat seat = SEAT_0; seat < SEAT_COUNT; ++seat) {
        bids[turn(seat)] = record.GEREIZTBIS[seat];
        hands[turn(seat)] = row.deal.hands[seat];
    }
    record.GEREIZTBIS = bids;
    row.deal.hands = hands;
    row.deal.vhPos = static_cast<Seat>(turn(row.deal.vhPos));
}

} // namespace

// Player names come from the services once, at construction; clearContent and reset keep them.
LISTE::LISTE() : playerNames_(sheetServices()->playerNames()) { setFileKind(vordix::FILE_KIND_GAME_LISTS); }

LISTE::~LISTE() = default;

void LISTE::clearContent()
{
    rows_.clear();
    // An empty sheet counts as a three-place sheet.
    places_ = 3;
    networkGame_ = false;
}

void LISTE::reset()
{
    clearContent();
    setModified(false);
    // Only a document without a file gets the current sheet's file name; a named file is kept.
    if (file().name().empty())
        setFile(fileInSheetsFolder(sheetServices()->currentSheetFileName()));
}

void LISTE::makeNetworkSheet()
{
    networkGame_ = true;
    setFile(fileInSheetsFolder(L""));
    setLoadedFromFile(false);
}

std::wstring LISTE::unreadableText() const
{
    // Where the folder may not be written the file cannot be moved aside:
    // it stays where it is, and no save replaces it.
    const std::wstring keptAs = folderWritable() ? keptAsideName() : std::wstring();
    const auto services = sheetServices();
    return holdsStatistics_ ? services->unreadableHistoryText(file().fullPath(), keptAs)
                            : services->unreadableSheetText(file().fullPath(), keptAs);
}

int LISTE::onLoadFailed()
{
    std::error_code error;
    // The error_code overload makes a missing or inaccessible file count as absent instead of
    // throwing.
    const bool present = !file().name().empty() && std::filesystem::is_regular_file(file().fsPath(), error);
    // A file too large to read was reported by the document itself.
    if (present && !refusalReported_ && lastLoadResult() != DOCUMENT_TOO_LARGE)
        vordix::showMessage(vordix::MessageKind::Warning, unreadableText());
    // Cleared so that the next load starts without a pending report.
    refusalReported_ = false;
    reset();
    return DOCUMENT_UNREADABLE;
}

// ---------------------------------------------------------------- totals

int LISTE::declarerColumn(const EIN_SPIEL& row, int gameNumber) const
{
    const SPIELSTRUCT& record = row.record;
    // -1 marks a passed-in game or a row without a declarer; callers skip such rows.
    if (record.isPassedIn() || !isValidSeat(record.declarer()))
        return -1;
    const int d = record.declarer();
    // At four places the columns turn with the game number. For example, declarer seat 0 in game 1
    // gives (3+0)%4 = column 3, and the same seat in game 2 gives column 0.
    if (places_ == 4)
        return ((d == 0 ? 3 : d) + gameNumber - 1) % 4;
    // At three places seat 1 is column 0, seat 2 is column 1 and seat 0 is column 2.
    return d == 0 ? 2 : d - 1;
}

int LISTE::declarerColumnOfRow(int i) const
{
    if (i < 0 || i >= rowCount())
        return -1;
    return declarerColumn(*rows_[static_cast<std::size_t>(i)], i + 1);
}

void LISTE::insertRow(std::unique_ptr<EIN_SPIEL> row)
{
    if (!row)
        return;
    // The 1-based number the row will have, matching the i + 1 that declarerColumnOfRow passes.
    const int n = rowCount() + 1;
    // Each row carries the totals up to and including itself, so a new row starts from its
    // predecessor's totals or from zero.
    if (const EIN_SPIEL* previous = lastRow()) {
        row->wonGames = previous->wonGames;
        row->lostGames = previous->lostGames;
        row->points = previous->points;
        row->minusPoints = previous->minusPoints;
        row->passedGames = previous->passedGames;
    } else {
        row->wonGames = row->lostGames = row->points = row->minusPoints = {};
        row->passedGames = 0;
    }

    // A passed-in game changes only the passed-game count.
    if (row->record.isPassedIn()) {
        ++row->passedGames;
    } else if (const int c = declarerColumn(*row, n); c >= 0) {
        const int v = row->record.SPIELWERT;
        // At four places the player in column (n-1)%4 sits out game n. For example, game 2 rests
        // column 1, and that player's minus points stay unchanged.
        const int resting = places_ == 4 ? (n - 1) % 4 : -1;
        // A value of 0 counts as neither won nor lost and adds nothing.
        if (v >= 1)
            ++row->wonGames[c];
        if (v < 0)
            ++row->lostGames[c];
        addToTotal(row->points[c], v);
        // A win charges every other playing column, a loss charges the declarer. For example, at
        // three places column 0 winning 24 gives points[0] +24 and minusPoints -24 for columns 1
        // and 2; losing 48 gives -48 to both points[0] and minusPoints[0].
        if (v >= 0) {
            for (int p = 0; p < places_; ++p)
                if (p != c && p != resting)
                    addToTotal(row->minusPoints[p], -v);
        } else {
            addToTotal(row->minusPoints[c], v);
        }
    }
    // Appended only after its totals are set, so rowCount() includes the row only from here on.
    rows_.push_back(std::move(row));
}

void LISTE::addGame(const SPIELSTRUCT& record, const SPIELKARTEN& cards, bool listMode)
{
    auto row = std::make_unique<EIN_SPIEL>();
    row->record = record;
    row->pile = cards.pile;
    // Without a recorded deal the row keeps a default-constructed deal.
    if (cards.dealtRecorded)
        row->deal = cards.dealAsDealt;
    row->listMode = listMode;
    insertRow(std::move(row));
    setModified(true);
}

bool LISTE::appendGame(const SPIELSTRUCT& record, const STAPEL& pile, const SKAT& dealtSkat,
                       const KARTENVERTEILUNG& deal)
{
    // Unlike addGame, this path refuses rows beyond MAX_GAMES and shows a warning instead.
    if (rowCount() >= MAX_GAMES) {
        vordix::showMessage(vordix::MessageKind::Warning, L"FEHLER: Liste_Eintrag zu gross!");
        return false;
    }
    auto row = std::make_unique<EIN_SPIEL>();
    row->record = record;
    row->pile = pile;
    row->deal = deal;
    // A non-empty dealt skat replaces the skat of the given deal.
    if (!dealtSkat.isEmpty())
        row->deal.skat = dealtSkat;
    insertRow(std::move(row));
    setModified(true);
    return true;
}

void LISTE::assign(const LISTE& other)
{
    if (this == &other)
        return;
    playerNames_ = other.playerNames_;
    places_ = other.places_;
    networkGame_ = other.networkGame_;
    rows_.clear();
    rows_.reserve(other.rows_.size());
    // Rows are copied one by one, so the two sheets share no row. The file of this document is not
    // touched.
    for (const auto& row : other.rows_)
        rows_.push_back(std::make_unique<EIN_SPIEL>(*row));
    setModified(other.isModified());
}

void LISTE::setPlayerNames(const std::array<std::wstring, SHEET_COLUMNS>& names) { playerNames_ = names; }

void LISTE::changeLastRow(const std::function<void(EIN_SPIEL&)>& change)
{
    // The change is applied after insertRow, so the row's totals are not recomputed from it.
    if (!rows_.empty())
        change(*rows_.back());
}

// --------------------------------------------------------------- queries

LISTE::GameEntry LISTE::gameAt(int i) const
{
    GameEntry entry;
    // An out-of-range index gives a default entry; column and points are filled in only when the
    // row has a declarer column.
    if (i < 0 || i >= rowCount())
        return entry;
    const EIN_SPIEL& row = *rows_[static_cast<std::size_t>(i)];
    entry.record = row.record;
    entry.listMode = row.listMode;
    const int column = declarerColumnOfRow(i);
    if (column >= 0) {
        entry.column = column;
        // The declarer column's running total after this row, not the value of this game alone.
        entry.points = row.points[column];
    }
    return entry;
}

int LISTE::countGamesOfColumn(int column, GameType type) const
{
    int count = 0;
    for (int i = 0; i < rowCount(); ++i)
        if (declarerColumnOfRow(i) == column && rows_[static_cast<std::size_t>(i)]->record.SPIELART.SPIEL_TYP == type)
            ++count;
    return count;
}

int LISTE::lastRowValue(int column) const
{
    const EIN_SPIEL* row = lastRow();
    // Returns the count of won games in the column, not points.
    return row && validColumn(column) ? row->wonGames[column] : 0;
}

int LISTE::lastRowGamesLost(int column) const
{
    const EIN_SPIEL* row = lastRow();
    return row && validColumn(column) ? row->lostGames[column] : 0;
}

int LISTE::lastRowPoints(int column) const
{
    const EIN_SPIEL* row = lastRow();
    return row && validColumn(column) ? row->points[column] : 0;
}

int LISTE::lastRowMinusPoints(int column) const
{
    const EIN_SPIEL* row = lastRow();
    return row && validColumn(column) ? row->minusPoints[column] : 0;
}

int LISTE::lastRowPassedGames() const
{
    const EIN_SPIEL* row = lastRow();
    return row ? row->passedGames : 0;
}

int LISTE::sumOfOtherColumns(int column) const
{
    const EIN_SPIEL* row = lastRow();
    if (!row)
        return 0;
    int sum = 0;
    // Runs over all SHEET_COLUMNS; at three places column 3 is never a declarer column, so it adds
    // no losses.
    for (int p = 0; p < SHEET_COLUMNS; ++p)
        if (p != column)
            sum += row->lostGames[p];
    return sum;
}

int LISTE::rowValue(int n, int column) const
{
    if (n < 1 || n > rowCount() || !validColumn(column))
        return 0;
    // n is 1-based; the result is the column's running minus points after that row.
    return rows_[static_cast<std::size_t>(n - 1)]->minusPoints[column];
}

int LISTE::nextBockCounter() const
{
    const EIN_SPIEL* row = lastRow();
    if (!row)
        return 0;
    // A Bock round is one game dealt by each player at the table.
    if (row->record.LOEST_BOCKRUNDE_AUS)
        return places_ == 4 ? 4 : 3;
    return std::max(0, row->record.BOCKRUNDE_NR - 1);
}

int LISTE::seegerFabianTotal(int column) const
{
    const int perOpponentLoss = places_ == 4 ? OPPONENT_LOSS_BONUS_FOUR : OPPONENT_LOSS_BONUS_THREE;
    // Example at three places: 120 points, 3 won, 1 lost and 2 losses by the others give 120 + 150
    // - 50 + 80 = 300.
    return lastRowPoints(column) + WINNING_BONUS * lastRowValue(column) - WINNING_BONUS * lastRowGamesLost(column)
           + perOpponentLoss * sumOfOtherColumns(column);
}

std::vector<LISTE::PlayerTotal> LISTE::listEndTotals() const
{
    std::vector<PlayerTotal> totals;
    for (int column = 0; column < places_; ++column)
        totals.push_back({playerNames_[column], seegerFabianTotal(column)});
    return totals;
}

int LISTE::score(int column, Scoring scoring) const
{
    switch (scoring) {
    case SCORING_SEEGER_FABIAN: return seegerFabianTotal(column);
    case SCORING_BIERLACHS: return lastRowMinusPoints(column);
    default: return lastRowPoints(column);
    }
}

std::array<double, SHEET_COLUMNS> LISTE::moneyBalance(Scoring scoring, double tariffCents) const
{
    std::array<double, SHEET_COLUMNS> money{};
    // Bierlachs scoring yields no money, so every balance stays 0.
    if (scoring == SCORING_BIERLACHS)
        return money;
    std::array<double, SHEET_COLUMNS> values{};
    for (int p = 0; p < places_; ++p)
        values[p] = score(p, scoring);
    for (int p = 0; p < places_; ++p) {
        double others = 0;
        for (int q = 0; q < places_; ++q)
            if (q != p)
                others += values[q];
        // Each player settles with every other. At three places with scores 300, 100 and -50 and a
        // tariff of 10 cents: (2*300 - 50)*10/100 = 55, then -5 and -50, so the balances sum to 0.
        money[p] = ((places_ - 1) * values[p] - others) * tariffCents / 100.0;
    }
    return money;
}

bool LISTE::exportPdf() const
{
    // An exception from the export is reported only as a false result.
    try {
        return sheetServices()->exportPdf(*this);
    } catch (const std::exception&) {
        return false;
    }
}

// ---------------------------------------------------------------- writing

void LISTE::write(tinyxml2::XMLElement& root, tinyxml2::XMLDocument&) const
{
    vordix::xml::setIntAttribute(root, "DokumentVersion", DOCUMENT_VERSION);
    root.SetAttribute("Skatversion", "WIN 900");
    writeRows(root);
}

void LISTE::writeRows(tinyxml2::XMLElement& root) const
{
    using namespace vordix::xml;
    tinyxml2::XMLElement* names = appendChild(root, "Namen");
    setIntAttribute(*names, "Plaetze", places_);
    // All four names are written even at three places, so a fourth name survives a three-place
    // sheet.
    for (int p = 0; p < SHEET_COLUMNS; ++p)
        setTextAttribute(*names, PLAYER_NAME_KEYS[p], playerNames_[p]);
    if (networkGame_)
        appendChild(root, "Netzwerkspiel");

    tinyxml2::XMLElement* games = appendChild(root, "Spiele");
    const int n = rowCount();
    for (int i = 0; i < n; ++i) {
        const EIN_SPIEL& row = *rows_[static_cast<std::size_t>(i)];
        tinyxml2::XMLElement* game = appendChild(*games, "Spiel");
        row.record.writeFields(*game);
        // Only the last ROWS_WITH_CARDS rows carry cards. For example, with ROWS_WITH_CARDS 2 and
        // 10 rows, only indices 8 and 9 get skat, pile and hands.
        if (i + ROWS_WITH_CARDS >= n) {
            if (!row.deal.skat.isEmpty())
                row.deal.skat.writeCodes(*game);
            // A pile without a valid forehand is left out; readRowVersion2 then reads no pile for
            // the row.
            if (isValidSeat(row.pile.vh()))
                row.pile.writeCompact(*game, row.record.declarer());
            // Hands that make no whole deal were reported on reading and
            // are not written again.
            if (row.trickCount() < STAPEL::MAX_TRICKS && cardCount(row.deal.hands[0].cardSet()) > 0
                && isWholeDeal(row.deal)) {
                tinyxml2::XMLElement* hands = appendChild(*game, "BLAETTER");
                for (const EINBLATT_SORTIERBAR& hand : row.deal.hands)
                    appendStream(*hands, hand);
            }
        }
        // Modus is written only when list mode is on; a missing attribute reads back as off.
        if (row.listMode)
            setIntAttribute(*game, "Modus", 1);
    }
}

// ---------------------------------------------------------------- reading

bool LISTE::read(const tinyxml2::XMLElement* root, const tinyxml2::XMLDocument&)
{
    // Every read starts without a refusal and without repairs from an earlier read.
    refusalReported_ = false;
    readRepairs_ = {};
    const auto services = sheetServices();
    // A wrong or missing root is refused before clearContent, so the current rows stay as they
    // were.
    if (root == nullptr || std::string_view(root->Name()) != elementName()) {
        refusalReported_ = true;
        if (!readingMessage_)
            vordix::showMessage(vordix::MessageKind::Error, services->wrongFileText() + L"||" + unreadableText());
        return false;
    }
    // From here on a failed read leaves the sheet empty.
    clearContent();
    switch (vordix::xml::intAttribute(root, "DokumentVersion", 0)) {
    case 1:
        if (!readVersion1(*root))
            return false;
        setModified(true); // written back as version 2 at the next save
        break;
    case DOCUMENT_VERSION:
        if (!readVersion2(*root))
            return false;
        setModified(false);
        break;
    default:
        refusalReported_ = true;
        if (!readingMessage_)
            vordix::showMessage(vordix::MessageKind::Warning, services->wrongFileText() + L"||" + unreadableText());
        return false;
    }
    // Repairs are reported only when read() is not silenced; a silenced read keeps its repair
    // lists without reporting them.
    if (readRepairs_.any() && !readingMessage_) {
        // What was dropped or changed stays in the file kept beside the sheet.
        setModified(true);
        keepFileAsideAtNextSave();
        vordix::showMessage(vordix::MessageKind::Warning,
                            services->repairedSheetText(file().name(), keptAsideName(), readRepairs_.rowsWithValues,
                                                        readRepairs_.rowsWithoutTricks, readRepairs_.rowsDropped));
    }
    return true;
}

// A file is readable exactly when a silent probe load succeeds; an empty sheet counts as readable
// with 0 rows.
bool LISTE::isReadableSheet(const VORDIX_FILE& file) { return rowsInFile(file) >= 0; }

bool LISTE::loadQuietly(const VORDIX_FILE& file)
{
    setFile(file);
    readingMessage_ = true;
    return load() == DOCUMENT_OK;
}

int LISTE::rowsInFile(const VORDIX_FILE& file)
{
    LISTE probe;
    // Returns -1 for an unreadable file, so a readable file with no rows is not confused with a
    // failure.
    return probe.loadQuietly(file) ? probe.rowCount() : -1;
}

bool LISTE::isNetworkSheetFile(const VORDIX_FILE& file)
{
    LISTE probe;
    return probe.loadQuietly(file) && probe.isNetworkSheet();
}

bool LISTE::readFromMessage(const tinyxml2::XMLElement* root, const tinyxml2::XMLDocument& document)
{
    readingMessage_ = true;
    // Messages are silenced only for the duration of this read.
    const bool ok = read(root, document);
    readingMessage_ = false;
    return ok;
}

void LISTE::readHeader(const tinyxml2::XMLElement& root)
{
    using namespace vordix::xml;
    const tinyxml2::XMLElement* names = root.FirstChildElement("Namen");
    // Any value but 4, including a missing attribute, makes a three-place sheet.
    places_ = intAttribute(names, "Plaetze", 3) == 4 ? 4 : 3;
    for (int p = 0; p < SHEET_COLUMNS; ++p) {
        // At three places the fourth name keeps the value it had before the read.
        if (p == 3 && places_ == 3)
            continue;
        if (auto name = textAttribute(names, PLAYER_NAME_KEYS[p]))
            playerNames_[p] = *name;
    }
}

bool LISTE::readVersion1(const tinyxml2::XMLElement& root)
{
    readHeader(root);
    readRows(root,
             [this](const tinyxml2::XMLElement& game, RowRepairs& repairs) { return readRowVersion1(game, repairs); });
    return true;
}

bool LISTE::readVersion2(const tinyxml2::XMLElement& root)
{
    readHeader(root);
    // Only version 2 knows the network marker; a version 1 read keeps false from clearContent.
    networkGame_ = root.FirstChildElement("Netzwerkspiel") != nullptr;
    readRows(root,
             [this](const tinyxml2::XMLElement& game, RowRepairs& repairs) { return readRowVersion2(game, repairs); });
    return true;
}

template <typename ReadRow>
void LISTE::readRows(const tinyxml2::XMLElement& root, ReadRow readRow)
{
    const tinyxml2::XMLElement* games = root.FirstChildElement("Spiele");
    for (const tinyxml2::XMLElement* game = games ? games->FirstChildElement("Spiel") : nullptr; game;
         game = game->NextSiblingElement("Spiel")) {
        // Rows beyond MAX_ROWS are dropped, and the repair report says so.
        if (rowCount() >= MAX_ROWS) {
            readRepairs_.rowsDropped = true;
            break;
        }
        RowRepairs repairs;
        // insertRow derives the row's totals. Repairs are recorded under the 1-based number the
        // row has just received.
        insertRow(readRow(*game, repairs));
        if (repairs.values)
            readRepairs_.rowsWithValues.push_back(rowCount());
        if (repairs.tricks)
            readRepairs_.rowsWithoutTricks.push_back(rowCount());
    }
}

std::unique_ptr<EIN_SPIEL> LISTE::readRowVersion1(const tinyxml2::XMLElement& game, RowRepairs& repairs) const
{
    using namespace vordix::xml;
    auto row = std::make_unique<EIN_SPIEL>();
    SPIELSTRUCT& record = row->record;
    // A record whose fields fail to read counts as a value repair but is still taken.
    repairs.values = !record.readFields(game);
    const int baseValue = intAttribute(&game, "Grundwert", 0);
    // In version 1 the game type comes only from the base value.
    const GameType type = SPIELART::typeFromBaseValue(baseValue);
    record.SPIELART.SPIEL_TYP = type;
    record.SPITZEN = intAttribute(&game, "Spitzen", record.SPITZEN);
    // A null game without a stored win level takes the level implied by its base value.
    record.SPIELART.GEWINN_STUFE = intAttribute(
        &game, "Spieltyp", type == GAME_NULL ? nullWinLevelOfBaseValue(baseValue) : record.SPIELART.GEWINN_STUFE);
    record.SPIELART.STUFE = intAttribute(&game, "Spielstufe", record.SPIELART.STUFE);
    // limitToValidValues runs first, so it is always called, even when a repair is already
    // flagged.
    repairs.values = record.limitToValidValues() || repairs.values;
    dropBiddingState(record);

    row->pile.clear();
    row->deal.skat.clear();
    if (const tinyxml2::XMLElement* pile = game.FirstChildElement("STAPEL")) {
        if (readRowPile(row->pile, *pile, record)) {
            // In version 1 the skat is taken from the pile.
            row->deal.skat = row->pile.skat();
        } else {
            row->pile.clear();
            repairs.tricks = true;
        }
    }
    row->listMode = false;
    finishReadRow(*row, repairs);
    return row;
}

std::unique_ptr<EIN_SPIEL> LISTE::readRowVersion2(const tinyxml2::XMLElement& game, RowRepairs& repairs) const
{
    using namespace vordix::xml;
    auto row = std::make_unique<EIN_SPIEL>();
    SPIELSTRUCT& record = row->record;
    const tinyxml2::XMLElement* own = game.FirstChildElement("SPIELSTRUCT");
    // The record's fields come from a SPIELSTRUCT child when there is one, otherwise from the game
    // element's own attributes.
    repairs.values = !record.readFields(own ? *own : game);
    // A stored base value overrides the type read with the fields, as in version 1.
    if (game.Attribute("Grundwert") != nullptr) {
        const int baseValue = intAttribute(&game, "Grundwert", 0);
        record.SPIELART.SPIEL_TYP = SPIELART::typeFromBaseValue(baseValue);
        if (record.SPIELART.SPIEL_TYP == GAME_NULL)
            record.SPIELART.GEWINN_STUFE = nullWinLevelOfBaseValue(baseValue);
        dropBiddingState(record);
    }

    // A SKAT child is preferred; otherwise the skat comes from the code attributes that writeRows
    // writes.
    if (const tinyxml2::XMLElement* skat = game.FirstChildElement("SKAT"))
        row->deal.skat.read(skat, *game.GetDocument());
    else
        row->deal.skat.readCodes(game);

    // A damaged pile costs the row its tricks, not the whole sheet. A row
    // written without a pile (no forehand) has none.
    bool pileRead = true;
    if (const tinyxml2::XMLElement* pile = game.FirstChildElement("STAPEL"))
        pileRead = readRowPile(row->pile, *pile, record);
    else if (game.Attribute("VH") || game.Attribute("VH_POS") || game.Attribute("STICHT") || game.Attribute("STICHE"))
        pileRead = readRowPile(row->pile, game, record);
    if (!pileRead) {
        row->pile.clear();
        repairs.tricks = true;
    }

    if (const tinyxml2::XMLElement* hands = game.FirstChildElement("BLAETTER")) {
        const tinyxml2::XMLElement* hand = hands->FirstChildElement("EINBLATT");
        // At most SEAT_COUNT hands are read; extra EINBLATT children are ignored, and missing ones
        // leave empty hands.
        for (Seat seat = SEAT_0; seat < SEAT_COUNT && hand; ++seat, hand = hand->NextSiblingElement("EINBLATT")) {
            row->deal.hands[seat].read(hand, *game.GetDocument());
            // Unknown or repeated cards are not taken.
            if (row->deal.hands[seat].cardCount() != cardsNamedIn(*hand))
                repairs.values = true;
        }
    }
    // Any nonzero Modus turns list mode on.
    row->listMode = intAttribute(&game, "Modus", 0) != 0;
    finishReadRow(*row, repairs);
    return row;
}

void LISTE::finishReadRow(EIN_SPIEL& row, RowRepairs& repairs) const
{
    row.seatBase = row.record.SPIELERPOS;
    if (row.seatBase != 1) {
        // The offset turns SPIELERPOS into seat base 1. For example, with SEAT_COUNT 3, base 2
        // gives ((1-2)%3 + 3)%3 = 2 and base 0 gives 1, while base 4 gives 0, so no rotation
        // happens but the base is still rewritten.
        const int offset = ((1 - row.seatBase % SEAT_COUNT) % SEAT_COUNT + SEAT_COUNT) % SEAT_COUNT;
        if (offset != 0)
            rotateRowSeats(row, offset);
        row.seatBase = 1;
        // Storing base 1 in the record means the row is written back already turned.
        row.record.SPIELERPOS = 1;
    }
    if (row.trickCount() < STAPEL::MAX_TRICKS) {
        // The hands stored with the row (the last rows of a sheet carry
        // them) must make a whole deal; a row without hands has none.
        row.deal.vhPos = isValidSeat(row.pile.vh()) ? row.pile.vh() : SEAT_1;
        const bool handsStored =
            row.deal.hands[0].cardCount() + row.deal.hands[1].cardCount() + row.deal.hands[2].cardCount() > 0;
        if (handsStored && !isWholeDeal(row.deal))
            repairs.values = true;
        return;
    }
    // A played-out row with an incomplete skat keeps its deal as it was read.
    if (row.deal.skat.isComplete()) {
        // A game played out: its deal follows from the tricks. Tricks that
        // make no deal (a card twice, a skat card played) are dropped like a
        // damaged pile, so that the row is written as it reads back.
        const Seat declarer = row.record.SPIELART.SPIEL_TYP == GAME_RAMSCH ? SEAT_NONE : row.record.declarer();
        row.deal.assignFromGame(row.pile, row.deal.skat, declarer);
        if (!row.deal.isValid()) {
            row.pile.clear();
            for (EINBLATT_SORTIERBAR& hand : row.deal.hands)
                hand = EINBLATT_SORTIERBAR();
            row.deal.vhPos = SEAT_1;
            repairs.tricks = true;
        }
    }
}

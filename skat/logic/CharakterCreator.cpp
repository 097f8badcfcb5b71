/*
 * Builds the three seat profiles by replaying finished games from score sheets. For each usable
 * row, learnFromSheet rebuilds the deal, the declarer's hand after the skat exchange and the
 * opening lead, feeds them to every profile, and then recomputes the percentages. loadProfiles
 * runs this over the user's sheet and then the shipped one, and marks the store loaded.
 * profileStore hands out a single process-wide instance.
 */
#include "skat/logic/CharakterCreator.h"

#include "skat/engine/Liste.h"
#include "skat/engine/Spielkarten.h"
#include "vordix/File.h"
#include "vordix/Folder.h"
#include "vordix/Utf8Path.h"

CHARAKTER_CREATOR::CHARAKTER_CREATOR()
{
    for (Seat k = SEAT_0; k < SEAT_COUNT; ++k) {
        CHARAKTER& profile = profiles[static_cast<std::size_t>(k)];
        // The profiles are rebuilt from the game history at every start;
        // only their reports are written, on demand.
        profile.assignSeat(k, L"Charakter_Log" + std::to_wstring(k));
    }
}

CHARAKTER_CREATOR::~CHARAKTER_CREATOR() = default;

void CHARAKTER_CREATOR::learnFromSheet(const LISTE& sheet)
{
    const int n = sheet.rowCount();
    // Rows are replayed from the last to the first.
    for (int i = n - 1; i >= 0; --i) {
        const EIN_SPIEL& row = sheet.rowAt(i);
        const GameType type = row.record.SPIELART.SPIEL_TYP;
        // Ten tricks mark a finished game; a row with fewer, a Ramsch or no game type is skipped.
        if (row.pile.trickCount() < 10 || type == GAME_RAMSCH || type == GAME_NONE)
            continue;
        SPIELKARTEN cards;
        cards.setUpFromGame(row.storedCards());
        if (!cards.isConsistent())
            continue;
        const Seat d = row.record.declarer();
        const Seat f = row.pile.vh();
        if (!isValidSeat(d) || !isValidSeat(f))
            continue;
        ReplayedGame game;
        for (int s = 0; s < 3; ++s)
            game.dealtHands[static_cast<std::size_t>(s)] = cards.hands[static_cast<std::size_t>(s)].cardSet();
        game.finalHands = game.dealtHands;
        // The declarer takes the skat up and lays away what the pile keeps.
        const CardSet laidAway = row.pile.skat().cardSet();
        CardSet all = 0;
        for (CardSet h : game.dealtHands)
            all |= h;
        // Every bit that no dealt hand holds stands for the skat, so the complement of the three
        // hands is used as the dealt skat.
        const CardSet dealtSkat = ~all;
        auto& declarerHand = game.finalHands[static_cast<std::size_t>(d)];
        // The laid-away pair is applied only when it is exactly two cards drawn from the
        // declarer's hand or the skat; otherwise the final hand stays the dealt one. Example: skat
        // {a,b}, with {a,c} laid away and c in hand, gives hand plus b minus c.
        if (cardCount(laidAway) == 2 && (laidAway & ~(declarerHand | dealtSkat)) == 0)
            declarerHand = (declarerHand | dealtSkat) & ~laidAway;
        // game points into the sheet's row, so it is valid only while the sheet lives.
        game.pile = &row.pile;
        game.declarer = d;
        game.type = type;

        for (CHARAKTER& profile : profiles)
            profile.recordGame(game);
        if (!isSuitGame(type))
            continue;
        // The opening lead is the first card of trick 1. It is recorded only for a defending
        // forehand who led a non-trump suit; the flag is true when the declarer sits in rearhand,
        // two seats after the forehand.
        const CardId led = row.pile.trick(1).card(0)->id();
        if (f != d && isRealCard(led) && !isTrumpSuit(suitOfCardId(led), type))
            profiles[static_cast<std::size_t>(f)].recordOpeningLead(game.dealtHands[static_cast<std::size_t>(f)], led,
                                                                    type, d == seatAfter(f, 2));
    }
    // This runs once per sheet, after all of its rows.
    for (CHARAKTER& profile : profiles)
        profile.computePercentages();
}

int CHARAKTER_CREATOR::writeReports(const std::filesystem::path& folder) const
{
    int written = 0;
    for (const CHARAKTER& profile : profiles)
        written += profile.writeReport(folder) ? 1 : 0;
    return written;
}

CHARAKTER_CREATOR& profileStore()
{
    // A function-local static is built on the first call and then shared.
    static CHARAKTER_CREATOR store;
    return store;
}

namespace {

bool loadSheet(LISTE& sheet, const std::filesystem::path& path)
{
    std::error_code error;
    // The error_code overload keeps a bad path from throwing; an empty path, or anything other
    // than a regular file, is not loaded.
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return false;
    VORDIX_FOLDER folder;
    folder.setPath(vordix::wideFromPath(path.parent_path()));
    return sheet.open(VORDIX_FILE(folder, vordix::wideFromPath(path.filename()))) == 0;
}

} // namespace

bool loadProfiles(CHARAKTER_CREATOR& store, const std::filesystem::path& userSheet,
                  const std::filesystem::path& shippedSheet)
{
    {
        // The user's sheet has its own scope, so it is released before the shipped sheet opens; if
        // it fails to load, that failure is ignored.
        LISTE sheet;
        if (loadSheet(sheet, userSheet))
            store.learnFromSheet(sheet);
    }
    LISTE shipped;
    if (!loadSheet(shipped, shippedSheet))
        return false;
    store.learnFromSheet(shipped);
    store.setLoaded(true);
    return true;
}

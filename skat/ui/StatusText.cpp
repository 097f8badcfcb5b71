#include "skat/ui/StatusText.h"

#include "skat/app/Bilder.h"
#include "skat/app/SkatText.h"
#include "skat/engine/Player.h"
#include "skat/ui/DrawnElements.h"
#include "skat/ui/EinblattView.h"
#include "skat/ui/StatusAdvice.h"
#include "skat/ui/TableLayout.h"
#include "skat/ui/TableSnapshot.h"
#include "skat/ui/TableTextStyle.h"
#include "skat/ui/TableViewHost.h"
#include "vordix/Bitmap.h"

#include <algorithm>

using namespace table_text_style;

StatusText::StatusText(const TABLE_VIEW_HOST& host, const PLAYER_EINBLATT_CONTROLLER& ownHand)
    : host_(host)
    , ownHand_(ownHand)
{
}

std::wstring StatusText::composeStatusText(const TableSnapshot& table, bool analysisShown) const
{
    const int state = table.currentIndex();
    // Once an exercise leaves its stored play its commentary no longer
    // fits: it goes on as a free game, with the free game's advice.
    if (table.modus().exerciseOnTrack()) {
        // The exercise's texts name the cards in the chosen family.
        const RecordTexts& texts = table.modus().storedGame().record.texts();
        const SKAT_TEXT& words = SKAT_TEXT::instance();
        const int tricks = table.cards().pile.trickCount();
        if (state == STATE_REIZ_VORSCHLAG || state == STATE_REIZEN)
            return words.inCardFamily(texts[3]);
        if (state == STATE_SPIEL_ANSAGEN)
            return words.inCardFamily(texts[4]);
        if (state == STATE_KARTE_AUSSPIELEN || (state == STATE_STICH_ABLEGEN && tricks < 10)) {
            if (tricks < 10)
                return words.inCardFamily(texts[static_cast<std::size_t>(tricks + 5)]);
        }
        return {};
    }
    if (!analysisShown)
        return {};
    // The advice is the user's: the seat whose hand lies at the bottom.
    PLAYER* own = playerAt(table, ownHand_.seat());
    const int declarer = table.record().declarer();
    const bool humanDeclarer = kindAt(table, declarer) == PLAYER_KIND_HUMAN;
    const int winLevel = table.record().SPIELART.GEWINN_STUFE;
    const TableInputState& input = host_.inputState();
    const InputMode mode = input.mode;
    // The bidding's advice ends with the bidding: all passed, it would
    // still urge a bid nobody can make any more.
    if (state == STATE_REIZ_VORSCHLAG || state == STATE_REIZEN)
        return own ? status_advice::biddingAdvice(*own, table) : std::wstring{};
    if (state == STATE_SPIEL_ANSAGEN && winLevel > 1 && own && humanDeclarer)
        return status_advice::handGameAdvice(*own);
    // At the skat choice the bidding's advice still holds (it names the game
    // too); once the skat is up, or a game read back has gone on past it,
    // the window may still be in that step while the game is not.
    const bool skatUp = isValidSeat(static_cast<Seat>(declarer))
                        && (table.cards().hands[declarer].cardCount() > CARDS_IN_HAND
                            || table.cards().pile.recordCount(PARTY_DECLARER) >= 2);
    if ((mode == INPUT_ANNOUNCING || mode == INPUT_SKAT_OR_HAND) && state == STATE_SPIEL_ANSAGEN && !skatUp
        && humanDeclarer && own)
        return status_advice::biddingAdvice(*own, table);
    if (state == STATE_SPIEL_ANSAGEN && winLevel <= 1 && humanDeclarer && own) {
        std::wstring text = status_advice::gameAdviceWithSkat(*own, table);
        if (mode == INPUT_PUT_AWAY && !input.skatPlaces.isComplete() && own->proposal().type != GAME_NULL) {
            // The pair the hint shows, chosen by the player's logic when the skat was taken.
            const SKAT& pair = input.discardProposal;
            const SKAT_TEXT& texts = SKAT_TEXT::instance();
            text += L"\n" + skat::text(TextKey::Tipp_Druecke) + L" " + texts.cardName(pair.cardId(1)) + L" "
                    + skat::text(TextKey::Element_und) + L" " + texts.cardName(pair.cardId(2)) + L".";
            const GameType type = own->proposal().type;
            std::wstring analysis;
            const CardSet hand = table.cards().hands[declarer].cardSet();
            if (type < GAME_GRAND) {
                for (Suit suit = SUIT_CLUBS; suit <= SUIT_DIAMONDS; ++suit) {
                    if (suit == trumpSuit(type))
                        continue;
                    const std::wstring pattern = status_advice::suitPatternAdvice(*own, hand, suit);
                    if (!pattern.empty())
                        analysis += texts.gameTypeName(suitGame(suit)) + L": " + pattern + L"\n";
                }
            }
            if (!analysis.empty())
                text += L"\n" + skat::text(TextKey::Analyse_Titel) + L"\n" + analysis;
        }
        return text;
    }
    // Between the advice the box says what happens now.
    if (state == STATE_SPIEL_ANSAGEN)
        return status_advice::announcingNow(table);
    if (table.isInCardPlay() && own)
        return status_advice::cardPlayAdvice(*own, table, input.suggestedCard);
    if (state == STATE_ABRECHNUNG)
        return status_advice::outcome(table, static_cast<Seat>(ownHand_.seat()));
    return {};
}

void StatusText::paintTutor(VORDIX_ZEICHENBEREICH& area, const RECTANGLE& box, int leftLimit, int rightLimit,
                            const RECTANGLE& pile, const std::vector<RECTANGLE>& above)
{
    const TableGeometry where = host_.geometry();
    if (statusText_.empty() || where.kind() == LayoutKind::Small || !host_.sidePanelShown())
        return;
    VORDIX_BITMAP& panel = BILDER::instance().assistant();
    if (!panel.isLoaded())
        return;
    const RECTANGLE seen = panel.opaqueRect();
    const int x = std::max(where.originX - 6 < 5 ? 4 : where.originX - 6, leftLimit - seen.x);
    int y = (where.clientHeight > 0 ? where.clientHeight : where.layout.designHeight()) - 204;
    // He stands on his box, whole: the box would hide his feet and the card
    // he holds.
    if (box.height > 0)
        y = std::min(y, box.y - seen.y - seen.height);
    RECTANGLE figure{x + seen.x, y + seen.y, seen.width, seen.height};
    // Where the pile is in his way he steps right along the box.
    if (TABLE_VIEW_HOST::overlap(figure, pile))
        figure.x = pile.x + pile.width + TUTOR_GAP;
    if (TABLE_VIEW_HOST::overlap(figure, pile) || figure.x + figure.width > rightLimit)
        return;
    // Where words said at a seat stand above him he is drawn smaller, his
    // feet where they were, his head below them (or he stays away where
    // that would make him too small).
    const int feet = figure.y + figure.height;
    int top = figure.y;
    // (And below a panel open over the table.)
    std::vector<RECTANGLE> over = above;
    over.push_back(host_.openPanel());
    for (const RECTANGLE& r : over)
        if (TABLE_VIEW_HOST::overlap(figure, r))
            top = std::max(top, r.y + r.height + TUTOR_GAP);
    if (top > figure.y) {
        const double scale = static_cast<double>(feet - top) / seen.height;
        if (scale < SMALLEST_TUTOR)
            return;
        figure = {figure.x, top, static_cast<int>(seen.width * scale), feet - top};
        for (const RECTANGLE& r : over)
            if (TABLE_VIEW_HOST::overlap(figure, r))
                return;
        const int left = figure.x - static_cast<int>(seen.x * scale);
        const int upper = figure.y - static_cast<int>(seen.y * scale);
        panel.drawWithoutRotation(area, left, upper, static_cast<int>(panel.getWidth() * scale),
                                  static_cast<int>(panel.getHeight() * scale));
    } else {
        if (y < 0)
            return;
        panel.draw(area, figure.x - seen.x, y);
    }
    noteDrawn("panel", "tutor", figure);
}

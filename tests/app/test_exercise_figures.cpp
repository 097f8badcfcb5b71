// The shipped exercise lists, German and English: every figure their texts
// state (the matadors, the bid, the declarer's card points, each trick's
// number, leader and the user's card, and whether the game was won) agrees
// with the stored game as the rules count it, the skat in the declarer's
// points. A trick's note shows while the trick is played: it names no card
// of the others and not who takes the trick.

#include "skat/engine/Einblatt.h"
#include "skat/engine/GameRules.h"
#include "skat/engine/Liste.h"
#include "skat/engine/Rules.h"
#include "skat/engine/Stich.h"
#include "skat/shell/ShellDialogs.h"
#include "tests/app/app_start_up.h"
#include "vordix/Folder.h"
#include "vordix/Utf8.h"
#include "vordix/WinFilePath.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace {

// The words of one language's exercise texts; each pattern matches a whole text.
struct ExerciseLanguage {
    const char* file;
    std::array<const char*, 9> games;  // by GameType
    std::array<const char*, 3> places; // forehand, middlehand, rearhand
    std::array<const char*, 4> suits;  // clubs to diamonds
    std::array<const char*, 8> ranks;  // 7 to ace
    bool rankFirst;                    // "Ace of Clubs" rather than "Kreuz Ass"
    const char* hand;
    // game, " hand", with/without, matadors, place, bid
    const char* title;
    // won/lost, points, Schneider or Schwarz; or the null game's result
    const char* result;
    const char* won;
    const char* schneider;
    const char* schwarz;
    const char* nullWon;
    const char* nullLost;
    const char* with;
    // place, bid
    const char* bidding;
    // game
    const char* announced;
    // trick, the leader's place or the user leading, the user's card
    const char* trick;
};

const ExerciseLanguage LANGUAGES[] = {
    {"uebungsliste.de.skt",
     {"", "Kreuz", "Pik", "Herz", "Karo", "Grand", "Grand ouvert", "Null", "Ramsch"},
     {"Vorhand", "Mittelhand", "Hinterhand"},
     {"Kreuz", "Pik", "Herz", "Karo"},
     {"7", "8", "9", "Bube", "Dame", "König", "10", "Ass"},
     false,
     " Hand",
     "^(.+?)( Hand)?(?: (mit|ohne) ([0-9]+))?, (Vorhand|Mittelhand|Hinterhand), gereizt bis ([0-9]+)$",
     "^(.*) Der Alleinspieler (gewinnt|verliert) mit ([0-9]+) Augen\\.( Die Gegner bleiben Schneider\\.| Die "
     "Gegner bekommen keinen Stich\\.)?$",
     "gewinnt",
     " Die Gegner bleiben Schneider.",
     " Die Gegner bekommen keinen Stich.",
     "Der Alleinspieler bleibt ohne Stich.",
     "Der Alleinspieler muss einen Stich nehmen.",
     "mit",
     "^Reizen: Der Alleinspieler sitzt in (Vorhand|Mittelhand|Hinterhand) und bekommt das Spiel bei ([0-9]+)\\.$",
     "^Angesagt wird (.+)\\.$",
     "^Stich ([0-9]+): (?:(Vorhand|Mittelhand|Hinterhand) spielt aus|(Du) spielst aus)\\. "
     "Deine Karte im Original: (.+)\\.$"},
    {"uebungsliste.en.skt",
     {"", "Clubs", "Spades", "Hearts", "Diamonds", "Grand", "Grand ouvert", "Null", "Ramsch"},
     {"forehand", "middlehand", "rearhand"},
     {"Clubs", "Spades", "Hearts", "Diamonds"},
     {"7", "8", "9", "Jack", "Queen", "King", "10", "Ace"},
     true,
     " hand",
     "^(.+?)( hand)?(?: (with|without) ([0-9]+))?, (forehand|middlehand|rearhand), bid up to ([0-9]+)$",
     "^(.*) The declarer (wins|loses) with ([0-9]+) card points\\.( The defenders stay Schneider\\.| The "
     "defenders take no trick\\.)?$",
     "wins",
     " The defenders stay Schneider.",
     " The defenders take no trick.",
     "The declarer takes no trick.",
     "The declarer has to take a trick.",
     "with",
     "^Bidding: the declarer sits in (forehand|middlehand|rearhand) and gets the game at ([0-9]+)\\.$",
     "^The game is (.+)\\.$",
     "^Trick ([0-9]+): (?:(Forehand|Middlehand|Rearhand) leads|(You) lead)\\. "
     "Your card in the original game: the (.+)\\.$"},
};

std::string utf8(const std::wstring& text) { return vordix::toUtf8(text); }

// A whole text's pattern; a place may start a sentence or not.
std::regex pattern(const char* text) { return std::regex(text, std::regex::icase); }

std::string lowered(std::string word)
{
    if (!word.empty() && word[0] >= 'A' && word[0] <= 'Z')
        word[0] = static_cast<char>(word[0] - 'A' + 'a');
    return word;
}

// The place (0 forehand, 1 middlehand, 2 rearhand) a word names; -1 for none.
int placeNamed(const ExerciseLanguage& language, const std::string& word)
{
    for (int place = 0; place < 3; ++place)
        if (lowered(word) == lowered(language.places[static_cast<std::size_t>(place)]))
            return place;
    return -1;
}

// The card a name gives ("Karo Ass", "Ace of Diamonds"); NO_CARD when it names none.
CardId cardNamed(const ExerciseLanguage& language, const std::string& name)
{
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 0; rank < 8; ++rank) {
            const std::string s = language.suits[static_cast<std::size_t>(suit)];
            const std::string r = language.ranks[static_cast<std::size_t>(rank)];
            if (name == (language.rankFirst ? r + " of " + s : s + " " + r))
                return static_cast<CardId>((suit + 1) * 10 + rank + 1);
        }
    return NO_CARD;
}

// What the rules make of a stored game: the trick takers, the declarer's
// card points (the laid-away skat is the declarer's), and the matadors of
// the declarer's twelve cards.
struct Counted {
    std::array<Seat, 11> taker{};
    int declarerPoints = 0;
    int defenderPoints = 0;
    int defenderTricks = 0;
    int declarerTricks = 0;
    int matadors = 0;
};

Counted countByTheRules(const EIN_SPIEL& game)
{
    Counted counted;
    const Seat declarer = game.record.declarer();
    const GameType type = game.record.SPIELART.SPIEL_TYP;
    counted.declarerPoints = game.pile.skat().points();
    Seat leader = game.forehand();
    for (int n = 1; n <= game.pile.trickCount(); ++n) {
        const STICH trick = game.pile.trick(n);
        const Seat taker = trickTaker(trick, leader, type);
        counted.taker[static_cast<std::size_t>(n)] = taker;
        (taker == declarer ? counted.declarerPoints : counted.defenderPoints) += trick.points();
        ++(taker == declarer ? counted.declarerTricks : counted.defenderTricks);
        leader = taker;
    }
    const EINBLATT& hand = game.deal.hand(declarer);
    if (type == GAME_GRAND || type == GAME_GRAND_OUVERT)
        counted.matadors = hand.spitzenGrandWithSkat(game.deal.skat);
    else if (isSuitGame(type))
        counted.matadors = hand.spitzenWithSkat(game.deal.skat, trumpSuit(type));
    return counted;
}

class ExerciseFigures : public ::testing::TestWithParam<ExerciseLanguage> {
protected:
    const fs::path folder = fs::path(SKAT_BINARY_DIR) / "skat/windows/Ressourcen/Uebungspartien";
};

} // namespace

TEST_P(ExerciseFigures, EveryFigureAgreesWithTheStoredGame)
{
    const ExerciseLanguage& words = GetParam();
    LISTE list;
    VORDIX_FOLDER where;
    where.setPath(WIN_FILEPATH::fromFsPath(folder));
    ASSERT_EQ(list.open(VORDIX_FILE(where, vordix::fromUtf8(words.file))), 0);
    const std::vector<std::wstring> comments = readGameComments(app_test::readText(folder / words.file));
    ASSERT_EQ(comments.size(), static_cast<std::size_t>(list.rowCount()));
    ASSERT_GT(list.rowCount(), 0);
    for (int row = 0; row < list.rowCount(); ++row) {
        const EIN_SPIEL& game = list.rowAt(row);
        const SPIELSTRUCT& r = game.record;
        const RecordTexts& texts = r.texts();
        SCOPED_TRACE(utf8(texts[TEXT_TITEL]));
        const GameType type = r.SPIELART.SPIEL_TYP;
        const Seat declarer = r.declarer();
        ASSERT_TRUE(isValidSeat(declarer));
        const int place = (declarer - game.forehand() + 3) % 3;
        // The game as announced: an open or hand null game is a game of its own.
        const int level = r.SPIELART.GEWINN_STUFE;
        const bool open = type == GAME_NULL && (level == WIN_LEVEL_OUVERT || level == WIN_LEVEL_OUVERT_HAND);
        const bool hand = type == GAME_NULL ? level == WIN_LEVEL_HAND || level == WIN_LEVEL_OUVERT_HAND
                                            : level >= WIN_LEVEL_HAND && type != GAME_GRAND_OUVERT;
        const std::string gameName = std::string(words.games[static_cast<std::size_t>(type)]) + (open ? " ouvert" : "")
                                     + (hand ? words.hand : "");
        if (type == GAME_NULL) {
            // The stored value tells which null game was played (a lost one counts double).
            const int value = open ? (hand ? 59 : 46) : (hand ? 35 : 23);
            EXPECT_EQ(std::abs(r.SPIELWERT), r.SPIELWERT > 0 ? value : 2 * value)
                << "the null game named is the one played";
        }
        const Counted counted = countByTheRules(game);
        ASSERT_EQ(game.pile.trickCount(), 10) << "an exercise is played out";
        EXPECT_EQ(counted.declarerPoints + counted.defenderPoints, 120);

        // The title: the game, its matadors, the declarer's place and the bid.
        std::smatch m;
        const std::string title = utf8(texts[TEXT_TITEL]);
        ASSERT_TRUE(std::regex_match(title, m, pattern(words.title))) << title;
        EXPECT_EQ(m[1].str() + m[2].str(), gameName);
        if (type == GAME_NULL) {
            EXPECT_FALSE(m[4].matched) << "a null game has no matadors";
        } else {
            ASSERT_TRUE(m[4].matched) << "a game of matadors names them";
            EXPECT_EQ(m[3].str() == words.with, counted.matadors > 0);
            EXPECT_EQ(std::stoi(m[4].str()), std::abs(counted.matadors)) << "the matadors";
        }
        EXPECT_EQ(placeNamed(words, m[5].str()), place);
        EXPECT_EQ(std::stoi(m[6].str()), r.GEREIZT) << "the bid";

        // The comment: the declarer's card points with the skat, won or lost by the rules.
        SPIELSTRUCT settled = r;
        settled.settle(SettlementTally::fromPile(game.pile), RuleSettings{});
        const bool won = settled.SPIELWERT > 0;
        EXPECT_EQ(won, r.SPIELWERT > 0) << "the stored game settles as it is stored";
        const std::string comment = utf8(texts[TEXT_KOMMENTAR]);
        if (type == GAME_NULL) {
            EXPECT_EQ(won, counted.declarerTricks == 0);
            const std::string result = won ? words.nullWon : words.nullLost;
            EXPECT_TRUE(comment.size() > result.size() && comment.ends_with(" " + result)) << comment;
        } else {
            ASSERT_TRUE(std::regex_match(comment, m, pattern(words.result))) << comment;
            EXPECT_EQ(m[2].str() == words.won, won) << comment;
            EXPECT_EQ(std::stoi(m[3].str()), counted.declarerPoints) << "the declarer's card points";
            if (won) {
                EXPECT_GE(counted.declarerPoints, 61) << "a won game has at least 61";
            }
            if (m[4].str() == words.schneider) {
                EXPECT_LE(counted.defenderPoints, 30) << "the defenders stay Schneider";
            }
            if (m[4].str() == words.schwarz) {
                EXPECT_EQ(counted.defenderTricks, 0) << "the defenders take no trick";
            }
            if (!m[4].matched && won) {
                EXPECT_GT(counted.defenderPoints, 30) << "a Schneider reached is said";
            }
            // The lesson's own figures are the rules' Schneider line.
            const std::string lesson = m[1].str();
            const std::regex figure("[0-9]+");
            for (std::sregex_iterator n(lesson.begin(), lesson.end(), figure), end; n != end; ++n)
                EXPECT_EQ(n->str(), "90") << lesson;
        }
        EXPECT_EQ(utf8(comments[static_cast<std::size_t>(row)]), title + ": " + comment)
            << "the list's note names the same figures";

        // The bidding and the announcement.
        const std::string bidding = utf8(texts[TEXT_REIZTEXT]);
        ASSERT_TRUE(std::regex_match(bidding, m, pattern(words.bidding))) << bidding;
        EXPECT_EQ(placeNamed(words, m[1].str()), place);
        EXPECT_EQ(std::stoi(m[2].str()), r.GEREIZT) << "the bid";
        const std::string announced = utf8(texts[TEXT_SPIELVORSCHLAGTEXT]);
        ASSERT_TRUE(std::regex_match(announced, m, pattern(words.announced))) << announced;
        EXPECT_EQ(m[1].str(), gameName);

        // Each trick: its number, who leads and the user's card; the user sits in seat 1.
        constexpr Seat user = SEAT_1;
        Seat leader = game.forehand();
        for (int n = 1; n <= 10; ++n) {
            const std::string note = utf8(texts[static_cast<std::size_t>(TEXT_FIRST_STICHTEXT + n - 1)]);
            SCOPED_TRACE(note);
            ASSERT_TRUE(std::regex_match(note, m, pattern(words.trick)));
            const STICH trick = game.pile.trick(n);
            const Seat taker = counted.taker[static_cast<std::size_t>(n)];
            EXPECT_EQ(std::stoi(m[1].str()), n);
            EXPECT_EQ(m[3].matched, leader == user) << "the user leading is told so";
            if (leader != user) {
                EXPECT_EQ(placeNamed(words, m[2].str()), (leader - game.forehand() + 3) % 3);
            }
            EXPECT_EQ(cardNamed(words, m[4].str()), trick.card((user - leader + 3) % 3)->id()) << "the user's card";
            leader = taker;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, ExerciseFigures, ::testing::ValuesIn(LANGUAGES),
                         [](const ::testing::TestParamInfo<ExerciseLanguage>& info) {
                             return std::string(info.param.file).find(".de.") != std::string::npos ? "German"
                                                                                                   : "English";
                         });

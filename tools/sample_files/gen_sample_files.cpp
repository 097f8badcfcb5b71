// Writes the sample files the program ships in "Ressourcen" and copies to a
// new user at the first start: a sample score sheet, card distributions with
// "Demo.krt", and the exercise lists in German and English. Every file is
// written by the engine's own writers from games that three computer players
// play on seeded deals, so the samples follow the game as it is built.
// With --history it writes instead a user's played past into that folder:
// the high-score list "bestenliste" of a few whole lists and their games in
// "Historie.skt" (the statistics dialog shows both; screenshots use them).
//
//   gen_sample_files --tables skat/logic/data --seed 7 --out build/skat/windows/Ressourcen
//   gen_sample_files --tables skat/logic/data --seed 7 --history FOLDER

#include "skat/app/Bestenliste.h"
#include "skat/app/TextTableReader.h"
#include "skat/engine/KartenverteilungDoc.h"
#include "skat/engine/Liste.h"
#include "skat/engine/LocalTischBeobachter.h"
#include "skat/engine/Skattisch.h"
#include "skat/engine/Spielstruct.h"
#include "skat/engine/TableServices.h"
#include "skat/logic/ComputerPlayer.h"
#include "skat/logic/LeadTables.h"
#include "skat/logic/PreplayTables.h"
#include "vordix/Folder.h"
#include "vordix/Random.h"
#include "vordix/Utf8.h"
#include "vordix/Utf8Path.h"

#include <tinyxml2.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Table services for the tools' games: every application random draw comes from one generator
// seeded from the command line, so one seed gives the same draws again. A mutex makes draws from
// the loop thread and from this thread take turns on it.
class SeededServices : public TABLE_SERVICES {
public:
    explicit SeededServices(std::uint32_t seed) { random_.setSeed(seed); }
    int drawApplicationRandom(int n) override
    {
        std::lock_guard lock(mutex_);
        return random_.next(n);
    }
    // Log messages are dropped.
    void log(const std::wstring&) override { }

private:
    std::mutex mutex_;
    VORDIX_RANDOM random_;
};

// Stops the loop once a whole list is played.
class ListEnd : public LOCAL_TISCH_BEOBACHTER {
public:
    ListEnd(SKATTISCH_SERVER& table, int games) : LOCAL_TISCH_BEOBACHTER(table), table_(table), games_(games) { }
    void handleEvent(int event) override
    {
        if ((event == GAME_FINISHED || event == ALL_PASSED) && ++played_ == games_)
            table_.stopGameLoop();
    }

private:
    SKATTISCH_SERVER& table_;
    int games_;
    std::atomic<int> played_{0};
};

// One list of games of three computer players.
void playList(std::uint32_t seed, int games, LISTE& out)
{
    // A headless table with three computer seats. It saves no files, and its fixed seed makes the
    // same seed deal and play the same list again.
    SKATTISCH_SERVER table;
    for (int slot = 0; slot < 3; ++slot)
        table.setPlayer(slot, PLAYER_KIND_COMPUTER);
    table.setSavesFiles(false);
    table.setHeadless(true);
    table.setFixedSeed(seed);
    // The observer is registered before the loop starts, so no game end is missed.
    table.observers().add(std::make_unique<ListEnd>(table, games));
    table.changeState([](TableState& state) { state.modus.setNextOfList(state.sheet); });
    // The loop runs on its own thread; this thread only waits for it to end.
    table.startLoopThread();
    // Waits up to 600000 ms. A loop that has not ended by then makes the whole program exit with 1
    // rather than write partial samples.
    if (!table.waitForLoopEnd(600000)) {
        std::fprintf(stderr, "the game loop did not end\n");
        std::exit(1);
    }
    // Reset first, because callers reuse one LISTE for several plays and old rows must not stay.
    out.reset();
    // Copies the names and every row of the table's sheet while the state is read-locked; each row
    // becomes its own EIN_SPIEL.
    table.readState([&out](const TableState& state) {
        out.setPlayerNames(state.sheet.playerNames());
        for (int i = 0; i < state.sheet.rowCount(); ++i)
            out.insertRow(std::make_unique<EIN_SPIEL>(state.sheet.rowAt(i)));
    });
}

// Creates the folder, with any missing parents, before binding a file name to it, so a later save
// has a place to write.
VORDIX_FILE fileIn(const fs::path& folder, const std::wstring& name)
{
    fs::create_directories(folder);
    VORDIX_FOLDER dir;
    dir.setPath(vordix::wideFromPath(folder));
    return VORDIX_FILE(dir, name);
}

// Binds the sheet to the named file in the folder, marks it modified and returns what its own save
// reports.
bool saveSheet(LISTE& sheet, const fs::path& folder, const std::wstring& name)
{
    sheet.setFile(fileIn(folder, name));
    sheet.setModified(true);
    return sheet.save();
}

// ---------------------------------------------------------------- exercises

struct Words {
    // Indexed by game type, 0 to 8; index 0 is the empty name that gameName falls back to for a
    // type out of range.
    const char* games[9];
    const char* seats[3];
    const char* bid;
    const char* jacksWith;
    const char* jacksWithout;
    const char* won;
    const char* lost;
    const char* schneider;
    const char* schwarz;
    const char* hand;
    const char* ouvert;
    const char* nullWon;
    const char* nullLost;
    const char* suits[4];
    const char* ranks[8];
    // The arguments are positional (%1$s suit, %2$s rank), so a language may put the rank first,
    // as the English one does.
    const char* cardPattern; // suit, rank
    const char* biddingNote; // seat, bid
    const char* gameNote;    // game
    const char* leads;       // seat
    const char* youLead;     // the user leading
    // A trick number, then the capitalised "who leads" text, then the name of the user's card.
    const char* trickNote;   // trick, who leads, the user's card
};

// Filled in the field order of Words, one string per field; the German texts.
const Words GERMAN = {
    {"", "Kreuz", "Pik", "Herz", "Karo", "Grand", "Grand ouvert", "Null", "Ramsch"},
    {"Vorhand", "Mittelhand", "Hinterhand"},
    "gereizt bis",
    "mit %d",
    "ohne %d",
    "Der Alleinspieler gewinnt mit %d Augen.",
    "Der Alleinspieler verliert mit %d Augen.",
    " Die Gegner bleiben Schneider.",
    " Die Gegner bekommen keinen Stich.",
    " Hand",
    " ouvert",
    "Der Alleinspieler bleibt ohne Stich.",
    "Der Alleinspieler muss einen Stich nehmen.",
    {"Kreuz", "Pik", "Herz", "Karo"},
    {"7", "8", "9", "Bube", "Dame", "König", "10", "Ass"},
    "%1$s %2$s",
    "Reizen: Der Alleinspieler sitzt in %s und bekommt das Spiel bei %d.",
    "Angesagt wird %s.",
    "%s spielt aus",
    "Du spielst aus",
    "Stich %d: %s. Deine Karte im Original: %s.",
};

// The English texts in the same field order; the card pattern swaps its arguments to read "rank of
// suit".
const Words ENGLISH = {
    {"", "Clubs", "Spades", "Hearts", "Diamonds", "Grand", "Grand ouvert", "Null", "Ramsch"},
    {"forehand", "middlehand", "rearhand"},
    "bid up to",
    "with %d",
    "without %d",
    "The declarer wins with %d card points.",
    "The declarer loses with %d card points.",
    " The defenders stay Schneider.",
    " The defenders take no trick.",
    " hand",
    " ouvert",
    "The declarer takes no trick.",
    "The declarer has to take a trick.",
    {"Clubs", "Spades", "Hearts", "Diamonds"},
    {"7", "8", "9", "Jack", "Queen", "King", "10", "Ace"},
    "%2$s of %1$s",
    "Bidding: the declarer sits in %s and gets the game at %d.",
    "The game is %s.",
    "%s leads",
    "You lead",
    "Trick %d: %s. Your card in the original game: the %s.",
};

// One kind of instructive deal: which games it takes and what it teaches.
struct Lesson {
    // Whether a game may serve this lesson. Main gives each game to the first unfilled lesson in
    // list order that it fits, so the order of lessons() decides which lesson a game lands in.
    std::function<bool(const EIN_SPIEL&)> fits;
    const char* german;
    const char* english;
    const char* themeGerman;
    const char* themeEnglish;
};

// The user plays an exercise in the table's seat 1, the stored game's seats
// staying as they were.
constexpr Seat EXERCISE_USER_SEAT = SEAT_1;

// A positive value means the declarer won; a negative one, lost.
bool won(const EIN_SPIEL& g) { return g.record.SPIELWERT > 0; }
GameType type(const EIN_SPIEL& g) { return g.record.SPIELART.SPIEL_TYP; }
// Relies on the win levels being ordered, with every level from hand upward counting as a hand
// game.
bool isHand(const EIN_SPIEL& g) { return g.record.SPIELART.GEWINN_STUFE >= WIN_LEVEL_HAND; }
// The seat's place at the table as 0 forehand, 1 middlehand, 2 rearhand.
int seatOf(const EIN_SPIEL& g, Seat seat) { return seat >= 0 && seat <= 2 ? (seat - g.forehand() + 3) % 3 : 0; }
// Only an ASCII lower-case first letter is raised, so "forehand leads" becomes "Forehand leads";
// other first letters stay as they are.
std::string capitalised(std::string word)
{
    if (!word.empty() && word[0] >= 'a' && word[0] <= 'z')
        word[0] = static_cast<char>(word[0] - 'a' + 'A');
    return word;
}

// Twelve lessons; their positions matter. In main, index 0 (grand), 1 (null), 2 (clubs) and 9
// (lost game) name the card distributions. The last lesson takes any won game that is not Ramsch
// and so catches what the earlier ones left.
std::vector<Lesson> lessons()
{
    return {
        {[](const EIN_SPIEL& g) { return type(g) == GAME_GRAND && won(g); },
         "Im Grand sind nur die Buben Trumpf: Erst die Buben ziehen, dann die langen Farben mit den Assen abspielen.",
         "In a grand only the jacks are trumps: draw the jacks first, then cash the long suits with their aces.",
         "Grand", "Grand"},
        {[](const EIN_SPIEL& g) { return type(g) == GAME_NULL && won(g); },
         "Im Null darf der Alleinspieler keinen Stich machen: Niedrige Karten halten, hohe frühzeitig abwerfen.",
         "In a null game the declarer must not take a trick: keep the low cards and get rid of the high ones early.",
         "Null", "Null"},
        {[](const EIN_SPIEL& g) { return type(g) == GAME_CLUBS && won(g); },
         "Kreuz ist das höchste Farbspiel: Mit vielen Trümpfen die Gegner zuerst blank ziehen.",
         "Clubs is the highest suit game: with many trumps, pull the defenders' trumps first.", "Kreuz", "Clubs"},
        {[](const EIN_SPIEL& g) { return type(g) == GAME_SPADES && won(g); },
         "Ein Pik-Spiel: Die Trumpflänge entscheidet, die Asse der Nebenfarben sichern die Augen.",
         "A spades game: the length in trumps decides, the aces of the side suits secure the points.", "Pik", "Spades"},
        {[](const EIN_SPIEL& g) { return type(g) == GAME_HEARTS && won(g); },
         "Ein Herz-Spiel: Achte darauf, welche Zehn noch blank steht, bevor Du das Ass spielst.",
         "A hearts game: watch which ten stands alone before you play the ace.", "Herz", "Hearts"},
        {[](const EIN_SPIEL& g) { return type(g) == GAME_DIAMONDS && won(g); },
         "Karo ist das niedrigste Farbspiel und oft die sichere Wahl bei niedrigem Reizwert.",
         "Diamonds is the lowest suit game and often the safe choice after a low bid.", "Karo", "Diamonds"},
        {[](const EIN_SPIEL& g) { return isHand(g) && won(g) && type(g) != GAME_NULL; },
         "Ein Handspiel: Der Skat bleibt liegen, dafür zählt das Spiel eine Stufe mehr.",
         "A hand game: the skat stays untouched, and the game counts one level more.", "Handspiel", "Hand game"},
        {[](const EIN_SPIEL& g) { return g.record.SPIELART.STUFE >= LEVEL_SCHNEIDER && won(g); },
         "Schneider: Mit 90 Augen oder mehr zählt das Spiel eine Stufe höher. Spiele jeden Stich aus.",
         "Schneider: with 90 card points or more the game counts one level higher. Play out every trick.", "Schneider",
         "Schneider"},
        {[](const EIN_SPIEL& g) { return g.record.SPITZEN < 0 && won(g); },
         "Ein Spiel ohne Buben: Fehlen die oberen Buben, zählen sie genauso wie Spitzen mit.",
         "A game without the top jacks: missing jacks count for the value just like held ones.", "Ohne Buben",
         "Without jacks"},
        {[](const EIN_SPIEL& g) { return g.record.SPIELWERT < 0 && type(g) != GAME_RAMSCH; },
         "Ein verlorenes Spiel: Zu hoch gereizt oder falsch gedrückt? Spiele es nach und finde den Fehler.",
         "A lost game: bid too high or the wrong cards laid away? Play it again and find the mistake.", "Verloren",
         "Lost game"},
        {[](const EIN_SPIEL& g) { return g.record.declarer() == g.forehand() && isSuitGame(type(g)) && won(g); },
         "Der Alleinspieler sitzt in Vorhand und spielt aus: Mit Trumpf beginnen nimmt den Gegnern die Stiche.",
         "The declarer sits in forehand and leads: starting with trumps takes the tricks away from the defenders.",
         "Ausspiel", "Leading"},
        {[](const EIN_SPIEL& g) { return won(g) && type(g) != GAME_RAMSCH; },
         "Ein gewonnenes Spiel zum Nachspielen: Achte auf die Augen in den Stichen der Gegner.",
         "A won game to play again: watch the card points in the defenders' tricks.", "Augen zählen", "Card points"},
    };
}

// Formats one int into a pattern holding a single %d. Text beyond 255 characters is cut off.
std::string format(const char* pattern, int value)
{
    char text[256];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// The game as announced: a null game says whether it was open and whether
// the skat stayed untouched; grand ouvert is always a hand game.
std::string gameName(const EIN_SPIEL& game, const Words& words)
{
    // An unknown type uses the empty name at index 0.
    const int t = type(game);
    const int announced = game.record.SPIELART.GEWINN_STUFE;
    std::string name = words.games[t >= 0 && t <= 8 ? t : 0];
    // Only a null game adds "ouvert"; grand ouvert already carries it in its name.
    if (t == GAME_NULL && (announced == WIN_LEVEL_OUVERT || announced == WIN_LEVEL_OUVERT_HAND))
        name += words.ouvert;
    // A null game counts as hand only for its two hand levels. Other games use isHand, except
    // grand ouvert, whose name already implies hand. Example: a null at the ouvert-hand level
    // gives "Null ouvert Hand".
    if (t == GAME_NULL ? announced == WIN_LEVEL_HAND || announced == WIN_LEVEL_OUVERT_HAND
                       : isHand(game) && t != GAME_GRAND_OUVERT)
        name += words.hand;
    return name;
}

std::string titleOf(const EIN_SPIEL& game, const Words& words)
{
    const SPIELSTRUCT& r = game.record;
    const int t = type(game);
    std::string title = gameName(game, words);
    // Jacks are stated for every game but null, and only when non-zero: a negative count is shown
    // as "ohne" with its absolute value. Example: -2 gives "Grand ohne 2, Vorhand, gereizt bis
    // 18".
    if (t != GAME_NULL && r.SPITZEN != 0)
        title +=
            " " + format(r.SPITZEN > 0 ? words.jacksWith : words.jacksWithout, r.SPITZEN > 0 ? r.SPITZEN : -r.SPITZEN);
    title += std::string(", ") + words.seats[seatOf(game, r.declarer())] + ", " + words.bid + " "
             + std::to_string(r.GEREIZT);
    return title;
}

std::string lessonText(const EIN_SPIEL& game, const Lesson& lesson, const Words& words, bool english)
{
    const SPIELSTRUCT& r = game.record;
    const int t = type(game);
    // The declarer's card points are the tricks' and the laid-away skat's.
    const int points = SettlementTally::fromPile(game.pile).declarerPoints;
    // Null results state no card points; the other games put the declarer's points into the won or
    // lost sentence.
    std::string result = t == GAME_NULL ? std::string(won(game) ? words.nullWon : words.nullLost)
                                        : format(won(game) ? words.won : words.lost, points);
    // The two extra sentences are exclusive through else-if, and both are added only to won games.
    if (r.SPIELART.STUFE == LEVEL_SCHWARZ && won(game))
        result += words.schwarz;
    else if (r.SPIELART.STUFE >= LEVEL_SCHNEIDER && won(game))
        result += words.schneider;
    return std::string(english ? lesson.english : lesson.german) + " " + result;
}

std::string commentOf(const EIN_SPIEL& game, const Lesson& lesson, const Words& words, bool english)
{
    // The full comment: title, a colon, then the lesson text and its result sentence.
    return titleOf(game, words) + ": " + lessonText(game, lesson, words, english);
}

std::string cardName(CardId id, const Words& words)
{
    // Card ids are read as suit times ten plus rank, with suits 1 to 4 and ranks 1 to 8. Example:
    // 24 gives suit 1 and rank 3, "Pik Bube" or "Jack of Spades". Any other id yields "?".
    const int suit = id / 10 - 1;
    const int rank = id % 10 - 1;
    if (suit < 0 || suit > 3 || rank < 0 || rank > 7)
        return "?";
    char text[64];
    std::snprintf(text, sizeof text, words.cardPattern, words.suits[suit], words.ranks[rank]);
    return text;
}

// The texts an exercise carries: its title, theme and comment for the list,
// and what the table shows while it is played again (the bidding, the game
// and each trick as it went).
void giveTexts(EIN_SPIEL& game, const Lesson& lesson, const Words& words, bool english)
{
    const SPIELSTRUCT& r = game.record;
    RecordTexts& texts = game.record.texts();
    // Every text slot is emptied first, so no text of the stored game is left over.
    texts.fill(L"");
    texts[TEXT_TITEL] = vordix::fromUtf8(titleOf(game, words));
    texts[TEXT_GRUPPE] = vordix::fromUtf8(english ? lesson.themeEnglish : lesson.themeGerman);
    texts[TEXT_KOMMENTAR] = vordix::fromUtf8(lessonText(game, lesson, words, english));
    char text[512];
    std::snprintf(text, sizeof text, words.biddingNote, words.seats[seatOf(game, r.declarer())], r.GEREIZT);
    // Bidding note: the declarer's place at the table and the value the game was won at.
    texts[TEXT_REIZTEXT] = vordix::fromUtf8(text);
    std::snprintf(text, sizeof text, words.gameNote, gameName(game, words).c_str());
    texts[TEXT_SPIELVORSCHLAGTEXT] = vordix::fromUtf8(text);
    // A trick's note shows while the trick is played: it names who leads and
    // the user's own card of the original game (the one to play to stay on
    // it), never the others' cards or who takes the trick.
    for (int n = 1; n <= game.pile.trickCount() && n <= 10; ++n) {
        const STICH trick = game.pile.trick(n);
        if (!trick.isComplete())
            continue;
        const Seat leader = game.pile.leaderOfTrick(n);
        std::string lead = capitalised(words.youLead);
        // Only when someone other than the user leads is the seat's name formatted into the
        // "leads" text.
        if (leader != EXERCISE_USER_SEAT) {
            std::snprintf(text, sizeof text, words.leads, words.seats[seatOf(game, leader)]);
            lead = capitalised(text);
        }
        // The user's card's position within the trick, counted from the leader. Example: leader in
        // seat 0 and user in seat 1 gives (1 - 0 + 3) % 3 = 1, the second card played.
        const int userCard = (EXERCISE_USER_SEAT - leader + 3) % 3;
        std::snprintf(text, sizeof text, words.trickNote, n, lead.c_str(),
                      cardName(trick.card(userCard)->id(), words).c_str());
        texts[static_cast<std::size_t>(TEXT_FIRST_STICHTEXT + n - 1)] = vordix::fromUtf8(text);
    }
}

// The engine writes the list; a comment goes in front of each game.
bool writeExercises(LISTE& list, const std::vector<std::string>& comments, const fs::path& folder,
                    const std::wstring& name)
{
    // The engine writes the file first; the XML is then loaded back and comments are added in
    // front of the games.
    if (!saveSheet(list, folder, name))
        return false;
    const std::string path = (folder / vordix::pathFromWide(name)).string();
    tinyxml2::XMLDocument document;
    if (document.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS)
        return false;
    tinyxml2::XMLElement* games =
        document.RootElement() ? document.RootElement()->FirstChildElement("Spiele") : nullptr;
    if (!games)
        return false;
    // The game elements are collected before any insertion, so inserting comments cannot disturb
    // walking the siblings.
    std::vector<tinyxml2::XMLElement*> rows;
    for (tinyxml2::XMLElement* game = games->FirstChildElement("Spiel"); game; game = game->NextSiblingElement("Spiel"))
        rows.push_back(game);
    // Comments pair with games by position. Surplus games or comments simply get no partner.
    for (std::size_t i = 0; i < rows.size() && i < comments.size(); ++i) {
        // Spaces pad the text inside the comment markers.
        tinyxml2::XMLComment* comment = document.NewComment((" " + comments[i] + " ").c_str());
        // Inserting after the game's previous sibling places the comment directly before that
        // game; the first game gets it as the first child instead.
        if (tinyxml2::XMLNode* before = rows[i]->PreviousSibling())
            games->InsertAfterChild(before, comment);
        else
            games->InsertFirstChild(comment);
    }
    // Returns true only when the saved file, the comments included, is written back without error.
    return document.SaveFile(path.c_str()) == tinyxml2::XML_SUCCESS;
}

bool writeDistribution(const EIN_SPIEL& game, const std::wstring& comment, const fs::path& folder,
                       const std::wstring& name)
{
    // A card-distribution document holding only the game's deal and a comment, saved under the
    // given name.
    KARTENVERTEILUNG_DOC doc;
    doc.setDeal(game.deal);
    doc.setComment(comment);
    doc.setFile(fileIn(folder, name));
    doc.setModified(true);
    return doc.save();
}

// ---------------------------------------------------------------- history

// Whole lists of the first-start names, as the program records them: each
// list's Seeger-Fabian totals go to the high scores on the day it ended,
// its games to the history.
bool writeHistory(std::uint32_t seed, const fs::path& folder)
{
    // One day per list: the number of entries here sets how many lists are played.
    const wchar_t* const days[] = {L"08.11.2026", L"15.11.2026", L"22.11.2026", L"29.11.2026"};
    // The three built-in default player names; the fourth sheet column stays empty.
    const std::array<std::wstring, SHEET_COLUMNS> names = {
        skat::builtInText(TextKey::Namen_Default_Torvo, false), skat::builtInText(TextKey::Namen_Default_Kazzle, false),
        skat::builtInText(TextKey::Namen_Default_Brummo, false), L""};
    BESTENLISTE highScores;
    highScores.setFile(fileIn(folder, L"bestenliste"));
    LISTE history;
    history.reset();
    history.setPlayerNames(names);
    // Each list plays on seed plus its index, so the lists differ from each other yet repeat for
    // the same seed.
    for (int list = 0; list < static_cast<int>(std::size(days)); ++list) {
        LISTE played;
        playList(seed + static_cast<std::uint32_t>(list), LISTE::MAX_GAMES, played);
        // Names are set after playing, so the list-end totals carry these names into the high
        // scores.
        played.setPlayerNames(names);
        for (const LISTE::PlayerTotal& total : played.listEndTotals())
            highScores.addEntry(total.total, total.name, days[list]);
        // The games of every list go, in order, into one history sheet.
        for (int row = 0; row < played.rowCount(); ++row)
            history.insertRow(std::make_unique<EIN_SPIEL>(played.rowAt(row)));
    }
    highScores.setModified(true);
    // The high scores are saved first; if that fails, the history is not written.
    if (!highScores.save() || !saveSheet(history, folder, L"Historie.skt"))
        return false;
    std::printf("%d high scores and %d games written to %s\n", static_cast<int>(highScores.entries().size()),
                history.rowCount(), folder.string().c_str());
    return true;
}

// Prints the command line and returns 2 as the exit code.
int usage()
{
    std::fprintf(stderr, "usage: gen_sample_files --tables FOLDER --seed N (--out RESSOURCEN | --history FOLDER)\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string tables, out, history;
    std::uint32_t seed = 7;
    // Arguments come in key and value pairs. A key at the end with no value is ignored, and an
    // unknown key ends with usage.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--tables")
            tables = argv[i + 1];
        else if (key == "--seed")
            seed = static_cast<std::uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (key == "--out")
            out = argv[i + 1];
        else if (key == "--history")
            history = argv[i + 1];
        else
            return usage();
    }
    // The tables folder is required, and exactly one of --out and --history must be given.
    if (tables.empty() || out.empty() == history.empty())
        return usage();

    // Random services and both table folders are set up before the tables load and before the
    // computer logic registers. No game may run before this.
    installTableServices(std::make_shared<SeededServices>(seed));
    VL_TABELLEN::useFolder(tables);
    leadTables.useFolder(tables);
    VL_TABELLEN::instance();
    leadTables.ensureLoaded();
    registerComputerLogic();
    if (!history.empty())
        return writeHistory(seed, history) ? 0 : 1;

    const fs::path resources = out;
    // The sample sheet: one whole list.
    LISTE first;
    // The sample sheet is one whole list on the seed itself, and it is also the first list the
    // exercises are taken from.
    playList(seed, LISTE::MAX_GAMES, first);
    if (!saveSheet(first, resources / "Spiellisten", L"Beispielliste.skt"))
        return 1;

    // The exercises: the first fitting game for each lesson, from as many
    // lists as it takes (at most eight).
    std::vector<Lesson> kinds = lessons();
    // One slot per lesson, empty until a game is found for it.
    std::vector<std::unique_ptr<EIN_SPIEL>> chosen(kinds.size());
    std::vector<std::pair<int, int>> used; // list, row
    LISTE played;
    // List 0 is the sample sheet already played. Lists 1 to 7 are played on seed plus their index
    // into one reused LISTE, which playList resets each time.
    for (int list = 0; list < 8; ++list) {
        if (list > 0)
            playList(seed + static_cast<std::uint32_t>(list), LISTE::MAX_GAMES, played);
        const LISTE& games = list == 0 ? first : played;
        for (int row = 0; row < games.rowCount(); ++row) {
            const EIN_SPIEL& game = games.rowAt(row);
            // Deals without a valid distribution, passed-in games and Ramsch never become
            // exercises.
            if (!game.deal.isValid() || game.record.isPassedIn() || type(game) == GAME_RAMSCH)
                continue;
            // A game fills at most one lesson: the first unfilled one that it fits.
            for (std::size_t k = 0; k < kinds.size(); ++k) {
                if (chosen[k] || !kinds[k].fits(game))
                    continue;
                chosen[k] = std::make_unique<EIN_SPIEL>(game);
                break;
            }
        }
        // Stops early once every lesson has a game. After eight lists, lessons still empty are
        // left out of the exercise lists.
        bool all = true;
        for (const auto& c : chosen)
            all = all && c;
        if (all) {
            std::printf("exercises found in %d lists\n", list + 1);
            break;
        }
    }
    // German first, then English, built from the same chosen games in the same lesson order, so
    // both lists hold the same games.
    for (const bool english : {false, true}) {
        LISTE list;
        list.reset();
        list.setPlayerNames(first.playerNames());
        std::vector<std::string> comments;
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            if (!chosen[k])
                continue;
            // Texts go on a copy, so the chosen game stays unchanged for the other language and
            // the distributions.
            auto game = std::make_unique<EIN_SPIEL>(*chosen[k]);
            giveTexts(*game, kinds[k], english ? ENGLISH : GERMAN, english);
            list.insertRow(std::move(game));
            // The XML comment is built from the chosen game itself, matching the row just
            // inserted.
            comments.push_back(commentOf(*chosen[k], kinds[k], english ? ENGLISH : GERMAN, english));
        }
        if (!writeExercises(list, comments, resources / "Uebungspartien",
                            english ? L"uebungsliste.en.skt" : L"uebungsliste.de.skt"))
            return 1;
        std::printf("%s: %d exercises\n", english ? "uebungsliste.en.skt" : "uebungsliste.de.skt", list.rowCount());
    }

    // Distributions: the demo deal (the first exercise's) and one per game kind.
    const fs::path deals = resources / "Kartenverteilungen";
    struct Deal {
        std::size_t lesson;
        const wchar_t* name;
    };
    // Lesson indices follow the order of lessons(): 0 grand, 1 null, 2 clubs, 9 lost game.
    // "Demo.krt" and "Grand.krt" share the grand exercise.
    const Deal named[] = {{0, L"Demo.krt"},
                          {0, L"Grand.krt"},
                          {1, L"Null.krt"},
                          {2, L"Kreuz.krt"},
                          {9, L"Verloren.krt"}};
    for (Deal d : named) {
        // The demo deal is always there: any exercise stands in for a missing one.
        for (std::size_t k = 0; !chosen[d.lesson] && k < chosen.size() && d.name == std::wstring(L"Demo.krt"); ++k)
            if (chosen[k])
                d.lesson = k;
        // The other distributions are skipped when their lesson found no game.
        if (!chosen[d.lesson])
            continue;
        // Distribution comments are always the German ones.
        const std::wstring comment = vordix::fromUtf8(commentOf(*chosen[d.lesson], kinds[d.lesson], GERMAN, false));
        if (!writeDistribution(*chosen[d.lesson], comment, deals, d.name))
            return 1;
    }
    std::printf("sample files written to %s\n", out.c_str());
    return 0;
}

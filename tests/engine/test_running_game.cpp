// The running-game document "LfdSpiel.skt": round trip and the saved states
// from which no game may resume.

#include "skat/engine/LaufendesSpielDokument.h"
#include "skat/engine/Liste.h"
#include "skat/engine/Spielkarten.h"
#include "tests/support/ChangeMode.h"
#include "vordix/MessageSink.h"
#include "vordix/Utf8.h"
#include "vordix/Utf8Path.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// Opens in binary mode so the text comes back byte for byte with no newline translation; a file
// that cannot be opened yields an empty string, since the stream iterator ends at once.
std::string readFileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives each test its own scratch folder, wiped before and after, in which every document of the
// test is written as "LfdSpiel.skt".
class RunningGameTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name keep parallel runs and successive tests from sharing
        // a folder; the folder is removed first so leftovers from an earlier aborted run cannot be
        // read back.
        folder = fs::temp_directory_path()
                 / ("running-game-" + std::to_string(::getpid()) + "-"
                    + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // The same file that the tests edit directly as folder / "LfdSpiel.skt", so a document saved
    // through it and a tinyxml2 edit touch one file.
    VORDIX_FILE file() const
    {
        VORDIX_FOLDER dir;
        dir.setPath(vordix::wideFromPath(folder));
        return VORDIX_FILE(dir, L"LfdSpiel.skt");
    }

    // Saves a document and opens it again in a fresh one.
    void saveAndReopen(const SavedRunningGame& saved, LAUFENDES_SPIEL_DOKUMENT& opened) const
    {
        // A failed ASSERT in this helper returns only from the helper, so the calling test goes on
        // with whatever `opened` holds at that point.
        LAUFENDES_SPIEL_DOKUMENT document;
        document.setGame(saved);
        document.setFile(file());
        ASSERT_TRUE(document.save());
        // `open` returns 0 when it succeeds, as every test here expects.
        ASSERT_EQ(opened.open(file()), 0);
    }

    fs::path folder;
};

// A grand of seat 0 from the unshuffled deal: skat taken and pushed, and the
// given number of cards played (tricks collected as they fill).
void playGrand(SavedRunningGame& game, int cardsPlayed)
{
    // Builds the game from a reset, unshuffled deal with seat 1 as forehand: seat 0 picks up both
    // skat cards (twelve in hand), then lays two away, so the pile's skat and the hands stay
    // consistent.
    SPIELKARTEN& cards = game.cards;
    cards.reset();
    cards.pile.setVh(SEAT_1);
    cards.AUSP = 1;
    cards.deal();
    cards.takeSkatCard(SEAT_0, cards.skat.cardId(1));
    cards.takeSkatCard(SEAT_0, cards.skat.cardId(2));
    // Lay away the two lowest cards of the twelve.
    const CardSet hand = cards.hands[0].cardSet();
    // Two's complement keeps only the lowest set bit: hand 0b10110 gives 0b00010; masking that bit
    // off `hand` then lets lowestBit find the second-lowest card.
    const CardSet lowest = hand & (~hand + 1);
    cards.pushSkat(SEAT_0, SKAT(cardByBit(lowestBit(lowest))->id(), cardByBit(lowestBit(hand & ~lowest))->id()));

    SPIELSTRUCT& record = game.record;
    record.GEREIZTBIS = {24, 18, 0};
    record.GEREIZT = 24;
    record.ALLEIN = 0;
    record.SPIELART = SPIELART(GAME_GRAND, WIN_LEVEL_WITH_SKAT);
    record.SPITZEN = 1;
    // Each step plays the lowest card of the seat to move and collects a trick as soon as it has
    // three cards; 7 cards leave two tricks on the pile and one card in the trick, 30 cards leave
    // ten tricks and empty hands.
    for (int n = 0; n < cardsPlayed; ++n) {
        const CardSet own = cards.hands[cards.seatToMove()].cardSet();
        cards.playCard(cardByBit(lowestBit(own))->id());
        if (cards.trick.isComplete())
            cards.collectTrick(GAME_GRAND, SEAT_0);
    }
    ASSERT_TRUE(cards.isConsistent());
}

// Checks the round trip of hands, trick, leader, pile and record, then the raw XML: root
// "Spielliste" without a DokumentVersion, a "Laufend" element with ZUSTANDINDEX "8", and the cards
// written before the record.
TEST_F(RunningGameTest, RoundTripOfStateCardsAndRecord)
{
    SavedRunningGame saved;
    playGrand(saved, 7);
    saved.stateIndex = 8;
    LAUFENDES_SPIEL_DOKUMENT opened;
    saveAndReopen(saved, opened);

    EXPECT_EQ(opened.game().stateIndex, 8);
    EXPECT_TRUE(opened.canResume());
    for (Seat seat = SEAT_0; seat < 3; ++seat)
        EXPECT_EQ(opened.game().cards.hands[seat].cardSet(), saved.cards.hands[seat].cardSet()) << seat;
    EXPECT_EQ(opened.game().cards.trick, saved.cards.trick);
    EXPECT_EQ(opened.game().cards.leader(), saved.cards.leader());
    EXPECT_EQ(opened.game().cards.pile, saved.cards.pile);
    EXPECT_EQ(opened.game().record, saved.record);

    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.LoadFile((folder / "LfdSpiel.skt").c_str()), tinyxml2::XML_SUCCESS);
    const auto* root = document.RootElement();
    EXPECT_STREQ(root->Name(), "Spielliste");
    EXPECT_EQ(root->Attribute("DokumentVersion"), nullptr);
    const auto* running = root->FirstChildElement("Laufend");
    ASSERT_NE(running, nullptr);
    EXPECT_STREQ(running->Attribute("ZUSTANDINDEX"), "8");
    ASSERT_NE(running->FirstChildElement(), nullptr);
    EXPECT_STREQ(running->FirstChildElement()->Name(), "SPIELKARTEN_CORE");
    EXPECT_STREQ(running->FirstChildElement()->NextSiblingElement()->Name(), "SPIELSTRUCT");
}

// A sheet whose path holds bytes that are not UTF-8 (in its folder or its
// name, as an older system or a copy from a Windows disk wrote them): each
// document that is stored at or names that path keeps it byte for byte,
// and the running game's file stays UTF-8 for every reader of it.
TEST_F(RunningGameTest, EveryDocumentKeepsAPathByteForByte)
{
    // Four folder or file names carry bytes that are not valid UTF-8; the last case is valid
    // UTF-8, for comparison.
    struct Case {
        const char* name;
        std::string folder; // below the test's folder
        std::string file;
    };
    const Case cases[] = {
        {"Latin-1 name", "", "Liste-\xe4.skt"},
        {"Latin-1 folder", "j\xf6rg", "Abend.skt"},
        {"Windows-1252 byte", "", "Abend 5\x80.skt"},
        {"sequence cut short", "", "Liste-\xc3.skt"},
        {"UTF-8", "J\xc3\xbcrgen", "Spieleabend in M\xc3\xbcnchen.skt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path where = folder / c.folder;
        fs::create_directories(where);
        VORDIX_FOLDER dir;
        dir.setPath(vordix::wideFromPath(where));
        // The sheet's name goes through the same byte-to-wide conversion as the folder, and
        // `onDisk` is the byte path that file system calls must find.
        const VORDIX_FILE sheetFile(dir, vordix::wideFromPath(fs::path(c.file)));
        const fs::path onDisk = where / c.file;

        // The sheet at that path.
        {
            // The sheet is saved with one row and opened again; both the row and the exact byte
            // path must survive.
            LISTE sheet;
            sheet.setFile(sheetFile);
            sheet.addGame(SPIELSTRUCT(), SPIELKARTEN(), false);
            ASSERT_TRUE(sheet.save());
            ASSERT_TRUE(fs::exists(onDisk));
            LISTE opened;
            ASSERT_EQ(opened.open(sheetFile), 0);
            EXPECT_EQ(opened.rowCount(), 1);
            EXPECT_EQ(opened.file().fsPath(), onDisk);
        }
        // The running game naming it.
        {
            // The running-game document only names the sheet and its row count; reading it back
            // must give the same wide path, which converts back to the same bytes on disk.
            LAUFENDES_SPIEL_DOKUMENT document;
            document.setFile(file());
            document.setSheet(sheetFile.fullPath(), 1);
            ASSERT_TRUE(document.save());
            LAUFENDES_SPIEL_DOKUMENT opened;
            // The result of `open` is not checked here; the expectations below cover what it read.
            opened.open(file());
            EXPECT_EQ(opened.sheetPath(), sheetFile.fullPath());
            EXPECT_EQ(vordix::pathFromWide(opened.sheetPath()), onDisk);
            EXPECT_EQ(opened.sheetRows(), 1);
            const std::string written = readFileText(folder / "LfdSpiel.skt");
            // Decoding the written file as UTF-8 and encoding it again must give the same bytes,
            // which holds only if the file is valid UTF-8 even though the path it names is not.
            EXPECT_EQ(vordix::toUtf8(vordix::fromUtf8(written)), written) << "not UTF-8: " << written;
        }
    }
}

// A free game keeps the learning aids it was quit with; any other game, a
// file without them or a damaged value brings none or only the four known.
TEST_F(RunningGameTest, AFreeGameKeepsItsLearningAids)
{
    // `written` replaces the HILFEN attribute after saving; `readBack` is what opening must yield:
    // a free game keeps 0xB, a game of the sheet loses 0xF entirely, 255 comes back as 0xF, and a
    // negative value or a word gives 0.
    const struct {
        const char* name;
        bool freeGame;
        const char* written; // the attribute as the file holds it (nullptr: as saved)
        unsigned aids;
        unsigned readBack;
    } cases[] = {
        {"free game with three aids", true, nullptr, 0xB, 0xB},
        {"free game without aids", true, nullptr, 0, 0},
        {"game of the sheet", false, nullptr, 0xF, 0},
        {"unknown bits", true, "255", 0, 0xF},
        {"negative", true, "-3", 0, 0},
        {"not a number", true, "viele", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SavedRunningGame saved;
        playGrand(saved, 4);
        saved.stateIndex = 8;
        // With keepsKind set the mode is written, and the edit below walks straight down to the
        // SPIELMODUS element without null checks, so that element must be there.
        saved.keepsKind = true;
        testsupport::changeMode(saved.modus, [&c](SPIELMODUS::Settings& mode) {
            mode.mode = MODE_FREE_GAME;
            mode.freeGame = c.freeGame;
        });
        LAUFENDES_SPIEL_DOKUMENT toSave;
        toSave.setGame(saved);
        toSave.setLearningAids(c.aids);
        toSave.setFile(file());
        ASSERT_TRUE(toSave.save());
        if (c.written) {
            tinyxml2::XMLDocument document;
            ASSERT_EQ(document.LoadFile((folder / "LfdSpiel.skt").c_str()), tinyxml2::XML_SUCCESS);
            document.RootElement()
                ->FirstChildElement("Laufend")
                ->FirstChildElement("SPIELMODUS")
                ->SetAttribute("HILFEN", c.written);
            ASSERT_EQ(document.SaveFile((folder / "LfdSpiel.skt").c_str()), tinyxml2::XML_SUCCESS);
        }
        LAUFENDES_SPIEL_DOKUMENT opened;
        ASSERT_EQ(opened.open(file()), 0);
        EXPECT_EQ(opened.game().stateIndex, 8);
        EXPECT_EQ(opened.game().modus.freeGame(), c.freeGame);
        EXPECT_EQ(opened.learningAids(), c.readBack);
    }
}

// After thirty cards the hands are empty and all ten tricks lie on the pile; the settlement state
// must still resume from the pile alone.
TEST_F(RunningGameTest, SettlementStateWithEveryTrickPlayedResumes)
{
    SavedRunningGame saved;
    playGrand(saved, 30);
    ASSERT_EQ(saved.cards.pile.trickCount(), 10);
    saved.stateIndex = 10;
    LAUFENDES_SPIEL_DOKUMENT opened;
    saveAndReopen(saved, opened);
    EXPECT_EQ(opened.game().stateIndex, 10) << "the hands are empty, but the cards are on the pile";
    EXPECT_EQ(opened.game().cards.pile, saved.cards.pile);
}

// Each case is refused by `open`, and the refusal must clear everything: state 0, no resume, empty
// hands, no tricks, no game type, no declarer.
TEST_F(RunningGameTest, StatesThatCannotResume)
{
    enum Setup { NOTHING_DEALT, NO_GAME_TYPE, NO_DECLARER, GRAND };
    const struct {
        const char* name;
        Setup setup;
        int index;
    } cases[] = {
        {"index 0", GRAND, 0},
        {"negative index", GRAND, -3},
        {"unknown index", GRAND, 12},
        {"nothing dealt", NOTHING_DEALT, 4},
        {"card play without a game type", NO_GAME_TYPE, 8},
        {"trick collection without a game type", NO_GAME_TYPE, 9},
        {"settlement without a game type", NO_GAME_TYPE, 10},
        {"card play of a grand without a declarer", NO_DECLARER, 8},
        {"settlement of a grand without a declarer", NO_DECLARER, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SavedRunningGame saved;
        // NOTHING_DEALT keeps the default game, so state 4 finds no cards at all.
        if (c.setup != NOTHING_DEALT)
            playGrand(saved, 4);
        if (c.setup == NO_GAME_TYPE)
            saved.record.SPIELART = SPIELART();
        if (c.setup == NO_DECLARER)
            saved.record.ALLEIN = SEAT_NONE;
        saved.stateIndex = c.index;
        LAUFENDES_SPIEL_DOKUMENT opened;
        saveAndReopen(saved, opened);
        EXPECT_EQ(opened.game().stateIndex, 0);
        EXPECT_FALSE(opened.canResume());
        EXPECT_EQ(opened.game().cards.hands[0].cardSet(), 0u);
        EXPECT_EQ(opened.game().cards.pile.trickCount(), 0);
        EXPECT_EQ(opened.game().record.SPIELART.SPIEL_TYP, GAME_NONE);
        EXPECT_EQ(opened.game().record.declarer(), SEAT_NONE);
    }
}

// Contrasts with the grand without a declarer above: here a missing declarer does not block the
// resume.
TEST_F(RunningGameTest, RamschInCardPlayResumesWithoutDeclarer)
{
    // Ramsch has no declarer until the settlement names the loser.
    SavedRunningGame saved;
    playGrand(saved, 4);
    saved.record.SPIELART = SPIELART(GAME_RAMSCH, WIN_LEVEL_WITH_SKAT);
    saved.record.ALLEIN = SEAT_NONE;
    saved.stateIndex = 8;
    LAUFENDES_SPIEL_DOKUMENT opened;
    saveAndReopen(saved, opened);
    EXPECT_EQ(opened.game().stateIndex, 8);
    EXPECT_EQ(opened.game().record.SPIELART.SPIEL_TYP, GAME_RAMSCH);
}

// State 4 is in the bidding, where no game type exists yet, so unlike states 8 to 10 it resumes
// without one and keeps REIZ_INDEX.
TEST_F(RunningGameTest, BiddingStateWithoutGameTypeResumes)
{
    SavedRunningGame saved;
    playGrand(saved, 0);
    saved.record.SPIELART = SPIELART();
    saved.record.REIZ_INDEX = 3;
    saved.stateIndex = 4;
    LAUFENDES_SPIEL_DOKUMENT opened;
    saveAndReopen(saved, opened);
    EXPECT_EQ(opened.game().stateIndex, 4);
    EXPECT_EQ(opened.game().record.REIZ_INDEX, 3);
}

// The others' last words of the bidding come back with a game saved in the
// bidding, or at the announcement before the skat is taken up; a file
// written before they were kept, or with words that are none, still
// resumes, without them.
TEST_F(RunningGameTest, TheBiddingsLastWordsComeBack)
{
    // Seat 1 has said nothing; the words come back only for a game saved in the bidding (4) or at
    // state 6 before the skat is picked up; after that, or in card play, they are dropped.
    const std::array<SeatWords, 3> said = {SeatWords{L"18", 18}, SeatWords{}, SeatWords{L"ichbinweg", 0}};
    const struct {
        const char* name;
        int state;
        bool skatTaken;
        // An empty string removes every saved entry; any other text replaces the entries, and each
        // of those cases must drop all words, not only the odd entry.
        const char* written; // the words as the file holds them (nullptr: as saved; "": none)
        bool wordsBack;
    } cases[] = {
        {"bidding", 4, false, nullptr, true},
        {"skat or hand", 6, false, nullptr, true},
        {"skat taken up", 6, true, nullptr, false},
        {"card play", 8, false, nullptr, false},
        {"a file from before", 4, false, "", false},
        {"no phrase", 4, false, "<GESAGT SITZ=\"0\" WORT=\"Passe!\" WERT=\"0\"/>", false},
        {"a bid past the table", 4, false, "<GESAGT SITZ=\"0\" WORT=\"18\" WERT=\"999\"/>", false},
        {"a seat twice", 4, false,
         "<GESAGT SITZ=\"0\" WORT=\"18\" WERT=\"18\"/><GESAGT SITZ=\"0\" WORT=\"passe\" WERT=\"0\"/>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SavedRunningGame saved;
        playGrand(saved, 0);
        saved.stateIndex = c.state;
        // States before card play have no game type yet, matching how such a game is saved.
        if (c.state < 8)
            saved.record.SPIELART = SPIELART();
        saved.progress.bids = {{SEAT_0, 18}, {SEAT_2, 0}};
        saved.progress.said = said;
        // A fresh deal lets seat 0 hold the two skat cards (twelve in hand), and `takenSkat`
        // records them, which is what makes the words drop at state 6.
        if (c.skatTaken) {
            // The declarer (seat 0) holds the skat of a fresh deal: twelve cards.
            saved.cards.reset();
            saved.cards.pile.setVh(SEAT_1);
            saved.cards.AUSP = 1;
            saved.cards.deal();
            const SKAT skat = saved.cards.skat;
            saved.cards.takeSkatCard(SEAT_0, skat.cardId(1));
            saved.cards.takeSkatCard(SEAT_0, skat.cardId(2));
            saved.progress.takenSkat = skat;
        }
        LAUFENDES_SPIEL_DOKUMENT toSave;
        toSave.setGame(saved);
        toSave.setFile(file());
        ASSERT_TRUE(toSave.save());
        if (c.written) {
            tinyxml2::XMLDocument document;
            ASSERT_EQ(document.LoadFile((folder / "LfdSpiel.skt").c_str()), tinyxml2::XML_SUCCESS);
            tinyxml2::XMLElement* reached =
                document.RootElement()->FirstChildElement("Laufend")->FirstChildElement("STAND");
            ASSERT_NE(reached, nullptr);
            // Every GESAGT element is removed first, so the written variant replaces the saved
            // words instead of adding to them.
            while (tinyxml2::XMLElement* words = reached->FirstChildElement("GESAGT"))
                reached->DeleteChild(words);
            tinyxml2::XMLDocument fragment;
            // Wrapping the text in a STAND element lets several siblings parse as one document;
            // DeepClone copies each into the target document, because a tinyxml2 node belongs to
            // the document that made it.
            ASSERT_EQ(fragment.Parse((std::string("<STAND>") + c.written + "</STAND>").c_str()), tinyxml2::XML_SUCCESS);
            for (const tinyxml2::XMLElement* words = fragment.RootElement()->FirstChildElement(); words;
                 words = words->NextSiblingElement())
                reached->InsertEndChild(words->DeepClone(&document));
            ASSERT_EQ(document.SaveFile((folder / "LfdSpiel.skt").c_str()), tinyxml2::XML_SUCCESS);
        }
        LAUFENDES_SPIEL_DOKUMENT opened;
        ASSERT_EQ(opened.open(file()), 0);
        EXPECT_EQ(opened.game().stateIndex, c.state) << "the game resumes";
        const std::array<SeatWords, 3> none{};
        EXPECT_EQ(opened.game().progress.said, c.wordsBack ? said : none);
        // Only the bidding state is checked for bids; they are kept even in cases where the words
        // are dropped.
        if (c.state == 4) {
            EXPECT_EQ(opened.game().progress.bids.size(), 2u) << "the bids stay";
        }
    }
}

// Handwritten file in which the same card code appears twice in one hand and again in another;
// `open` still returns 0 but comes back at state 0 without a game type.
TEST_F(RunningGameTest, InconsistentCardsResumeNothing)
{
    std::ofstream(folder / "LfdSpiel.skt")
        << R"(<Spielliste><Laufend ZUSTANDINDEX="8"><SPIELKARTEN_CORE AUSP="0">)"
           R"(<EINBLATT k1="KA" k2="KA"/><EINBLATT k1="KA"/><EINBLATT/><STAPEL VH="0"/><STICH S=""/><SKAT/>)"
           R"(</SPIELKARTEN_CORE><SPIELSTRUCT TR="5" STR="0 1 2 48"/></Laufend></Spielliste>)";
    LAUFENDES_SPIEL_DOKUMENT opened;
    ASSERT_EQ(opened.open(file()), 0);
    EXPECT_EQ(opened.game().stateIndex, 0);
    EXPECT_EQ(opened.game().record.SPIELART.SPIEL_TYP, GAME_NONE);
}

// A sheet without a "Laufend" element: `open` reports an error, the game stays at state 0, the
// document counts as modified and still names the file it tried.
TEST_F(RunningGameTest, FileWithoutRunningGameFailsAndKeepsItsFile)
{
    std::ofstream(folder / "LfdSpiel.skt") << "<Spielliste DokumentVersion=\"2\"><Spiele/></Spielliste>";
    LAUFENDES_SPIEL_DOKUMENT opened;
    EXPECT_NE(opened.open(file()), 0);
    EXPECT_EQ(opened.game().stateIndex, 0);
    EXPECT_TRUE(opened.isModified());
    EXPECT_EQ(opened.file().fullPath(), file().fullPath());
}

// `reset` on a document that already names a file keeps both that file and its game; only a fresh
// document gets the default file.
TEST_F(RunningGameTest, ResetOnlyChoosesAFileWhenThereIsNone)
{
    LAUFENDES_SPIEL_DOKUMENT named;
    named.setFile(file());
    SavedRunningGame announcing;
    announcing.stateIndex = 6;
    named.setGame(announcing);
    named.reset();
    EXPECT_EQ(named.file().fullPath(), file().fullPath());
    EXPECT_EQ(named.game().stateIndex, 6) << "reset leaves the game alone";

    // The old value is copied before setenv, because setenv may invalidate the pointer getenv
    // returned; it is restored, or unset if it was absent, so later tests see the environment as
    // before.
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string previous = saved ? saved : "";
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    LAUFENDES_SPIEL_DOKUMENT fresh;
    fresh.reset();
    // The default file lies below XDG_DATA_HOME under "SKAT/Spiellisten".
    EXPECT_EQ(fresh.file().fullPath(), vordix::wideFromPath(folder / "SKAT" / "Spiellisten" / "LfdSpiel.skt"));
    if (saved)
        ::setenv("XDG_DATA_HOME", previous.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

} // namespace

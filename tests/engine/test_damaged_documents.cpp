// Damaged score sheets, running games and deal files from
// tests/engine/data/damaged: each is refused with a message or read into
// values the rest of the engine can work with; none crashes, hangs or is
// overwritten by reading.

#include "skat/engine/BidTable.h"
#include "skat/engine/KartenverteilungDoc.h"
#include "skat/engine/LaufendesSpielDokument.h"
#include "skat/engine/Liste.h"
#include "tests/support/RecordingMessageSink.h"
#include "vordix/MessageSink.h"
#include "vordix/Utf8.h"
#include "vordix/Utf8Path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The corpus folder is only ever read; every case works on a copy in the fixture's own temporary
// folder.
const fs::path CORPUS = fs::path(SKAT_TEST_DATA_DIR) / "damaged";

// No game, however doubled, comes near this value.
constexpr int VALUE_BOUND = 100000;

// Google Test builds a fresh fixture object for each test, so each test gets its own folder and
// its own recording sink. SetUp must run before copyOf, which writes into the folder and clears
// the sink.
class DamagedDocuments : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name go into the folder name, so two test processes, or two
        // tests of one process, never share files.
        folder = fs::temp_directory_path()
                 / ("damaged-" + std::to_string(::getpid()) + "-"
                    + testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removing first clears what an earlier aborted run left behind, so old copies or saved
        // sheets cannot change a comparison.
        fs::remove_all(folder);
        fs::create_directories(folder);
        // setMessageSink returns the sink it replaces. It is kept so that TearDown can put it
        // back, and messages from these tests reach only this test's record.
        previousSink = vordix::setMessageSink(sink);
    }
    void TearDown() override
    {
        // The sink is put back before the folder goes, so nothing after this test writes into the
        // recording.
        vordix::setMessageSink(previousSink);
        fs::remove_all(folder);
    }

    // A fresh copy of a corpus file, so that nothing touches the original.
    VORDIX_FILE copyOf(const char* name)
    {
        // Clearing here makes each case count only its own messages. The "told once" check in
        // ScoreSheets depends on it, because the cases run one after another within a single test.
        sink->clear();
        // overwrite_existing lets a name be copied again even after an earlier step left a file of
        // that name in the folder.
        fs::copy_file(CORPUS / name, folder / name, fs::copy_options::overwrite_existing);
        VORDIX_FOLDER dir;
        dir.setPath(vordix::wideFromPath(folder));
        return VORDIX_FILE(dir, vordix::fromUtf8(name));
    }

    // The file is read in binary mode, so the bytes are compared exactly and no line endings are
    // translated. Comparing the result with originalOf shows whether opening the document wrote to
    // its file.
    std::string contentOf(const char* name) const
    {
        std::ifstream in(folder / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // This reads the untouched corpus file, the reference that contentOf is compared against.
    std::string originalOf(const char* name) const
    {
        std::ifstream in(CORPUS / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder;
    std::shared_ptr<testsupport::RecordingMessageSink> sink = std::make_shared<testsupport::RecordingMessageSink>();
    std::shared_ptr<vordix::MessageSink> previousSink;
};

// The corpus: each file, whether it is read, and what reading leaves.
struct SheetCase {
    const char* file;
    // loads states whether open is expected to return 0.
    bool loads;
    // rows is the row count expected after open. For each refused file it is 0.
    int rows;
};
// The first five files are expected to be refused. The rest are read, with damaged parts turned
// into usable values.
const SheetCase SHEETS[] = {
    {"sheet-truncated.skt", false, 0},        {"sheet-empty.skt", false, 0},
    {"sheet-binary.skt", false, 0},           {"sheet-version-text.skt", false, 0},
    {"sheet-version-overflow.skt", false, 0}, {"sheet-extreme-numbers.skt", true, 5},
    {"sheet-broken-tricks.skt", true, 7},     {"sheet-broken-hands.skt", true, 2},
    {"sheet-version1-damaged.skt", true, 3},  {"sheet-invalid-utf8.skt", true, 1},
    {"sheet-damaged-rows.skt", true, 4},
};

struct RunningCase {
    const char* file;
    bool loads;
    // The raw state index is compared as it stands. Refused files, and files where nothing can
    // resume, keep 0.
    int stateIndex; // after reading
};
const RunningCase RUNNING_GAMES[] = {
    {"running-without-game.skt", false, 0},
    {"running-truncated.skt", false, 0},
    {"running-bad-leader.skt", true, 0},
    {"running-index-overflow.skt", true, 0},
    {"running-play-without-declarer.skt", true, 0},
    {"running-settlement-huge-bid.skt", true, 10},
    {"running-settlement-huge-matadors.skt", true, 10},
    // The pile's one trick has no card: nothing was dealt, nothing resumes.
    {"running-empty-trick.skt", true, 0},
};

struct DealCase {
    const char* file;
    bool loads;
};
// Only deal-repeated-cards.krt is read, and Distributions still expects its deal to fail isValid.
const DealCase DEALS[] = {
    {"deal-bad-forehand.krt", false}, {"deal-forehand-text.krt", false}, {"deal-newer-version.krt", false},
    {"deal-wrong-root.krt", false},   {"deal-truncated.krt", false},     {"deal-repeated-cards.krt", true},
};

// What the game flow and the windows index with or compute from.
void expectUsableRecord(const SPIELSTRUCT& record)
{
    // These ranges are what lets the game type and win level be used as indices further on.
    EXPECT_GE(record.SPIELART.SPIEL_TYP, GAME_NONE);
    EXPECT_LE(record.SPIELART.SPIEL_TYP, GAME_RAMSCH);
    EXPECT_GE(record.SPIELART.GEWINN_STUFE, WIN_LEVEL_WITH_SKAT);
    EXPECT_LE(record.SPIELART.GEWINN_STUFE, WIN_LEVEL_OUVERT_HAND);
    EXPECT_GE(record.declarer(), SEAT_NONE);
    EXPECT_LE(record.declarer(), 2);
    // Only the magnitude is checked, so any value from -11 to 11 passes.
    EXPECT_LE(std::abs(record.SPITZEN), 11);
    // Each entry of GEREIZTBIS must lie between 0 and the last entry of BID_TABLE.
    for (int bid : record.GEREIZTBIS) {
        EXPECT_GE(bid, 0);
        EXPECT_LE(bid, BID_TABLE.back());
    }
    EXPECT_LE(std::abs(record.SPIELWERT), VALUE_BOUND);
}

// Settling the record again, as a resumed settlement does, ends with a
// value no larger than any game can have.
void expectSettles(const SPIELSTRUCT& record, const STAPEL& pile)
{
    // A passed-in game has nothing to settle, so it is skipped.
    if (record.isPassedIn())
        return;
    // Settling a copy leaves the row as it was read.
    SPIELSTRUCT settled = record;
    settled.settle(pile);
    EXPECT_LE(std::abs(settled.SPIELWERT), VALUE_BOUND);
}

TEST_F(DamagedDocuments, ScoreSheets)
{
    for (const SheetCase& c : SHEETS) {
        SCOPED_TRACE(c.file);
        LISTE sheet;
        const int result = sheet.open(copyOf(c.file));
        // open returns 0 on success, so `result == 0` is compared with the expected outcome.
        EXPECT_EQ(result == 0, c.loads);
        EXPECT_EQ(contentOf(c.file), originalOf(c.file)) << "reading never writes";
        // ASSERT rather than EXPECT stops this case before the row loop could index rows that are
        // not there.
        ASSERT_EQ(sheet.rowCount(), c.rows);
        if (!c.loads) {
            EXPECT_EQ(sheet.rowCount(), 0);
            // This relies on copyOf having cleared the sink just before the open.
            EXPECT_EQ(sink->texts.size(), 1u) << "the user is told once";
            continue;
        }
        EXPECT_TRUE(sheet.places() == 3 || sheet.places() == 4);
        for (int i = 0; i < sheet.rowCount(); ++i) {
            SCOPED_TRACE(i);
            const EIN_SPIEL& row = sheet.rowAt(i);
            expectUsableRecord(row.record);
            EXPECT_LE(row.trickCount(), STAPEL::MAX_TRICKS);
            // -1 is allowed, for a row with no declarer column.
            EXPECT_GE(sheet.declarerColumnOfRow(i), -1);
            EXPECT_LT(sheet.declarerColumnOfRow(i), sheet.places());
            expectSettles(row.record, row.pile);
        }
        // Each row may move a column by up to two game bounds. For sheet-extreme-numbers.skt that
        // gives 5 × 2 × 100000 = 1000000.
        for (int column = 0; column < sheet.places(); ++column)
            for (Scoring scoring : {SCORING_CLASSIC, SCORING_SEEGER_FABIAN, SCORING_BIERLACHS})
                EXPECT_LE(std::abs(sheet.score(column, scoring)), c.rows * 2 * VALUE_BOUND);

        // What was read is written and read back alike.
        ASSERT_TRUE(sheet.save());
        // sheet.file() names the copy in the temporary folder, so the save above and this read
        // never touch the corpus.
        LISTE again;
        ASSERT_EQ(again.open(sheet.file()), 0);
        ASSERT_EQ(again.rowCount(), sheet.rowCount());
        // operator== on SPIELSTRUCT compares the whole record, so every field must survive the
        // write and the read.
        for (int i = 0; i < sheet.rowCount(); ++i)
            EXPECT_EQ(again.rowAt(i).record, sheet.rowAt(i).record) << i;
    }
}

TEST_F(DamagedDocuments, RunningGames)
{
    for (const RunningCase& c : RUNNING_GAMES) {
        SCOPED_TRACE(c.file);
        LAUFENDES_SPIEL_DOKUMENT running;
        EXPECT_EQ(running.open(copyOf(c.file)) == 0, c.loads);
        EXPECT_EQ(contentOf(c.file), originalOf(c.file)) << "reading never writes";
        // The state index and the record are checked even when the open was refused. A refused
        // open must still leave usable default values.
        EXPECT_EQ(running.game().stateIndex, c.stateIndex);
        expectUsableRecord(running.game().record);
        // Only a game that can resume is checked for consistent cards, a valid leader and a
        // settlement. For example, running-empty-trick.skt is read but does not resume.
        if (!running.canResume())
            continue;
        EXPECT_TRUE(running.game().cards.isConsistent());
        EXPECT_TRUE(isValidSeat(running.game().cards.leader()));
        expectSettles(running.game().record, running.game().cards.pile);
    }
}

TEST_F(DamagedDocuments, Distributions)
{
    for (const DealCase& c : DEALS) {
        SCOPED_TRACE(c.file);
        KARTENVERTEILUNG_DOC document;
        EXPECT_EQ(document.open(copyOf(c.file)) == 0, c.loads);
        EXPECT_EQ(contentOf(c.file), originalOf(c.file)) << "reading never writes";
        // vhPos may be SEAT_NONE or a seat from 0 to 2.
        EXPECT_GE(document.deal().vhPos, SEAT_NONE);
        EXPECT_LE(document.deal().vhPos, 2);
        for (const EINBLATT_SORTIERBAR& hand : document.deal().hands) {
            EXPECT_LE(hand.cardCount(), EINBLATT_SORTIERBAR::MAX_CARDS);
            // Card places are counted from 1 up to cardCount. The card id at each place must be
            // reported as held by the same hand.
            for (int place = 1; place <= hand.cardCount(); ++place)
                EXPECT_TRUE(hand.hasCard(hand.cardIdAt(place))) << place;
        }
        // This holds even for the one deal file that is read.
        EXPECT_FALSE(document.deal().isValid()) << "no damaged deal is dealt";
    }
}

// The check works both ways. A corpus file added without a case fails, and so does a case whose
// file is gone.
TEST_F(DamagedDocuments, EveryCorpusFileIsReplayed)
{
    std::set<std::string> replayed;
    for (const SheetCase& c : SHEETS)
        replayed.insert(c.file);
    for (const RunningCase& c : RUNNING_GAMES)
        replayed.insert(c.file);
    for (const DealCase& c : DEALS)
        replayed.insert(c.file);
    std::set<std::string> present;
    // directory_iterator does not descend into subfolders, and only the file names are compared.
    for (const auto& entry : fs::directory_iterator(CORPUS))
        present.insert(entry.path().filename().string());
    EXPECT_EQ(present, replayed);
}

} // namespace

/*
 * Tests the program's text table: the fixed positions and their keys, kinds and placeholders;
 * reading the shipped XML file and hand-made files by element position in German and English;
 * replacing texts whose placeholders don't match; and the error path for unreadable files. They
 * also cover formatText, placeholder lists, card words that follow the card-set preference, and
 * score-sheet texts that follow the language. Several tests install process-wide instances
 * (implementor factory, SKAT_TEXT, USER_PREFS, message sink) before using them and remove or
 * restore them at the end, so a later test does not see them.
 */
#include "AppTestFactory.h"
#include "FixedTextKeys.h"
#include "MemoryPreferenceStore.h"

#include "skat/app/SheetTextsFromTable.h"
#include "skat/app/SkatFolders.h"
#include "skat/app/SkatText.h"
#include "skat/app/TextTable.h"
#include "skat/app/TextTableReader.h"
#include "skat/app/UserPrefs.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/vordix/TempFolder.h"
#include "vordix/ImplementorFactory.h"
#include "vordix/Utf8.h"
#include "vordix/WinFilePath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// Splits the path into a folder and a file name because a VORDIX_FILE is built from both; the
// fixtures use it to point SKAT_TEXT at a file in their temporary folder.
VORDIX_FILE fileAt(const std::filesystem::path& path)
{
    VORDIX_FOLDER folder;
    folder.setPath(WIN_FILEPATH::fromFsPath(path.parent_path()));
    return VORDIX_FILE(folder, WIN_FILEPATH::fromFsPath(path.filename()));
}

// The text file shipped with the program, as found by skat::resourceFile.
VORDIX_FILE shippedFile() { return skat::resourceFile({}, L"Skat_Text.xml"); }

// Converts the UTF-8 source strings of the row table to wide strings, so they can be compared with
// what SKAT_TEXT returns.
std::wstring wide(const char* utf8) { return vordix::fromUtf8(utf8); }

// Each whitespace-separated entry of FIXED_TEXT_KEYS holds a key, then optionally "(all)" for a
// neutral row and a bracketed placeholder list. An entry such as Foo(all)[%ls,%d] gives key "Foo",
// neutral true and placeholders "%ls %d".
TEST(TextTable, FixedPositionsKeepTheirKeysKindsAndPlaceholders)
{
    std::istringstream expected(FIXED_TEXT_KEYS);
    std::string entry;
    size_t position = 0;
    while (expected >> entry) {
        // Stops before indexing past the fixed rows if the list holds more entries than
        // FIXED_TEXT_COUNT.
        ASSERT_LT(position, FIXED_TEXT_COUNT);
        const TextTableRow& row = textTableRows()[position];
        std::string key = entry.substr(0, entry.find_first_of("(["));
        const bool neutral = entry.find("(all)") != std::string::npos;
        std::string placeholders;
        if (auto open = entry.find('['); open != std::string::npos)
            placeholders = entry.substr(open + 1, entry.find(']') - open - 1);
        // The row table separates placeholders with single spaces, the form parsePlaceholderList
        // accepts, so the list's commas are turned into spaces.
        for (char& c : placeholders)
            if (c == ',')
                c = ' ';
        EXPECT_EQ(row.key, key) << "position " << position;
        EXPECT_EQ(row.neutral, neutral) << key;
        EXPECT_EQ(row.placeholders, placeholders) << key;
        ++position;
    }
    // Together with the assertion above, the list names exactly FIXED_TEXT_COUNT positions, no
    // fewer.
    EXPECT_EQ(position, FIXED_TEXT_COUNT);
    // The program's own texts follow the fixed positions, so the whole table must be longer.
    EXPECT_GT(TEXT_COUNT, FIXED_TEXT_COUNT);
}

TEST(TextTable, ShippedFileGivesTheSourceTableInBothLanguages)
{
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "German");
        SKAT_TEXT texts(shippedFile(), english);
        // Zero is a successful load; the unreadable-file test expects a nonzero result.
        ASSERT_EQ(texts.loadResult(), 0);
        // No shipped text may be swapped for the built-in one because of a placeholder mismatch.
        EXPECT_TRUE(texts.replacedTexts().empty());
        for (size_t n = 0; n < TEXT_COUNT; ++n) {
            const TextTableRow& row = textTableRows()[n];
            // A row whose English text is the empty string reads its German text in English as
            // well.
            const char* expected = english && *row.english ? row.english : row.german;
            EXPECT_EQ(texts.text(static_cast<TextKey>(n)), wide(expected)) << row.key;
            EXPECT_FALSE(texts.text(static_cast<TextKey>(n)).empty()) << row.key;
        }
    }
}

TEST(TextTable, LanguagesDifferWhereTheyShould)
{
    SKAT_TEXT german(shippedFile(), false);
    SKAT_TEXT english(shippedFile(), true);
    EXPECT_EQ(german.text(TextKey::Namen_Default_Du), L"Du");
    EXPECT_EQ(english.text(TextKey::Namen_Default_Du), L"You");
    // The window name sits at a neutral position, so both languages read the same text.
    EXPECT_EQ(english.text(TextKey::Fenstername_Training), german.text(TextKey::Fenstername_Training));
    EXPECT_EQ(german.text(TextKey::Kartenset_Deutsch), L"Deutsches Blatt");
    EXPECT_EQ(english.text(TextKey::Kartenset_Deutsch), L"Deutsches Blatt"); // a card-set name
    EXPECT_EQ(german.text(TextKey::Zug_widerrufen), L"Zug widerrufen!");
    EXPECT_NE(english.text(TextKey::Zug_widerrufen), german.text(TextKey::Zug_widerrufen));
    // A neutral hint sentence still reads English in English.
    EXPECT_EQ(english.text(TextKey::Tipp_Du_musst), L"You must play ");
    EXPECT_EQ(german.text(TextKey::Tipp_Du_musst), L"Du musst ");
}

// The settlement row of the user's side joins its heading and its tricks
// into one line; each language reads it as one sentence.
TEST(TextTable, TheOwnSidesSettlementCaptionIsOneSentence)
{
    // Each case pairs a language with the caption that the two texts make when joined by one
    // space.
    const struct {
        bool english;
        const wchar_t* caption;
    } cases[] = {{false, L"Dein Skat und Deine Stiche"}, {true, L"Your skat and your tricks"}};
    for (const auto& c : cases) {
        SKAT_TEXT texts(shippedFile(), c.english);
        EXPECT_EQ(texts.text(TextKey::Skat_Dein_Skat_und) + L" " + texts.text(TextKey::Skat_Deine_Stiche), c.caption);
    }
}

TEST(TextTable, LanguageSwitchWithoutPlatformChangesNothing)
{
    // Tests run without a platform application: German, and nothing to store in.
    EXPECT_FALSE(skat::textsAreEnglish());
    // Without a platform application, the choice is refused and the language query stays German.
    EXPECT_FALSE(skat::chooseLanguage(true));
    EXPECT_FALSE(skat::textsAreEnglish());
}

// A language chosen during a run is for the next start: the text table
// read at the start keeps its language (the score sheet's pictures and the
// help pages follow it), a table read after the choice has the new one.
TEST(TextTable, AChosenLanguageWaitsForTheNextStart)
{
    // The raw pointer is kept after installation so the test can ask the factory's application
    // which language was chosen.
    auto* factory = new AppTestFactory;
    VORDIX_IMPLEMENTORFACTORY::installInstance(factory);
    const VORDIX_FILE shipped = skat::resourceFile({}, L"Skat_Text.xml");
    // With no language given, the table takes its language from the application, which is German
    // before the choice.
    SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(shipped, std::nullopt));
    // Remembered so the test can show that the installed table still reads the same text after the
    // switch.
    const std::wstring suits = skat::text(TextKey::Farben);
    ASSERT_TRUE(skat::chooseLanguage(true));
    EXPECT_TRUE(factory->application.isEnglish()) << "chosen";
    EXPECT_FALSE(skat::textsAreEnglish()) << "the texts on screen keep their language";
    EXPECT_EQ(skat::text(TextKey::Farben), suits);
    // A new table without a given language reads the chosen language, as the next start would.
    EXPECT_TRUE(SKAT_TEXT(shipped, std::nullopt).readsEnglish()) << "the next start reads English";
    // Both instances are removed, SKAT_TEXT first, so later tests start without them.
    SKAT_TEXT::destroyInstance();
    VORDIX_IMPLEMENTORFACTORY::deleteInstance();
}

// Reading a hand-made file.
struct ReaderFixture : ::testing::Test {
    // A fresh fixture, and so a fresh folder, is made for each test.
    TempFolder folder;
    std::filesystem::path path() const { return folder.path() / "Skat_Text.xml"; }
    void writeFile(const std::string& body)
    {
        // Writes in binary so the UTF-8 bytes of the body reach the file unchanged; each call
        // truncates the file, so a loop can reuse one path.
        std::ofstream(path(), std::ios::binary) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" << body;
    }
    // n text elements, each with all, de and en attributes "<attr><n>".
    static std::string elements(int count, int from = 0)
    {
        std::string out;
        for (int n = from; n < from + count; ++n) {
            const std::string i = std::to_string(n);
            out += "<Text all=\"all" + i + "\" de=\"de" + i + "\" en=\"en" + i + "\"/>";
        }
        return out;
    }
    // A new SKAT_TEXT is built on each call, so it reads the file as last written.
    std::unique_ptr<SKAT_TEXT> read(bool english = false)
    {
        return std::make_unique<SKAT_TEXT>(fileAt(path()), english);
    }
};

TEST_F(ReaderFixture, RootWithoutChildrenLeavesEveryFixedTextEmpty)
{
    writeFile("<Texts/>");
    auto texts = read();
    // A root without children still loads without error; only the texts are missing.
    EXPECT_EQ(texts->loadResult(), 0);
    // Fixed positions get no built-in fallback, so all of them stay empty.
    for (size_t n = 0; n < FIXED_TEXT_COUNT; ++n)
        EXPECT_TRUE(texts->text(static_cast<TextKey>(n)).empty()) << n;
    // The program's own texts after the fixed positions fall back to the built-in ones.
    EXPECT_EQ(texts->text(TextKey::Analyse_Titel), L"Analyse:");
}

TEST_F(ReaderFixture, ByPositionNeverByKey)
{
    struct Case {
        const char* what;
        std::string body;
        bool english;
        TextKey key;
        std::wstring expected;
    };
    // The cases show the position rule. With elements(5), position 0 (Fenstername_Training) is
    // neutral and reads all0, and position 4 (Namen_Default_Du) is multi and reads de4. Any
    // element counts, whatever its name: the inserted Extra moves de4 to position 5,
    // Namen_Default_Links. Comments and processing instructions don't count, so elements(2) plus
    // elements(3, 2) still put de4 at position 4. An element missing the attribute its position
    // reads gives an empty text, and a fixed position beyond the 200 elements stays empty. In
    // English a neutral position prefers en and otherwise reads all.
    const Case cases[] = {
        {"200 elements fill 0..199", "<Texts>" + elements(200) + "</Texts>", false, TextKey::ToolTip_rwk_sw_ang, L""},
        {"200 elements, position 199", "<Texts>" + elements(200) + "</Texts>", false, static_cast<TextKey>(199),
         L"de199"},
        {"neutral position reads all", "<Texts>" + elements(5) + "</Texts>", false, TextKey::Fenstername_Training,
         L"all0"},
        {"multi position reads de", "<Texts>" + elements(5) + "</Texts>", false, TextKey::Namen_Default_Du, L"de4"},
        {"multi position in English reads en", "<Texts>" + elements(5) + "</Texts>", true, TextKey::Namen_Default_Du,
         L"en4"},
        {"neutral position in English prefers en", "<Texts>" + elements(5) + "</Texts>", true,
         TextKey::Fenstername_Training, L"en0"},
        {"neutral position in English without en reads all", "<Texts><Text all=\"Training\"/></Texts>", true,
         TextKey::Fenstername_Training, L"Training"},
        {"multi element at a neutral position is empty", "<Texts><Text de=\"x\" en=\"y\"/></Texts>", false,
         TextKey::Fenstername_Training, L""},
        {"neutral element at a multi position is empty", "<Texts>" + elements(4) + "<Text all=\"x\"/></Texts>", false,
         TextKey::Namen_Default_Du, L""},
        {"an inserted element shifts later texts", "<Texts><Extra de=\"z\"/>" + elements(5) + "</Texts>", false,
         TextKey::Namen_Default_Links, L"de4"},
        {"comments and instructions do not shift",
         "<Texts><!-- c --><?pi x?>" + elements(2) + "<!-- d -->" + elements(3, 2) + "</Texts>", false,
         TextKey::Namen_Default_Du, L"de4"},
        {"UTF-8 is decoded", "<Texts>" + elements(4) + "<Text de=\"Gr\xC3\xBCn\"/></Texts>", false,
         TextKey::Namen_Default_Du, L"Gr\u00fcn"},
    };
    // One fixture writes and reads every case in turn, so each case overwrites the file left by
    // the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(c.body);
        EXPECT_EQ(read(c.english)->text(c.key), c.expected);
    }
}

TEST_F(ReaderFixture, WrongPlaceholdersAreReplacedByTheBuiltInText)
{
    // Position 180 is Status_Name_Spielt (%ls); 136 is Verlauf_Titel_Uebungspartie (%d).
    struct Case {
        const char* what;
        std::string value;
        bool replaced;
    };
    // Only %ls, %d and %.2f count as placeholders, and %% is an escaped percent. So a lone %, %s
    // or %n leaves the list as just %ls, while %d or a second %ls changes it.
    const Case cases[] = {
        {"same placeholder", "%ls spielt jetzt", false},
        {"escaped percent", "%ls spielt 100%%", false},
        {"number for text", "%d spielt", true},
        {"extra placeholder", "%ls spielt %ls", true},
        {"missing placeholder", "Jemand spielt", true},
        {"a stray percent is no placeholder", "%ls spielt % %s %n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // elements(180) fills positions 0 to 179 with "de<n>" texts, and the tested value lands at
        // position 180.
        std::string body = "<Texts>" + elements(180) + "<Text de=\"" + c.value + "\"/></Texts>";
        writeFile(body);
        auto texts = read();
        const std::wstring& text = texts->text(TextKey::Status_Name_Spielt);
        const auto& replaced = texts->replacedTexts();
        EXPECT_EQ(std::count(replaced.begin(), replaced.end(), TextKey::Status_Name_Spielt), c.replaced ? 1 : 0);
        // The filler "de136" of a format position is replaced as well.
        EXPECT_EQ(std::count(replaced.begin(), replaced.end(), TextKey::Verlauf_Titel_Uebungspartie), 1);
        // A replaced text reads the built-in "%ls spielt"; a kept one reads the file's value
        // decoded from UTF-8.
        EXPECT_EQ(text, c.replaced ? L"%ls spielt" : vordix::fromUtf8(c.value));
        // Whether replaced or kept, the text must format with one text argument.
        EXPECT_FALSE(skat::formatText(std::wstring_view(text), {L"Torvo"}).empty());
    }
}

TEST_F(ReaderFixture, UnreadableFileShowsTheMessageAndIsNotTouched)
{
    auto sink = std::make_shared<testsupport::RecordingMessageSink>();
    // Messages go to a recording sink for the test; the previous sink is restored at the end.
    auto previous = vordix::setMessageSink(sink);
    struct Case {
        const char* what;
        std::optional<std::string> content;
    };
    // The cases are a missing file, broken XML, and an empty file with no root element.
    const Case cases[] = {{"missing", std::nullopt}, {"not XML", "<Texts><Text de=\"x\">"}, {"no element", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sink->clear();
        // Removes the file left by the previous case, so the missing case really has no file.
        std::filesystem::remove(path());
        if (c.content)
            std::ofstream(path(), std::ios::binary) << *c.content;
        auto texts = read();
        EXPECT_NE(texts->loadResult(), 0);
        // Each failed read shows exactly one message, and it is an error.
        ASSERT_EQ(sink->texts.size(), 1u);
        EXPECT_EQ(sink->kinds[0], vordix::MessageKind::Error);
        EXPECT_NE(sink->texts[0].find(L"Bitte installieren Sie SKAT"), std::wstring::npos);
        // No fallback is used for fixed positions after a failed read.
        EXPECT_TRUE(texts->text(TextKey::Namen_Default_Du).empty());
        // The file must be left byte for byte as it was; a missing file must not be created.
        if (c.content) {
            std::ifstream in(path(), std::ios::binary);
            std::stringstream now;
            now << in.rdbuf();
            EXPECT_EQ(now.str(), *c.content);
        } else {
            EXPECT_FALSE(std::filesystem::exists(path()));
        }
    }
    vordix::setMessageSink(previous);
}

TEST(TextFormat, FormatsWhateverTheTextHolds)
{
    struct Case {
        std::wstring format;
        std::vector<skat::TextArg> args;
        std::wstring expected;
    };
    // The cases show the rules. %ls takes text, %d a whole number, %.2f two decimals. An int under
    // %.2f prints 2.00, and 2.75 under %d prints 2. A missing argument prints nothing and extra
    // arguments are ignored. %% prints one percent, while a lone % and %s, %n or %x stay as
    // written without using an argument. The smallest 64-bit value prints in full, NaN and
    // infinity print as nan and inf, and %l followed by %ls prints %l and then the argument.
    const Case cases[] = {
        {L"%ls (%ls) reizt bis %d.", {L"Torvo", L"VH", 18}, L"Torvo (VH) reizt bis 18."},
        {L"Tarif %.2fct", {1.5}, L"Tarif 1.50ct"},
        {L"%.2f", {2}, L"2.00"},
        {L"%d", {2.75}, L"2"},
        {L"%ls and %ls", {L"one"}, L"one and "}, // missing argument: nothing
        {L"%d", {1, 2, 3}, L"1"},                // arguments left over
        {L"100%% sicher %", {}, L"100% sicher %"},
        {L"%s %n %x %", {7}, L"%s %n %x %"}, // not our placeholders
        {L"%d", {-9223372036854775807LL - 1}, L"-9223372036854775808"},
        {L"%.2f|%d", {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}, L"nan|inf"},
        {L"%l%ls", {L"x"}, L"%lx"},
    };
    for (const Case& c : cases) {
        // The trace shows the format as UTF-8, since gtest traces take narrow strings.
        SCOPED_TRACE(vordix::toUtf8(c.format));
        EXPECT_EQ(skat::formatText(std::wstring_view(c.format), std::span<const skat::TextArg>(c.args)), c.expected);
    }
}

TEST(TextFormat, HugeDecimalsAreWrittenOut)
{
    // The value is written out in digits, not in exponent form: 1e308 has 309 digits before the
    // point, then ".00".
    const std::wstring text = skat::formatText(L"%.2f", {1e308});
    EXPECT_EQ(text.size(), 309u + 3u);
    EXPECT_EQ(text.substr(0, 2), L"10");
    EXPECT_EQ(text.substr(text.size() - 3), L".00");
}

TEST(TextFormat, PlaceholderLists)
{
    using skat::Placeholder;
    std::vector<Placeholder> list;
    EXPECT_TRUE(skat::parsePlaceholderList("%ls %d %.2f", list));
    EXPECT_EQ(list, (std::vector<Placeholder>{Placeholder::Text, Placeholder::Number, Placeholder::Decimal}));
    // "-" stands for no placeholders, and the call replaces the list filled by the line above
    // rather than adding to it.
    EXPECT_TRUE(skat::parsePlaceholderList("-", list));
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(skat::parsePlaceholderList("%s", list));
    // Two spaces between placeholders make the list invalid.
    EXPECT_FALSE(skat::parsePlaceholderList("%ls  %d", list));
    // The escaped %%ls is skipped, so only the later %ls counts.
    EXPECT_EQ(skat::placeholdersOf(L"%%ls %ls"), (std::vector<Placeholder>{Placeholder::Text}));
}

// The card words with the card-set preference in a store of the test.
struct CardWordsFixture : ::testing::Test {
    // The map is shared with the memory store, so cardSet changes the preference without
    // installing USER_PREFS again.
    std::shared_ptr<PreferenceValues> values = std::make_shared<PreferenceValues>();
    void SetUp() override
    {
        // Installed anew for each test and destroyed in TearDown, so every test starts without a
        // card-set preference.
        USER_PREFS::installInstance(std::make_unique<USER_PREFS>(std::make_unique<MemoryPreferenceStore>(values)));
    }
    void TearDown() override { USER_PREFS::destroyInstance(); }
    void cardSet(const std::wstring& name) { (*values)[PREF_CARD_SET] = name; }
};

constexpr CardId CLUBS_JACK = 14;

TEST_F(CardWordsFixture, CardNamesByFamily)
{
    SKAT_TEXT texts(shippedFile(), false);
    EXPECT_EQ(texts.cardName(CLUBS_JACK), L"Kreuz Bube"); // no preference: French
    // The table was built before this preference was set, so cardName reads the preference at the
    // time of each call.
    cardSet(L"Deutsches Blatt");
    EXPECT_EQ(texts.cardName(CLUBS_JACK), L"Eichel Unter");
    EXPECT_EQ(texts.cardName(38), L"Rot Daus");
    EXPECT_EQ(texts.cardName(25), L"Gr\u00fcn Ober");
    // Ids 0 and 99 give a single space, not an empty string.
    EXPECT_EQ(texts.cardName(0), L" ");
    EXPECT_EQ(texts.cardName(99), L" ");
    cardSet(L"Franz\u00f6sisches Blatt");
    EXPECT_EQ(texts.cardName(CLUBS_JACK), L"Kreuz Bube");
    EXPECT_EQ(texts.cardName(47), L"Karo 10");

    SKAT_TEXT english(shippedFile(), true);
    // Without a preference, English uses the French family's words too.
    EXPECT_EQ(english.cardName(CLUBS_JACK), L"Clubs Jack");
}

// The exercise lists are written with the French family's words; with the
// German cards they read in the German family, whole words only.
TEST_F(CardWordsFixture, TextsReadInTheChosenFamily)
{
    SKAT_TEXT german(shippedFile(), false);
    SKAT_TEXT english(shippedFile(), true);
    const std::wstring title = L"Kreuz mit 1, Hinterhand: Pik Ass, Herz Dame, Karo Bube; die Buben (Karokönig, Assen)";
    const std::wstring titleEn = L"Clubs with 1: Spades Ace, Hearts Queen, Diamonds Jack; the Jacks (Aces)";
    EXPECT_EQ(german.inCardFamily(title), title); // no preference: French
    cardSet(L"Deutsches Blatt");
    // Only whole words change: Buben becomes Unter, while Karokönig and Assen, which hold card
    // words inside them, stay as written.
    EXPECT_EQ(german.inCardFamily(title),
              L"Eichel mit 1, Hinterhand: Gr\u00fcn Daus, Rot Ober, Schellen Unter; die Unter (Karok\u00f6nig, Assen)");
    EXPECT_EQ(english.inCardFamily(titleEn),
              L"Acorns with 1: Leaves Deuce, Hearts Ober, Bells Unter; the Unter (Aces)");
    // An empty text stays empty.
    EXPECT_EQ(german.inCardFamily(L""), L"");
}

TEST_F(CardWordsFixture, TheGermanFamilyNeedsTheExactName)
{
    SKAT_TEXT texts(shippedFile(), false);
    struct Case {
        std::wstring value;
        bool german;
    };
    // Only the exact name selects German cards; a different case, a trailing space, an empty value
    // or another name all keep the French words.
    const Case cases[] = {{L"Deutsches Blatt", true},
                          {L"deutsches Blatt", false},
                          {L"Deutsches Blatt ", false},
                          {L"", false},
                          {L"Turnierblatt", false}};
    for (const Case& c : cases) {
        cardSet(c.value);
        EXPECT_EQ(texts.germanCardFamily(), c.german) << vordix::toUtf8(c.value);
        EXPECT_EQ(texts.rankName(4), c.german ? L"Unter" : L"Bube");
        EXPECT_EQ(texts.jackWord(), c.german ? L"Unter" : L"Buben");
        EXPECT_EQ(texts.rankName(8), c.german ? L"Daus" : L"Ass");
    }
}

TEST_F(CardWordsFixture, EveryGameTypeHasItsNameInBothLanguages)
{
    const std::wstring german[9] = {L"",      L"Kreuz",        L"Pik",  L"Herz",  L"Karo",
                                    L"Grand", L"Grand ouvert", L"Null", L"Ramsch"};
    const std::wstring english[9] = {L"",      L"Clubs",        L"Spades", L"Hearts", L"Diamonds",
                                     L"Grand", L"Grand ouvert", L"Null",   L"Ramsch"};
    SKAT_TEXT de(shippedFile(), false);
    SKAT_TEXT en(shippedFile(), true);
    // GameType values 0 to 8 index the expected arrays; 9 and -1 lie outside and give empty names.
    for (GameType type = GAME_NONE; type <= GAME_RAMSCH; ++type) {
        EXPECT_EQ(de.gameTypeName(type), german[type]);
        EXPECT_EQ(en.gameTypeName(type), english[type]);
    }
    EXPECT_TRUE(de.gameTypeName(static_cast<GameType>(9)).empty());
    EXPECT_TRUE(de.gameTypeName(static_cast<GameType>(-1)).empty());
    // German cards change only the suit names, in both languages; Grand keeps its name.
    cardSet(L"Deutsches Blatt");
    EXPECT_EQ(de.gameTypeName(GAME_DIAMONDS), L"Schellen");
    EXPECT_EQ(en.gameTypeName(GAME_CLUBS), L"Acorns");
    EXPECT_EQ(de.gameTypeName(GAME_GRAND), L"Grand");
}

TEST_F(CardWordsFixture, HandRatingsAndTheirRanges)
{
    SKAT_TEXT texts(shippedFile(), false);
    // handRatingText accepts 0 to 7 and gives an empty text outside that range.
    EXPECT_EQ(texts.handRatingText(0), texts.text(TextKey::Bewertung_Risikoreich));
    EXPECT_EQ(texts.handRatingText(7), texts.text(TextKey::Bewertung_Offen));
    EXPECT_TRUE(texts.handRatingText(8).empty());
    EXPECT_TRUE(texts.handRatingText(-1).empty());
    EXPECT_EQ(texts.weakHandRatingText(1), texts.text(TextKey::Bewertung_Skat_finden));
    EXPECT_EQ(texts.weakHandRatingText(5), texts.text(TextKey::Bewertung_Nicht_reizen));
    // weakHandRatingText accepts 1 to 5; values outside that range fall back to the
    // Bewertung_Risikofreudige text instead of an empty one.
    for (int outside : {0, 6, -3})
        EXPECT_EQ(texts.weakHandRatingText(outside), texts.text(TextKey::Bewertung_Risikofreudige));
    // Ranks 0 and 9 lie outside the names and give empty texts.
    EXPECT_TRUE(texts.rankName(0).empty());
    EXPECT_TRUE(texts.rankName(9).empty());
}

// The words of game descriptions and the score sheet's file messages follow
// the language; in German they read as the engine's own defaults.
TEST(TextTable, SheetTextsFollowTheLanguage)
{
    const SHEET_SERVICES defaults;
    const TABLE_SHEET_SERVICES table;
    const std::vector<int> rows = {3, 7};
    // Collects every sheet text of a service in one list, so two services can be compared in a
    // single check.
    auto allTexts = [&rows](const SHEET_SERVICES& s) {
        std::vector<std::wstring> texts;
        for (int level = 0; level <= 6; ++level)
            texts.push_back(s.levelText(level));
        for (int level = 0; level <= 3; ++level)
            texts.push_back(s.reachedLevelText(level));
        texts.push_back(s.wrongFileText());
        texts.push_back(s.unreadableSheetText(L"/h/Aktuell.skt", L"Aktuell.skt.unlesbar1"));
        texts.push_back(s.unreadableSheetText(L"/h/Aktuell.skt", L""));
        texts.push_back(s.unreadableHistoryText(L"/h/Historie.skt", L"Historie.skt.unlesbar"));
        texts.push_back(s.unreadableHistoryText(L"/h/Historie.skt", L""));
        texts.push_back(s.gameNotSavedText());
        // The first row list names games with invalid values, the second games with damaged
        // tricks, and the flag adds the line about games beyond the limit, as the English text
        // below spells out.
        texts.push_back(s.repairedSheetText(L"Aktuell.skt", L"Aktuell.skt.unlesbar1", rows, {}, true));
        texts.push_back(s.repairedSheetText(L"Aktuell.skt", L"Aktuell.skt.unlesbar1", {}, rows, false));
        texts.push_back(s.sheetInMessageRefusedText());
        texts.push_back(s.networkSheetNotPlayedOnText(L"Zoë 20.15.skt"));
        texts.push_back(s.networkSheetName());
        return texts;
    };
    // Installing a table replaces the one installed before; in German, the table-backed service
    // must match the engine's defaults text for text.
    SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(shippedFile(), false));
    EXPECT_EQ(allTexts(table), allTexts(defaults));

    SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>(shippedFile(), true));
    EXPECT_EQ(table.levelText(1), L"Open");
    EXPECT_EQ(table.levelText(3), L"Hand Schneider announced");
    EXPECT_EQ(table.levelText(5), L"Open Hand");
    EXPECT_EQ(table.reachedLevelText(2), L"Schwarz");
    // A network table's sheet file is named in the language, too.
    EXPECT_EQ(table.networkSheetName(), L"Network");
    EXPECT_EQ(table.repairedSheetText(L"a.skt", L"a.skt.unlesbar", rows, rows, true),
              L"The score sheet|a.skt|was damaged and was changed when it was read:||invalid values replaced in game "
              L"3, 7|damaged tricks dropped in game 3, 7|games beyond the limit dropped||At the next save the file is "
              L"kept as|a.skt.unlesbar");
    // No English sheet text may keep one of these German words.
    for (const std::wstring& text : allTexts(table))
        for (const wchar_t* german : {L"Spielliste", L"Datei", L"angesagt", L"Ouvert", L"Netzwerk"})
            EXPECT_EQ(text.find(german), std::wstring::npos) << vordix::toUtf8(text);
    // A default-built table replaces the English one, so later tests do not read English.
    SKAT_TEXT::installInstance(std::make_unique<SKAT_TEXT>());
}

} // namespace

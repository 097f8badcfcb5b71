// The settings dialog on its form: every control shows its preference and
// stores it on "Schließen", the rule sets set and lock their options,
// closing by the frame keeps the settings file byte for byte, values out of
// range show as their defaults, the open table takes card set, theme and
// sorting at once, and rules chosen during a game wait for the next one.

#include "skat/app/Bilder.h"
#include "skat/app/SkatText.h"
#include "skat/app/UserPrefs.h"
#include "skat/engine/Player.h"
#include "skat/engine/Rules.h"
#include "skat/engine/Skattisch.h"
#include "skat/engine/TableServices.h"
#include "skat/logic/ComputerPlayer.h"
#include "skat/net/HostSeating.h"
#include "skat/ui/DialogEinstellungen.h"
#include "skat/ui/FensterSkat.h"
#include "skat/ui/MainWindowShell.h"
#include "skat/ui/TableServerAccess.h"
#include "skat/windows/ControlFactories.h"
#include "skat/windows/ControlIdTable.h"
#include "tests/engine/test_table_support.h"
#include "tests/support/ChangeSettings.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/ui/form_test_suite.h"
#include "tests/ui/settings_naming_services.h"
#include "vordix/Bitmap.h"
#include "vordix/MessageSink.h"
#include "vordix/TextHelpers.h"
#include "vordix/WinFilePath.h"
#include "vordix/windows/ClientFenster.h"
#include "vordix/windows/ControlIds.h"
#include "vordix/windows/WinApplication.h"
#include "vordix/windows/WinDialog.h"
#include "vordix/windows/WinFenster.h"
#include "vordix/windows/WinImplementorFactory.h"
#include "vordix/windows/WinPreference.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using D = DIALOG_EINSTELLUNGEN;

namespace {

class StubServer : public TABLE_SERVER_ACCESS {
public:
    SKATTISCH* currentTable() override { return table; }
    void startNewSheet() override { }
    void startNewGameOfList() override { }
    SKATTISCH* table = nullptr;
};

class QuietShell : public MAIN_WINDOW_SHELL {
public:
    void runCommand(const VORDIX_MESSAGE&) override { }
    void shutdown() override { }
};

class SettingsDialog : public FormTestSuite {
protected:
    void SetUp() override
    {
        // SetUp saves each XDG variable before overwriting it. An unset variable is kept as
        // nullopt rather than as an empty string, so TearDown can unset it again instead of
        // leaving it set to nothing.
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            const char* value = std::getenv(name);
            savedEnv.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        // Both XDG directories now point into the temporary home. The settings file that
        // WIN_PREFERENCE reads and writes therefore starts empty for every test and is removed
        // with `home`. Each "restarted" USER_PREFS in the tests reads this same file back.
        setenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8().constData(), 1);
        setenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8().constData(), 1);
        vordix::setMessageSink(sink);
        installTableServices(services);
        // Destroying the singleton first makes instance() build a new USER_PREFS, which load()
        // fills from the empty file, so nothing an earlier test stored carries over.
        USER_PREFS::destroyInstance();
        USER_PREFS::instance().load();
        testsupport::changeSettings(USER_PREFS::instance(), [&](USER_PREFS::Settings& s) { s.playDelayMs = 0; });
        BILDER::instance().initialize();
        // The card-set cases and several tests click the third card-set button (index 2). With
        // fewer than three sets, SetUp fails here before any of them runs.
        ASSERT_GE(BILDER::instance().cardSetCount(), 3);
        table.standardSeating();
        // The server hands out whatever `table` points to. Tests swap in a client table or a
        // harness table by assigning this field, and set it back to the fixture's table before
        // they end.
        server->table = &table;
        installTableServer(server);
        // The dialog reads the table through the server's field each time it needs it. Reassigning
        // server->table later therefore changes the table the dialog acts on without building a
        // new dialog.
        dialog = makeDialog();
    }

    void TearDown() override
    {
        // A test may end with the dialog still open, for example when an assertion stopped it
        // midway. The dialog is then closed by the frame before it is destroyed. The null checks
        // cover a dialog whose form was never created.
        if (dialog && form() && form()->isVisible())
            cancel();
        // Teardown undoes SetUp in reverse order. The dialog goes first, because it reaches the
        // server and the preferences.
        dialog.reset();
        installTableServer(nullptr);
        // The card set and the current rules are global and are changed by the dialog, so both go
        // back to set 0 and to default rules for the next test.
        BILDER::instance().selectCardSet(0);
        USER_PREFS::destroyInstance();
        installTableServices(nullptr);
        setCurrentRules(RuleSettings{});
        vordix::setMessageSink(nullptr);
        // Restores each XDG variable to its saved value, or unsets it if it had none.
        for (const auto& [name, value] : savedEnv) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

    // The dialog as the application opens it: over the table the server
    // holds now.
    std::unique_ptr<DIALOG_EINSTELLUNGEN> makeDialog(std::function<void()> applied = {})
    {
        // The table link captures the server's shared pointer by value, so the lambda stays valid
        // for as long as the dialog does. The optional `applied` callback is passed as the second
        // link. ClosingAppliesCardSetThemeAndSortingToTheOpenTable passes the main window's
        // preferencesChanged there and expects the table repainted after closing.
        return std::make_unique<DIALOG_EINSTELLUNGEN>(
            SettingsLinks{[server = server] { return server->table; }, std::move(applied), {}, {}});
    }
    USER_PREFS& prefs() { return USER_PREFS::instance(); }
    // The dialog's implementor cast to WIN_DIALOG. It is null when the implementor is missing or
    // of another type, which TearDown relies on.
    WIN_DIALOG* form() const { return dynamic_cast<WIN_DIALOG*>(dialog->implementor().get()); }
    template <class T = QAbstractButton>
    T* control(int id) const
    {
        // Controls are found by Qt object name. The close button has the fixed name "F_opt_ok";
        // every other id uses the name that ControlIds gives it. The type defaults to
        // QAbstractButton for check and radio buttons; line edits and combo boxes pass their own
        // type.
        return form()->findChild<T*>(id == D::CLOSE ? QStringLiteral("F_opt_ok") : ControlIds::qNameOf(id));
    }
    bool checked(int id) const { return control(id)->isChecked(); }
    bool enabled(int id) const { return control<QWidget>(id)->isEnabled(); }
    void open()
    {
        dialog->open();
        // Waiting one millisecond lets the event loop process the show before visibility is
        // checked.
        QTest::qWait(1);
        ASSERT_TRUE(form()->isVisible());
    }
    // "Schließen": store and apply.
    void close()
    {
        // Clicking the close button is the path that stores and applies; afterwards the form must
        // be hidden.
        control(D::CLOSE)->click();
        EXPECT_FALSE(form()->isVisible());
    }
    // The window's frame: nothing is kept.
    void cancel()
    {
        // Closes the form the way the window frame does, without touching the close button. The
        // EveryChange test expects this path to keep and write everything as well.
        form()->close();
        EXPECT_FALSE(form()->isVisible());
    }

    QTemporaryDir home;
    std::vector<std::pair<std::string, std::optional<std::string>>> savedEnv;
    // The sink records every message text, so tests can count alerts after clearing it.
    std::shared_ptr<testsupport::RecordingMessageSink> sink = std::make_shared<testsupport::RecordingMessageSink>();
    std::shared_ptr<NamingServices> services = std::make_shared<NamingServices>();
    std::shared_ptr<StubServer> server = std::make_shared<StubServer>();
    // The fixture's own table holds no running game, so rules, style and memory chosen in the
    // dialog apply at once while it is the server's table.
    SKATTISCH_SERVER table;
    std::unique_ptr<DIALOG_EINSTELLUNGEN> dialog;
};

// One button of the dialog and the preference it stands for.
struct ButtonCase {
    // Used as the SCOPED_TRACE label, so a failure names its button.
    const char* name;
    int control;
    std::function<void(USER_PREFS&)> storeShown; // preferences the button shows checked
    std::function<void(USER_PREFS&)> storeOther; // preferences it shows unchecked
    std::function<bool(USER_PREFS&)> holds;      // what checking it and closing stores
    bool kept = true;                            // read back from the file at the next start
};

// Switches on the given options and sets the Kontra variant on a default RuleSettings.
// deriveRuleSet then fills in the rule set these options amount to, so the result compares equal
// to what the dialog stores for the same options. For example, grandOuvert36 and lostHandSingle
// together give what RULES_FORMER stores.
RuleSettings rulesWith(std::initializer_list<bool RuleSettings::*> flags, int kontraVariant = 1)
{
    RuleSettings rules;
    for (bool RuleSettings::*flag : flags)
        rules.*flag = true;
    rules.kontraVariant = kontraVariant;
    skat::prefs::deriveRuleSet(rules);
    return rules;
}

// A plain check box over one bool in Settings. It is shown checked with the flag true and
// unchecked with it false. `kept` is false only for cutting by hand, which is not expected back
// from the file.
ButtonCase flagCase(const char* name, int control, bool USER_PREFS::Settings::*flag, bool kept = true)
{
    return {
        name,
        control,
        [flag](USER_PREFS& p) { testsupport::changeSettings(p, [&](USER_PREFS::Settings& s) { s.*flag = true; }); },
        [flag](USER_PREFS& p) { testsupport::changeSettings(p, [&](USER_PREFS::Settings& s) { s.*flag = false; }); },
        [flag](USER_PREFS& p) { return p.settings().*flag; },
        kept};
}

// The shown state is default rules plus `base` plus `flag`; the other state is the same without
// `flag`. `base` holds the option the button depends on, such as Kontra and Re for "Kontra from
// 18". Without it the dependent button is disabled, and the test's enabled check would fail.
// deriveRuleSet runs after each store so that the rule set agrees with the options.
ButtonCase ruleCase(const char* name, int control, bool RuleSettings::*flag,
                    std::initializer_list<bool RuleSettings::*> base = {})
{
    std::vector<bool RuleSettings::*> with(base);
    with.push_back(flag);
    return {name, control,
            [with](USER_PREFS& p) {
                testsupport::changeSettings(p, [&](USER_PREFS::Settings& s) {
                    s.rules = RuleSettings{};
                    for (auto f : with)
                        s.rules.*f = true;
                });
                p.deriveRuleSet();
            },
            [base = std::vector<bool RuleSettings::*>(base)](USER_PREFS& p) {
                testsupport::changeSettings(p, [&](USER_PREFS::Settings& s) {
                    s.rules = RuleSettings{};
                    for (auto f : base)
                        s.rules.*f = true;
                });
                p.deriveRuleSet();
            },
            [flag](USER_PREFS& p) { return p.settings().rules.*flag; }};
}

// Covers one radio button of a group over one Settings member. `other` belongs to a sibling
// button, so the button starts unchecked and a click switches the group. Example: "speed 500"
// stores 0, SPEED_FAST shows unchecked, the click checks it, and after closing playDelayMs must
// equal 500.
template <class T>
ButtonCase valueCase(const char* name, int control, T USER_PREFS::Settings::*member, T value, T other)
{
    return {name, control,
            [=](USER_PREFS& p) { testsupport::changeSettings(p, [&](USER_PREFS::Settings& s) { s.*member = value; }); },
            [=](USER_PREFS& p) { testsupport::changeSettings(p, [&](USER_PREFS::Settings& s) { s.*member = other; }); },
            [=](USER_PREFS& p) { return p.settings().*member == value; }};
}

// Like valueCase for tableTheme, but each store is followed by applyThemeColours, so the colours
// follow the stored theme before the dialog opens.
ButtonCase themeCase(const char* name, int control, int theme, int other)
{
    return {name, control,
            [=](USER_PREFS& p) {
                testsupport::changeSettings(p, [&](USER_PREFS::Settings& s) { s.tableTheme = theme; });
                p.applyThemeColours();
            },
            [=](USER_PREFS& p) {
                testsupport::changeSettings(p, [&](USER_PREFS::Settings& s) { s.tableTheme = other; });
                p.applyThemeColours();
            },
            [=](USER_PREFS& p) { return p.settings().tableTheme == theme; }};
}

ButtonCase scoringCase(const char* name, int control, int scoring, int other)
{
    return valueCase(name, control, &USER_PREFS::Settings::scoring, scoring, other);
}

// The two Kontra timing buttons are usable only with Kontra and Re on. Both states therefore keep
// kontraRe set and differ only in the variant, and `holds` checks both.
ButtonCase kontraCase(const char* name, int control, int variant, int other)
{
    return {name, control,
            [=](USER_PREFS& p) {
                testsupport::changeSettings(
                    p, [&](USER_PREFS::Settings& s) { s.rules = rulesWith({&RuleSettings::kontraRe}, variant); });
            },
            [=](USER_PREFS& p) {
                testsupport::changeSettings(
                    p, [&](USER_PREFS::Settings& s) { s.rules = rulesWith({&RuleSettings::kontraRe}, other); });
            },
            [=](USER_PREFS& p) { return p.settings().rules.kontraRe && p.settings().rules.kontraVariant == variant; }};
}

// The card set is not a Settings member: both states select a set on BILDER directly. `holds`
// compares the name stored in the preferences with the name of entry `set` in the card-set list.
// Indices 0 to 2 exist because SetUp asserted at least three sets.
ButtonCase cardSetCase(const char* name, int control, int set, int other)
{
    return {name, control, [=](USER_PREFS&) { BILDER::instance().selectCardSet(set); },
            [=](USER_PREFS&) { BILDER::instance().selectCardSet(other); },
            [=](USER_PREFS& p) { return p.cardSetName() == BILDER::instance().cardSets().sets()[set].name; }};
}

// One case per checkable button. In each radio group, `other` names a value of a different button
// of the same group, for example the pub theme (3) for the mountains case.
std::vector<ButtonCase> buttonCases()
{
    using R = RuleSettings;
    return {
        flagCase("sound", D::SOUND, &USER_PREFS::Settings::sound),
        flagCase("comments", D::PLAYER_COMMENTS, &USER_PREFS::Settings::mouseOption),
        // Cutting by hand is for this run only: it starts off again.
        flagCase("cut by hand", D::MANUAL_CUT, &USER_PREFS::Settings::manualCut, false),
        flagCase("clear tricks by hand", D::MANUAL_CLEARING, &USER_PREFS::Settings::manualTrickClearing),
        flagCase("trumps to the jacks", D::TRUMPS_TO_JACKS, &USER_PREFS::Settings::trumpsToJacks),
        flagCase("free games on the sheet", D::FREE_GAMES_ON_SHEET, &USER_PREFS::Settings::enterFreeGames),
        themeCase("theme mountains", D::THEME_MOUNTAINS, 1, 3),
        themeCase("theme island", D::THEME_ISLAND, 2, 1),
        themeCase("theme pub", D::THEME_PUB, 3, 4),
        themeCase("theme empty", D::THEME_EMPTY, 4, 2),
        valueCase("speed 0", D::SPEED_FASTEST, &USER_PREFS::Settings::playDelayMs, 0, 1500),
        valueCase("speed 500", D::SPEED_FAST, &USER_PREFS::Settings::playDelayMs, 500, 0),
        valueCase("speed 1000", D::SPEED_MEDIUM, &USER_PREFS::Settings::playDelayMs, 1000, 500),
        valueCase("speed 1500", D::SPEED_SLOW, &USER_PREFS::Settings::playDelayMs, 1500, 1000),
        valueCase("defensive", D::STYLE_DEFENSIVE, &USER_PREFS::Settings::playStyle, 0, 2),
        valueCase("balanced", D::STYLE_BALANCED, &USER_PREFS::Settings::playStyle, 1, 0),
        valueCase("offensive", D::STYLE_OFFENSIVE, &USER_PREFS::Settings::playStyle, 2, 1),
        valueCase("memory good", D::MEMORY_GOOD, &USER_PREFS::Settings::memory, 0, 2),
        valueCase("memory medium", D::MEMORY_MEDIUM, &USER_PREFS::Settings::memory, 1, 0),
        valueCase("memory poor", D::MEMORY_POOR, &USER_PREFS::Settings::memory, 2, 1),
        valueCase("ranks up", D::RANKS_UP, &USER_PREFS::Settings::rankOrder, 1, -1),
        valueCase("ranks down", D::RANKS_DOWN, &USER_PREFS::Settings::rankOrder, -1, 1),
        valueCase("suits up", D::SUITS_UP, &USER_PREFS::Settings::suitOrder, 1, 0),
        valueCase("suits down", D::SUITS_DOWN, &USER_PREFS::Settings::suitOrder, -1, 1),
        valueCase("suits mixed", D::SUITS_MIXED, &USER_PREFS::Settings::suitOrder, 0, -1),
        scoringCase("classic", D::SCORING_CLASSIC, 0, 2),
        scoringCase("Seeger-Fabian", D::SCORING_SEEGER_FABIAN, 1, 0),
        scoringCase("Bierlachs", D::SCORING_BIERLACHS, 2, 1),
        cardSetCase("French cards", D::CARD_SET_FIRST, 0, 2),
        cardSetCase("tournament cards", D::CARD_SET_FIRST + 1, 1, 0),
        cardSetCase("German cards", D::CARD_SET_FIRST + 2, 2, 1),
        ruleCase("grand ouvert 36", D::GRAND_OUVERT_36, &R::grandOuvert36),
        ruleCase("lost hand single", D::LOST_HAND_SINGLE, &R::lostHandSingle),
        ruleCase("Schneider at 91", D::SCHNEIDER_AT_91, &R::schneiderAt91),
        ruleCase("Kontra and Re", D::KONTRA_RE, &R::kontraRe),
        ruleCase("Kontra from 18", D::KONTRA_FROM_18, &R::kontraOnlyFrom18, {&R::kontraRe}),
        ruleCase("Bock rounds", D::BOCK_ROUNDS, &R::bockRounds),
        ruleCase("Bock 60", D::BOCK_60, &R::bockOn60To60, {&R::bockRounds}),
        ruleCase("Bock Kontra lost", D::BOCK_KONTRA_LOST, &R::bockOnLostKontra, {&R::bockRounds}),
        ruleCase("Bock Kontra won", D::BOCK_KONTRA_WON, &R::bockOnWonKontra, {&R::bockRounds}),
        // The declarer is Schneider: the defenders took 90; and the other way round.
        ruleCase("Bock declarer Schneider", D::BOCK_DECLARER_SCHNEIDER, &R::bockOnDefenders90, {&R::bockRounds}),
        ruleCase("Bock defenders Schneider", D::BOCK_DEFENDERS_SCHNEIDER, &R::bockOnDeclarer90, {&R::bockRounds}),
        ruleCase("Ramsch", D::RAMSCH, &R::ramschAfterPass),
        kontraCase("Kontra before the first card", D::KONTRA_BEFORE_FIRST_CARD, 1, 2),
        kontraCase("Kontra before the second trick", D::KONTRA_BEFORE_SECOND_TRICK, 2, 1),
        {"international rules", D::RULES_INTERNATIONAL,
         [](USER_PREFS& p) {
             // International rules are the default-constructed RuleSettings. The other state
             // switches on three options, which do not amount to international rules, so the
             // button starts unchecked.
             testsupport::changeSettings(p, [](USER_PREFS::Settings& s) { s.rules = RuleSettings{}; });
         },
         [](USER_PREFS& p) {
             testsupport::changeSettings(p, [&](USER_PREFS::Settings& s) {
                 s.rules = rulesWith({&R::grandOuvert36, &R::lostHandSingle, &R::ramschAfterPass});
             });
         },
         [](USER_PREFS& p) { return p.settings().rules == RuleSettings{}; }},
        {"former rules", D::RULES_FORMER,
         [](USER_PREFS& p) {
             // Former rules are grand ouvert 36 with a lost hand as a single game and nothing
             // else. The other state, Kontra with Bock rounds, amounts to own rules.
             testsupport::changeSettings(p, [&](USER_PREFS::Settings& s) {
                 s.rules = rulesWith({&R::grandOuvert36, &R::lostHandSingle});
             });
         },
         [](USER_PREFS& p) {
             testsupport::changeSettings(p, [&](USER_PREFS::Settings& s) {
                 s.rules = rulesWith({&R::kontraRe, &R::bockRounds});
             });
         },
         [](USER_PREFS& p) {
             return p.settings().rules == rulesWith({&R::grandOuvert36, &R::lostHandSingle});
         }},
    };
}

// Each case runs two rounds. In the first, the shown state is stored and must open checked. In the
// second, the other state is stored and must open unchecked and enabled; a click then checks the
// button and closing stores the case's preference.
TEST_F(SettingsDialog, EveryButtonShowsItsPreferenceAndStoresItOnClose)
{
    for (const ButtonCase& c : buttonCases()) {
        SCOPED_TRACE(c.name);
        c.storeShown(prefs());
        open();
        EXPECT_TRUE(checked(c.control));
        cancel();

        // The other state is stored only after the frame close, so anything that close wrote is
        // overwritten before the second opening.
        c.storeOther(prefs());
        open();
        EXPECT_FALSE(checked(c.control));
        ASSERT_TRUE(enabled(c.control));
        control(c.control)->click();
        EXPECT_TRUE(checked(c.control));
        close();
        EXPECT_TRUE(c.holds(prefs()));
        if (c.kept) {
            // A new USER_PREFS over a new WIN_PREFERENCE reads the file again. This shows that
            // closing wrote the value to disk and did not only change the preferences in memory.
            USER_PREFS restarted(std::make_unique<WIN_PREFERENCE>());
            restarted.load();
            EXPECT_TRUE(c.holds(restarted)) << "not in the settings file";
        }
    }
}

// Ramsch alone amounts to neither international nor former rules, so the own-rules button shows
// checked.
TEST_F(SettingsDialog, OwnRulesShowWhenTheOptionsAmountToThem)
{
    testsupport::changeSettings(
        prefs(), [&](USER_PREFS::Settings& s) { s.rules = rulesWith({&RuleSettings::ramschAfterPass}); });
    open();
    EXPECT_TRUE(checked(D::RULES_OWN));
    // Choosing own rules does not change what the options amount to.
    cancel();
    testsupport::changeSettings(prefs(), [&](USER_PREFS::Settings& s) { s.rules = RuleSettings{}; });
    open();
    // With all options at their defaults, clicking own rules sets no option. The options still
    // amount to international rules, which the dialog keeps showing.
    control(D::RULES_OWN)->click();
    EXPECT_TRUE(checked(D::RULES_INTERNATIONAL));
}

TEST_F(SettingsDialog, NamesAreStoredAndAnEmptyNameKeepsTheStoredOne)
{
    prefs().setPlayerName(0, L"Torvo");
    prefs().setPlayerName(1, L"Kazzle");
    prefs().setPlayerName(2, L"Brummo");
    open();
    EXPECT_EQ(control<QLineEdit>(D::NAME_USER)->text(), "Torvo");
    EXPECT_EQ(control<QLineEdit>(D::NAME_LEFT)->text(), "Kazzle");
    EXPECT_EQ(control<QLineEdit>(D::NAME_RIGHT)->text(), "Brummo");
    control<QLineEdit>(D::NAME_USER)->setText(QString::fromUtf8("Jürgen"));
    control<QLineEdit>(D::NAME_LEFT)->clear();
    // The field's maximum length cuts the 60 characters set here down to the 50 stored.
    control<QLineEdit>(D::NAME_RIGHT)->setText(QString(60, QLatin1Char('x')));
    close();
    EXPECT_EQ(prefs().settings().playerNames[0], L"Jürgen");
    // The emptied field does not replace the stored name.
    EXPECT_EQ(prefs().settings().playerNames[1], L"Kazzle");
    EXPECT_EQ(prefs().settings().playerNames[2], std::wstring(50, L'x')) << "the field takes 50 characters";
    USER_PREFS restarted(std::make_unique<WIN_PREFERENCE>());
    restarted.load();
    EXPECT_EQ(restarted.settings().playerNames[0], L"Jürgen");
    // The score sheet names its columns after the players.
    const auto names = table.readState([](const TableState& state) { return state.sheet.playerNames(); });
    EXPECT_EQ(names[0], L"Jürgen");
    EXPECT_EQ(names[1], L"Kazzle");
    EXPECT_TRUE(names[3].empty());
}

// A name of 50 characters shows from its start in its field, at every
// opening: the fields showed the last letters ("…dt von und zu Großößen").
TEST_F(SettingsDialog, LongNamesShowFromTheirStart)
{
    const std::array<std::wstring, 3> names = {L"Änne-Maria Müller-Lüdenscheidt von und zu Großößen",
                                               L"Jürgen Weißmüller-Höß von Grünwald-Süßbach-Öllnitz",
                                               L"Wolfgang Überall-Käßbohrer-Schmidt aus Österreichs"};
    // Each name is expected at the fields' full length of 50 characters.
    for (int i = 0; i < 3; ++i)
        prefs().setPlayerName(i, names[static_cast<std::size_t>(i)]);
    // Two openings check that the field still starts at the first character after a close and a
    // reopening, not only the first time.
    for (int opening = 1; opening <= 2; ++opening) {
        open();
        for (int id : {D::NAME_USER, D::NAME_LEFT, D::NAME_RIGHT}) {
            SCOPED_TRACE(std::to_string(opening) + ". opening, field " + std::to_string(id));
            const auto* field = control<QLineEdit>(id);
            EXPECT_EQ(field->text().size(), 50);
            // Cursor position 0 means the field is scrolled to the start of the name.
            EXPECT_EQ(field->cursorPosition(), 0);
        }
        close();
    }
}

// An emptied name, or one of blanks only (an empty plate on the table): any
// spaces and invisible characters Unicode knows, is not passed over: the field
// shows the name kept and the user is told so, once. The fields take as long
// a name as a table shows whole.
// A network evening's sheet opened at the user's own table records who sat
// at that table: the settings closed over it leave its columns and its file
// alone, whatever names the user gives the own table's players.
TEST_F(SettingsDialog, ANetworkEveningsSheetKeepsItsPlayers)
{
    // A network sheet with four columns, the last one empty. It is marked unmodified, so any write
    // to the sheet made by closing would show in isModified().
    const std::array<std::wstring, SHEET_COLUMNS> evening = {L"Jörg", L"Torvo", L"Änne", L""};
    table.changeState([&](TableState& state) {
        state.sheet.makeNetworkSheet();
        state.sheet.setPlayerNames(evening);
        state.sheet.setModified(false);
    });
    // Closing with no change and closing after renaming the left player must both leave the
    // sheet's names and its unmodified mark alone.
    for (const bool renamed : {false, true}) {
        SCOPED_TRACE(renamed ? "a name changed" : "nothing changed");
        open();
        if (renamed)
            control<QLineEdit>(D::NAME_LEFT)->setText(QString::fromUtf8("Zoë"));
        close();
        const auto [names, modified] = table.readState(
            [](const TableState& state) { return std::pair(state.sheet.playerNames(), state.sheet.isModified()); });
        EXPECT_EQ(names, evening);
        EXPECT_FALSE(modified) << "the quit writes the file again";
    }
    // Only the preferences take the new name, which the second round set.
    EXPECT_EQ(prefs().settings().playerNames[1], L"Zoë") << "the own table's player is renamed";
}

TEST_F(SettingsDialog, AnEmptiedNameIsToldAndShownAgain)
{
    // Each case is emptied in a different way: an empty string, plain spaces, a tab with a
    // no-break space, and several kinds of Unicode spaces and invisible format characters.
    for (const QString& emptied :
         {QString(), QStringLiteral("   "), QStringLiteral(" \t \u00A0 "), QStringLiteral("\u2003\u2009\u200B"),
          QStringLiteral("\u2028\u202F\u205F"), QStringLiteral("\uFEFF\u2060\u3164\u00AD")}) {
        SCOPED_TRACE(emptied.toStdString());
        // The stored name is reset before each case, so each round starts from the same kept name.
        prefs().setPlayerName(1, L"Kazzle");
        open();
        control<QLineEdit>(D::NAME_LEFT)->setText(emptied);
        // The sink is cleared after the field is emptied, so only messages from applying are
        // counted.
        sink->clear();
        control(D::SOUND)->click(); // every change applies what the dialog shows
        EXPECT_EQ(control<QLineEdit>(D::NAME_LEFT)->text(), "Kazzle");
        // Exactly one alert, naming the kept name.
        ASSERT_EQ(sink->texts.size(), 1u);
        EXPECT_EQ(sink->texts[0], skat::formatText(TextKey::Alert_Name_Leer, {L"Kazzle"}));
        close();
        // Closing applies again but raises no second alert, because the field already shows the
        // kept name.
        EXPECT_EQ(sink->texts.size(), 1u);
        EXPECT_EQ(prefs().settings().playerNames[1], L"Kazzle");
    }
    // The fields' maximum length is MAX_NAME_LENGTH; the names test above expects it to be 50.
    for (int id : {D::NAME_USER, D::NAME_LEFT, D::NAME_RIGHT})
        EXPECT_EQ(control<QLineEdit>(id)->maxLength(), static_cast<int>(MAX_NAME_LENGTH));
}

// Whatever Qt classes as a space, a control or a format character counts as
// blank in a name, but the marks drawn over the digits after them (Unicode's
// prepended concatenation marks); a letter beside them does not.
TEST(BlankNames, EverySpaceAndFormatCharacterQtKnowsIsBlank)
{
    // The marks that the existing comment excepts from the blank check, given by code point.
    const auto drawnMark = [](char32_t c) {
        return (c >= 0x600 && c <= 0x605) || c == 0x6DD || c == 0x70F || c == 0x890 || c == 0x891 || c == 0x8E2
               || c == 0x110BD || c == 0x110CD;
    };
    // Code points 0xD800 to 0xDFFF are surrogates, not characters, and are skipped. Every other
    // code point that Qt counts as a space, a format character or a control character must be
    // blank alone and not blank with a letter after it.
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if ((c >= 0xD800 && c <= 0xDFFF) || drawnMark(c))
            continue;
        const QChar::Category category = QChar::category(c);
        if (QChar::isSpace(c) || category == QChar::Other_Format || category == QChar::Other_Control) {
            // The cast puts each code point into a single wchar_t.
            const std::wstring text(1, static_cast<wchar_t>(c));
            EXPECT_TRUE(vordix::isBlank(text)) << std::hex << static_cast<unsigned>(c);
            EXPECT_FALSE(vordix::isBlank(text + L"J")) << std::hex << static_cast<unsigned>(c);
        }
    }
    // One of the excepted marks alone is not blank, and neither are a Latin name or two CJK
    // characters.
    EXPECT_FALSE(vordix::isBlank(L"\u0600"));
    EXPECT_FALSE(vordix::isBlank(L"J\u00fcrgen"));
    EXPECT_FALSE(vordix::isBlank(L"\u65e5\u672c"));
}

TEST_F(SettingsDialog, TheLanguageIsStoredForTheNextStart)
{
    std::vector<std::wstring> stored;
    WIN_APPLICATION::destroyInstance();
    // An application whose first callback reports no stored language, so the run is German, and
    // whose second callback records each language stored.
    WIN_APPLICATION* application = WIN_APPLICATION::instance(
        {[] { return std::optional<std::wstring>(); }, [&](const std::wstring& text) { stored.push_back(text); }});
    ASSERT_FALSE(application->isEnglish());
    open();
    EXPECT_EQ(control<QComboBox>(D::LANGUAGE)->currentIndex(), 0);
    // Choosing index 1 stores "English" at once, before any closing.
    control<QComboBox>(D::LANGUAGE)->setCurrentIndex(1);
    EXPECT_EQ(stored, std::vector<std::wstring>{L"English"}) << "stored at once";
    cancel();
    // The frame close stores nothing more.
    EXPECT_EQ(stored, std::vector<std::wstring>{L"English"});
    EXPECT_EQ(skat::text(TextKey::Farben), L"Farben") << "this run keeps its texts";
    open();
    // Reopening shows the choice made, while this run's texts stay German.
    EXPECT_EQ(control<QComboBox>(D::LANGUAGE)->currentIndex(), 1);
    cancel();
    // The application singleton is dropped, so later tests build their own with their own
    // callbacks.
    WIN_APPLICATION::destroyInstance();
}

TEST_F(SettingsDialog, RuleSetsSetTheirOptionsAndLockWhatDependsOnThem)
{
    using R = RuleSettings;
    // Each case starts from stored rules, clicks buttons in order, and then checks which rule-set
    // button is checked, which main options are checked and which dependent buttons are enabled.
    struct Case {
        const char* name;
        RuleSettings start;
        std::vector<int> clicks;
        int ruleSet;              // the checked rule-set button afterwards
        std::vector<int> checked; // of the main options 341, 342, 348, 343, 349, 355
        bool kontraChoices;       // 344, 345, 346 usable
        bool bockTriggers;        // 350 to 354 usable
    };
    // Five options together, which amount to own rules.
    const RuleSettings pubAll =
        rulesWith({&R::grandOuvert36, &R::schneiderAt91, &R::kontraRe, &R::bockRounds, &R::ramschAfterPass});
    const Case cases[] = {
        {"international: nothing", R{}, {}, D::RULES_INTERNATIONAL, {}, false, false},
        {"former from international", R{}, {D::RULES_FORMER}, D::RULES_FORMER, {341, 342}, false, false},
        {"international from own", pubAll, {D::RULES_INTERNATIONAL}, D::RULES_INTERNATIONAL, {}, false, false},
        {"former from own", pubAll, {D::RULES_FORMER}, D::RULES_FORMER, {341, 342}, false, false},
        {"Kontra makes own rules", R{}, {D::KONTRA_RE}, D::RULES_OWN, {343}, true, false},
        {"Bock makes own rules", R{}, {D::BOCK_ROUNDS}, D::RULES_OWN, {349}, false, true},
        {"both former options", R{}, {341, 342}, D::RULES_FORMER, {341, 342}, false, false},
        {"one former option",
         rulesWith({&R::grandOuvert36, &R::lostHandSingle}),
         {342},
         D::RULES_OWN,
         {341},
         false,
         false},
        {"Ramsch off again", rulesWith({&R::ramschAfterPass}), {D::RAMSCH}, D::RULES_INTERNATIONAL, {}, false, false},
        {"own rules", pubAll, {}, D::RULES_OWN, {341, 348, 343, 349, 355}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rules are stored before opening, so the dialog shows them.
        testsupport::changeSettings(prefs(), [&](USER_PREFS::Settings& s) { s.rules = c.start; });
        open();
        for (int id : c.clicks)
            control(id)->click();
        EXPECT_TRUE(checked(c.ruleSet));
        // Each main option must be checked exactly when the case lists it.
        for (int id : {341, 342, 348, 343, 349, 355})
            EXPECT_EQ(checked(id), std::find(c.checked.begin(), c.checked.end(), id) != c.checked.end()) << id;
        for (int id : {344, 345, 346})
            EXPECT_EQ(enabled(id), c.kontraChoices) << id;
        for (int id = 350; id <= 354; ++id)
            EXPECT_EQ(enabled(id), c.bockTriggers) << id;
        close();
        // The stored rule set is the checked button's offset from RULES_INTERNATIONAL: 0 for
        // international rules, and RULES_FORMER minus RULES_INTERNATIONAL for former rules.
        EXPECT_EQ(prefs().settings().rules.ruleSet, c.ruleSet - D::RULES_INTERNATIONAL);
        EXPECT_EQ(currentRules(), prefs().settings().rules) << "no game runs: the rules hold at once";
    }
}

TEST_F(SettingsDialog, AJoinedTableKeepsTheHostsRules)
{
    // A client table stands in for a table joined over the network.
    SKATTISCH_CLIENT joined;
    server->table = &joined;
    testsupport::changeSettings(prefs(), [&](USER_PREFS::Settings& s) { s.rules = RuleSettings{}; });
    open();
    // Rule options, rule sets, scoring and free games are locked on a joined table.
    for (int id : {D::RULES_INTERNATIONAL, D::RAMSCH, D::KONTRA_RE, D::SCORING_BIERLACHS, D::FREE_GAMES_ON_SHEET})
        EXPECT_FALSE(enabled(id)) << id;
    // Sound stays usable, so closing still stores, and the stored rules must come out unchanged.
    control(D::SOUND)->click();
    close();
    EXPECT_EQ(prefs().settings().rules, RuleSettings{});
    // The fixture's table is put back before `joined` goes out of scope.
    server->table = &table;
}

// Every change applies at once: the card set, the theme, the style, the
// rules (no game runs) and, with any change, the names. There is no cancel:
// closing by the frame or by Escape keeps everything and writes it.
TEST_F(SettingsDialog, EveryChangeAppliesAtOnceAndClosingByTheFrameOrEscapeKeepsIt)
{
    // The first opening places the dialog and remembers where.
    open();
    // Closed by the frame right away, so each case below starts from a placed dialog.
    cancel();
    struct Case {
        const char* name;
        bool byEscape;
        const char* userName;
        int cardSet, themeButton, theme, styleButton, style;
    };
    // The two cases use different names, card sets, themes and styles, so the second case cannot
    // pass on values left by the first.
    const Case cases[] = {
        {"frame", false, "Someone", 2, D::THEME_MOUNTAINS, 1, D::STYLE_OFFENSIVE, 2},
        {"Escape", true, "Another", 1, D::THEME_EMPTY, 4, D::STYLE_DEFENSIVE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        control<QLineEdit>(D::NAME_USER)->setText(c.userName);
        control(D::CARD_SET_FIRST + c.cardSet)->click();
        // The card set switches as soon as the button is clicked, without any closing.
        EXPECT_EQ(BILDER::instance().currentSet(), c.cardSet) << "the card set at once";
        // A click elsewhere also applies the name typed in the field.
        EXPECT_EQ(prefs().settings().playerNames[0], QString(c.userName).toStdWString())
            << "the names with every change";
        control(c.themeButton)->click();
        EXPECT_EQ(prefs().settings().tableTheme, c.theme);
        control(c.styleButton)->click();
        EXPECT_EQ(prefs().settings().playStyle, c.style);
        // Ramsch is toggled, so the first case switches it on and the second switches it off
        // again.
        control(D::RAMSCH)->click();
        EXPECT_EQ(currentRules().ramschAfterPass, prefs().settings().rules.ramschAfterPass)
            << "no game runs: the rules at once";
        // The state after the toggle is recorded, since it depends on the round.
        const bool ramsch = prefs().settings().rules.ramschAfterPass;
        if (c.byEscape) {
            QTest::keyClick(form(), Qt::Key_Escape);
            EXPECT_FALSE(form()->isVisible());
        } else {
            cancel();
        }
        // The file is read back after the frame close or the Escape key; both must have written
        // it.
        USER_PREFS restarted(std::make_unique<WIN_PREFERENCE>());
        restarted.load();
        EXPECT_EQ(restarted.settings().playerNames[0], QString(c.userName).toStdWString());
        EXPECT_EQ(restarted.settings().tableTheme, c.theme);
        EXPECT_EQ(restarted.settings().playStyle, c.style);
        EXPECT_EQ(restarted.settings().rules.ramschAfterPass, ramsch);
        EXPECT_EQ(BILDER::instance().currentSet(), c.cardSet);
        // A new opening shows what is kept.
        open();
        EXPECT_TRUE(checked(c.styleButton));
        EXPECT_TRUE(checked(D::CARD_SET_FIRST + c.cardSet));
        cancel();
    }
}

// The computer players play with the style and memory chosen from the next
// game on, like the rules; while no game runs, at once.
TEST_F(SettingsDialog, StyleAndMemoryReachTheComputerPlayersFromTheNextGame)
{
    // The computer players' style and memory start equal to the stored preferences, so the clicks
    // below change both.
    setComputerPlayStyle(PLAY_STYLE_BALANCED);
    setComputerMemory(2);
    testsupport::changeSettings(prefs(), [&](USER_PREFS::Settings& s) {
        s.playStyle = PLAY_STYLE_BALANCED;
        s.memory = 2;
    });
    open();
    control(D::STYLE_OFFENSIVE)->click();
    control(D::MEMORY_GOOD)->click();
    // With no game on the fixture's table, the computer players take offensive style and memory 0
    // (good) at once.
    EXPECT_EQ(computerPlayStyle(), PLAY_STYLE_OFFENSIVE);
    EXPECT_EQ(computerMemory(), 0);
    close();

    table_test::TableHarness harness;
    // The harness's game waits for the human in SEAT_2 to bid, so a game is running while the
    // server hands out its table.
    ASSERT_TRUE(harness.holdHumanAt(REQUEST_BID, table_test::DEAL, SEAT_2));
    server->table = harness.table.get();
    open();
    control(D::STYLE_DEFENSIVE)->click();
    control(D::MEMORY_MEDIUM)->click();
    close();
    // During the running game the new choices are stored but not handed to the computer players.
    EXPECT_EQ(computerPlayStyle(), PLAY_STYLE_OFFENSIVE) << "the running game keeps its players";
    EXPECT_EQ(computerMemory(), 0);
    server->table = &table;
    harness.table->stopGameLoop();
    // After the loop stops, starting the next game's rules gives defensive style and memory 1
    // (medium).
    startGameRules();
    EXPECT_EQ(computerPlayStyle(), PLAY_STYLE_DEFENSIVE);
    EXPECT_EQ(computerMemory(), 1);
    // The computer players' style and memory are global, and TearDown does not reset them, so the
    // test restores them here.
    setComputerPlayStyle(PLAY_STYLE_BALANCED);
    setComputerMemory(2);
}

TEST_F(SettingsDialog, ValuesOutOfRangeShowTheirDefaultsAndAreWrittenAnew)
{
    {
        // The values are written straight into the file before USER_PREFS loads it, as an edit by
        // hand would be.
        WIN_PREFERENCE store;
        // Hand-edited: theme 26, speed 26, style 26, memory -1, scoring 26,
        // sorting 26/26/26, a Kontra variant of 9 and rule set 26.
        for (const auto& [id, text] : std::vector<std::pair<int, std::wstring>>{{PREF_TABLE_THEME, L"Z"},
                                                                                {PREF_SPEED, L"Z"},
                                                                                {PREF_PLAY_STYLE, L"Z"},
                                                                                {PREF_MEMORY, L"?"},
                                                                                {PREF_SCORING, L"Z"},
                                                                                {PREF_SORTING, L"ZZZ"},
                                                                                {PREF_RULES, L"@@@@I@@@@@@@@"},
                                                                                {PREF_RULE_SET, L"Z"}})
            ASSERT_TRUE(store.setValue(id, text));
    }
    // A fresh preferences object loads the edited file.
    USER_PREFS::destroyInstance();
    prefs().load();
    open();
    // Each row lists up to four buttons of one group, a 0 ending a shorter group. The fifth entry
    // is the button expected checked as the group's default: the pub theme, the fast speed, the
    // balanced style and so on.
    const int groups[][5] = {
        {D::THEME_MOUNTAINS, D::THEME_ISLAND, D::THEME_PUB, D::THEME_EMPTY, D::THEME_PUB},
        {D::SPEED_FASTEST, D::SPEED_FAST, D::SPEED_MEDIUM, D::SPEED_SLOW, D::SPEED_FAST},
        {D::STYLE_DEFENSIVE, D::STYLE_BALANCED, D::STYLE_OFFENSIVE, 0, D::STYLE_BALANCED},
        {D::MEMORY_GOOD, D::MEMORY_MEDIUM, D::MEMORY_POOR, 0, D::MEMORY_MEDIUM},
        {D::SCORING_CLASSIC, D::SCORING_SEEGER_FABIAN, D::SCORING_BIERLACHS, 0, D::SCORING_SEEGER_FABIAN},
        {D::RANKS_UP, D::RANKS_DOWN, 0, 0, D::RANKS_DOWN},
        {D::SUITS_UP, D::SUITS_DOWN, D::SUITS_MIXED, 0, D::SUITS_UP},
        {D::RULES_INTERNATIONAL, D::RULES_FORMER, D::RULES_OWN, 0, D::RULES_INTERNATIONAL},
        {D::KONTRA_BEFORE_FIRST_CARD, D::KONTRA_BEFORE_SECOND_TRICK, 0, 0, D::KONTRA_BEFORE_FIRST_CARD}};
    // Every group shows exactly its default.
    for (const auto& group : groups) {
        SCOPED_TRACE(group[4]);
        // Only the listed buttons are checked, and exactly the default one must be on.
        for (int i = 0; i < 4 && group[i] != 0; ++i)
            EXPECT_EQ(checked(group[i]), group[i] == group[4]) << group[i];
    }
    // Trumps to the jacks is expected checked as well.
    EXPECT_TRUE(checked(D::TRUMPS_TO_JACKS));
    // Closing writes the defaults shown over the edited values.
    close();
    WIN_PREFERENCE store;
    std::wstring value;
    const std::pair<int, std::wstring> rewritten[] = {
        {PREF_TABLE_THEME, L"C"}, {PREF_SPEED, L"A"},     {PREF_PLAY_STYLE, L"A"},        {PREF_MEMORY, L"A"},
        {PREF_SCORING, L"A"},     {PREF_SORTING, L"?AA"}, {PREF_RULES, L"@@@@A@@@@@@@@"}, {PREF_RULE_SET, L"@"}};
    // Each edited key must now hold the value written for its default.
    for (const auto& [id, text] : rewritten) {
        ASSERT_TRUE(store.getValue(id, value)) << id;
        EXPECT_EQ(value, text) << id;
    }
}

TEST_F(SettingsDialog, CardSetButtonsFollowTheListAndTheSortingSpeaksTheirWords)
{
    BILDER& images = BILDER::instance();
    open();
    // Four card-set buttons. Those past the number of sets in the list are hidden, and the others
    // carry the sets' titles.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(!control(D::CARD_SET_FIRST + i)->isHidden(), i < images.cardSetCount());
        if (i < images.cardSetCount()) {
            EXPECT_EQ(control(D::CARD_SET_FIRST + i)->text().toStdWString(), images.cardSetTitle(i));
        }
    }
    // With the first set, the sorting labels use the words of the French-faced cards.
    EXPECT_EQ(control(D::RANKS_UP)->text(), "7, ..., Ass, Buben");
    EXPECT_EQ(control(D::SUITS_DOWN)->text(), "Kreuz, Pik, Herz, Karo");
    // Choosing the third set changes the sorting labels to the German card words, and switches the
    // table's card set at once.
    control(D::CARD_SET_FIRST + 2)->click();
    EXPECT_EQ(control(D::RANKS_UP)->text(), "7, ..., Daus, Unter");
    EXPECT_EQ(control(D::RANKS_DOWN)->text(), "Unter, Daus, ..., 7");
    EXPECT_EQ(control(D::SUITS_UP)->text(), "Schellen, Rot, Grün, Eichel");
    EXPECT_EQ(control(D::TRUMPS_TO_JACKS)->text(), "Trumpffarbe bei den Unter");
    EXPECT_EQ(images.currentSet(), 2) << "the card set switches at once";
}

// The first opening after a start, in either language, shows each card
// set and the sorting as chosen and changes nothing: neither the table's
// cards nor the stored card set or sorting.
TEST_F(SettingsDialog, TheFirstOpeningKeepsTheCardSetAndTheSorting)
{
    BILDER& images = BILDER::instance();
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "German");
        WIN_APPLICATION::destroyInstance();
        // Each round builds a new application whose stored language is English or none, so both
        // languages get a first run.
        WIN_APPLICATION* application = WIN_APPLICATION::instance(
            {[english] { return english ? std::optional<std::wstring>(L"English") : std::nullopt; },
             [](const std::wstring&) {}});
        ASSERT_EQ(application->isEnglish(), english);
        // Up to four sets, limited to those in the list.
        for (int set = 0; set < std::min(images.cardSetCount(), 4); ++set) {
            SCOPED_TRACE(set);
            // The assertion also accepts a false return when the set is already the current one.
            ASSERT_TRUE(images.selectCardSet(set) || images.currentSet() == set);
            // Trumps to the jacks is stored on, so any opening that reset it would show.
            testsupport::changeSettings(prefs(), [&](USER_PREFS::Settings& s) { s.trumpsToJacks = true; });
            const std::wstring stored = prefs().cardSetName();
            // A new dialog per set makes each opening its first.
            dialog = makeDialog();
            open();
            EXPECT_TRUE(checked(D::CARD_SET_FIRST + set)) << "the dialog shows the set chosen";
            EXPECT_TRUE(checked(D::TRUMPS_TO_JACKS));
            EXPECT_EQ(images.currentSet(), set) << "the table keeps its cards";
            EXPECT_EQ(prefs().cardSetName(), stored);
            EXPECT_TRUE(prefs().settings().trumpsToJacks) << "the trump suit stays beside the jacks";
            close();
            EXPECT_EQ(images.currentSet(), set);
            EXPECT_TRUE(prefs().settings().trumpsToJacks);
        }
    }
    WIN_APPLICATION::destroyInstance();
}

TEST_F(SettingsDialog, ClosingAppliesCardSetThemeAndSortingToTheOpenTable)
{
    // A real main window, built with a shell that ignores its commands, sized and given time to
    // paint.
    QuietShell shell;
    FENSTER_SKAT window(shell);
    window.create();
    window.show();
    window.resize(1024, 768);
    QTest::qWait(20);
    // A grand deal in the bidding state, with the seats attached and the view updated, puts an own
    // hand of ten cards on the table.
    table.changeState(table_test::dealGrand);
    table.setCurrentIndex(STATE_REIZEN);
    window.views().attachSeats();
    window.windowController()->updateView();
    // The dialog calls the window's preferencesChanged when it applies.
    dialog = makeDialog([&] { window.preferencesChanged(); });
    auto* client = dynamic_cast<WIN_FENSTER*>(window.implementor().get())->clientWidget();
    // The background colour at one point and the paint count are taken before the change, to
    // compare with afterwards.
    const QColor pubWall = client->grab().toImage().pixelColor(512, 60);
    const int paints = window.backgroundPaints();

    // Ranks and suits are stored descending first, so clicking the ascending buttons changes both.
    testsupport::changeSettings(prefs(), [&](USER_PREFS::Settings& s) {
        s.rankOrder = -1;
        s.suitOrder = -1;
    });
    open();
    control(D::CARD_SET_FIRST + 2)->click();
    control(D::THEME_ISLAND)->click();
    control(D::RANKS_UP)->click();
    control(D::SUITS_UP)->click();
    close();

    EXPECT_EQ(BILDER::instance().currentSet(), 2);
    EXPECT_EQ(prefs().settings().tableTheme, USER_PREFS::THEME_ISLAND);
    // The own hand: the grand's jacks first, then the suits from diamonds up
    // to clubs, each from 7 upwards; the cards show the German faces.
    const EINBLATT_SORTIERBAR& hand = window.views().ownHand().shownHand();
    const int seat = window.views().ownHand().seat();
    ASSERT_EQ(hand.cardCount(), 10);
    EINBLATT_SORTIERBAR expected;
    // Each step adds the card of the lowest set bit and then clears that bit, so every card of the
    // seat's deal is added once. For example, 0b1010 gives the card of bit 1, then leaves 0b1000;
    // that gives the card of bit 3, then leaves 0.
    for (CardSet rest = table_test::DEAL[seat]; rest != 0; rest &= rest - 1)
        expected.addCard(cardIdOfBit(lowestBit(rest)));
    SortSettings wanted;
    wanted.direction = 1;
    wanted.suitOrder = 1;
    wanted.trumpsToJacks = prefs().settings().trumpsToJacks;
    // The expected hand is sorted as the dialog's choices ask, for the grand being played.
    expected.sort(GAME_GRAND, wanted);
    for (int place = 1; place <= 10; ++place)
        EXPECT_EQ(hand.cardIdAt(place), expected.cardIdAt(place)) << place;
    const auto& views = window.views().ownHandView().cardViews();
    ASSERT_EQ(views.size(), 10u);
    // The first card view draws the face that the current card set has for the first card.
    EXPECT_EQ(views.front()->bitmap(), &BILDER::instance().cardFace(hand.cardIdAt(1)));
    // The table is painted anew in the island's colours.
    const QColor islandSky = client->grab().toImage().pixelColor(512, 60);
    // The table was repainted, and the same point now shows another colour.
    EXPECT_GT(window.backgroundPaints(), paints);
    EXPECT_NE(islandSky, pubWall);
}

TEST_F(SettingsDialog, RamschSwitchedOnIsPlayedWhenAllPass)
{
    open();
    // Ramsch is switched on with no game running, so the current rules take it at once.
    control(D::RAMSCH)->click();
    close();
    ASSERT_TRUE(currentRules().ramschAfterPass);

    table_test::TableHarness harness;
    // A headless harness plays one game in which nobody bids.
    harness.table->setHeadless(true);
    harness.scriptDeal(table_test::DEAL, SEAT_2); // nobody bids
    harness.stopAfterGames = 1;
    table_test::setNextOfList(*harness.table);
    ASSERT_TRUE(harness.playToEnd());
    // The passed-in game is played as Ramsch through all ten tricks and written to the sheet as
    // one row.
    ASSERT_EQ(table_test::sheetRows(*harness.table), 1);
    const EIN_SPIEL& game = table_test::sheetRow(*harness.table, 0);
    EXPECT_EQ(game.record.SPIELART.SPIEL_TYP, GAME_RAMSCH);
    EXPECT_EQ(game.trickCount(), 10);
}

TEST_F(SettingsDialog, RulesChosenDuringAGameHoldFromTheNextOne)
{
    table_test::TableHarness harness;
    // The human in forehand is asked to bid: the game runs.
    ASSERT_TRUE(harness.holdHumanAt(REQUEST_BID, table_test::DEAL, SEAT_2));
    server->table = harness.table.get();
    open();
    control(D::RAMSCH)->click();
    close();
    EXPECT_TRUE(prefs().settings().rules.ramschAfterPass);
    // The stored preferences take Ramsch, but the running game's rules stay unchanged, and the
    // table is told to wait for the next game.
    EXPECT_FALSE(currentRules().ramschAfterPass) << "the running game keeps its rules";
    EXPECT_TRUE(rulesWaitForNextGame());
    server->table = &table;
    // Stopping the loop and starting the next game's rules brings Ramsch into force.
    harness.table->stopGameLoop();
    startGameRules();
    EXPECT_TRUE(currentRules().ramschAfterPass);
}

} // namespace

// Details of single forms that their controllers rely on: initial states,
// groups, fonts, stacking and item lists.

#include "FormTestHosts.h"
#include "tests/support/TextCutOff.h"

#include "skat/windows/ControlFactories.h"
#include "skat/windows/ControlIdTable.h"
#include "vordix/windows/ControlIds.h"
#include "vordix/windows/FormRegistry.h"
#include "vordix/windows/ProgramRun.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionToolButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

namespace {

// A dialog form set up on a test host, looked up by form id.
class DialogForm {
public:
    // The registry lookup returns a factory, which is called at once to create the binding.
    // `setup` then builds the form's controls on `host_`. This works because `host_` is declared
    // before `binding_`, so the host is fully constructed by this point.
    explicit DialogForm(int formId) : binding_(FormRegistry::findDialogForm(formId)()) { binding_->setup(&host_); }
    // Drops the binding inside the destructor body, so it is gone while `host_` and the widgets
    // built on it still exist.
    ~DialogForm() { binding_.reset(); }

    // Looks a control up by the object name that `ControlIds` gives its id. `findChild` searches
    // the host recursively and returns null when no child has that name or the child is not a `T`.
    // Several tests rely on that null to show that an id is unused or is not a button.
    template <class T = QWidget>
    T* control(int id) const
    {
        return host_.findChild<T*>(ControlIds::qNameOf(id));
    }
    // Assumes the id names an existing button; it is only called where the form is expected to
    // have one.
    bool checked(int id) const { return control<QAbstractButton>(id)->isChecked(); }
    TestDialogHost& host() { return host_; }

private:
    // Declared before `binding_`, so it exists when the constructor's initializer runs `setup` on
    // it.
    TestDialogHost host_;
    std::unique_ptr<DialogControlFactory> binding_;
};

class FormDetails : public ::testing::Test {
protected:
    // Runs once before the first `FormDetails` test. Every `DialogForm` lookup needs the id table
    // and form registry filled first. Plain `TEST` cases outside this fixture register for
    // themselves.
    static void SetUpTestSuite()
    {
        registerControlIds();
        registerForms();
    }
};

TEST_F(FormDetails, AnnouncePanelsStartWithClubsAndNoLevel)
{
    // `group` is the exclusive game-type group and `clubs` the button checked at start. `first` to
    // `last` is the id range its buttons must fall in, and `levels` are check boxes that must stay
    // outside the group.
    struct Panel {
        int formId, group, clubs, first, last;
        std::vector<int> levels;
    };
    // With `first` 62 and `last` 67 the range holds exactly the six ids the group must contain, so
    // size and range together pin the membership.
    for (const Panel& p : {Panel{61, 78, 62, 62, 67, {68, 72, 73}}, Panel{81, 102, 82, 82, 87, {88, 89, 90, 91, 92}}}) {
        DialogForm form(p.formId);
        auto* group = form.control<QButtonGroup>(p.group);
        ASSERT_NE(group, nullptr) << p.formId;
        EXPECT_TRUE(group->exclusive());
        EXPECT_EQ(group->buttons().size(), 6);
        // `checkedButton()` is dereferenced directly: a form that starts with nothing checked
        // would crash here rather than fail.
        EXPECT_EQ(ControlIds::idOf(group->checkedButton()->objectName()), p.clubs);
        for (QAbstractButton* b : group->buttons()) {
            const int id = ControlIds::idOf(b->objectName());
            EXPECT_TRUE(id >= p.first && id <= p.last) << b->objectName().toStdString();
        }
        for (int level : p.levels) {
            EXPECT_FALSE(form.checked(level)) << level;
            EXPECT_FALSE(group->buttons().contains(form.control<QAbstractButton>(level))) << level;
        }
        // Checking another game type unchecks clubs.
        form.control<QAbstractButton>(p.last)->click();
        // The group is exclusive, so clicking the button at `last` moves the single check away
        // from `clubs`.
        EXPECT_FALSE(form.checked(p.clubs));
    }
}

TEST_F(FormDetails, ProposalButtonLiesAboveTheSeatLabel)
{
    for (const auto& [formId, proposal, seat] : {std::tuple{61, 70, 80}, std::tuple{81, 94, 103}}) {
        DialogForm form(formId);
        // Qt paints later siblings over earlier ones, so a higher index in `children()` means the
        // control lies above.
        const QObjectList& order = form.host().children();
        EXPECT_GT(order.indexOf(form.control(proposal)), order.indexOf(form.control(seat))) << formId;
    }
    DialogForm settlement(121);
    const QObjectList& bubble = settlement.control(139)->children();
    // Being the last child of 139, control 140 is painted over every other child of that
    // container.
    EXPECT_EQ(bubble.last(), settlement.control(140));
}

TEST_F(FormDetails, FontsOfHeadingsAndPlaceholders)
{
    // `text` is the control's stored text. A button's mnemonic ampersand is part of it, as in
    // "&Weiter".
    struct FontCase {
        int formId, controlId, pointSize;
        bool bold;
        const char* text;
    };
    for (const FontCase& c :
         {FontCase{61, 79, 12, true, "<<dummy>>"}, FontCase{121, 138, 12, true, "&Weiter"},
          FontCase{121, 126, 12, false, "mit_"}, FontCase{116, 113, 12, true, "Das Spiel wurde eingepasst."},
          FontCase{105, 106, 10, true, "<<dummy>>"}, FontCase{16, 227, 10, true, "Farben"},
          FontCase{282, 283, 10, false, "Standard"}}) {
        DialogForm form(c.formId);
        QWidget* w = form.control(c.controlId);
        ASSERT_NE(w, nullptr) << c.controlId;
        EXPECT_EQ(w->font().pointSize(), c.pointSize) << c.controlId;
        EXPECT_EQ(w->font().bold(), c.bold) << c.controlId;
        // Every listed control is either a label or a button. Anything else would make the second
        // cast null.
        const QString text =
            qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text() : qobject_cast<QAbstractButton*>(w)->text();
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.controlId;
    }
}

TEST_F(FormDetails, SettingsDialogStartsOnThePlayerPage)
{
    DialogForm form(16);
    // The tab widget is found by its form object name, since it has no numeric id.
    auto* tabs = form.host().findChild<QTabWidget*>("TabControl");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(tabs->tabText(3), "Regeln");
    auto* language = form.control<QComboBox>(52);
    ASSERT_EQ(language->count(), 2);
    EXPECT_EQ(language->itemText(0), "Deutsch");
    EXPECT_EQ(language->itemText(1), "English");
    for (int name : {17, 18, 19})
        EXPECT_EQ(form.control<QLineEdit>(name)->maxLength(), 50);
    // Exactly one theme and one card set are checked; nothing else.
    for (int id = 17; id <= 60; ++id)
        if (auto* b = form.control<QAbstractButton>(id)) {
            // 36 and 38 are the first theme and card-set thumbnails in the tool table below.
            EXPECT_EQ(b->isChecked(), id == 36 || id == 38) << id;
        }
    for (int id : {220, 221, 222, 223, 224, 225, 341, 343, 344, 345, 355})
        EXPECT_FALSE(form.checked(id)) << id;
    // Group 53 holds the four card-set pictures, and group 361 holds the two Kontra restrictions
    // tested further down.
    EXPECT_EQ(form.control<QButtonGroup>(53)->buttons().size(), 4);
    EXPECT_EQ(form.control<QButtonGroup>(361)->buttons().size(), 2);
}

TEST_F(FormDetails, SettingsGroupsHoldTheirButtonsInOrderAndBelongToTheForm)
{
    struct Group {
        int id;
        std::vector<int> members;
    };
    // Member lists are in the order `buttons()` returns, which is the order buttons were added to
    // the group. That is why 57 lists 60 before 58 and 59.
    const Group groups[] = {
        {56, {49, 50, 51}},     {57, {60, 58, 59}},     {54, {36, 35, 34, 37}}, {55, {23, 24, 25, 26}},
        {53, {39, 38, 40, 41}}, {229, {222, 223, 225}}, {228, {220, 221}},      {359, {338, 339, 340}},
        {361, {344, 345}},      {360, {356, 357, 358}},
    };
    DialogForm form(16);
    for (const Group& g : groups) {
        SCOPED_TRACE(g.id);
        auto* group = form.control<QButtonGroup>(g.id);
        ASSERT_NE(group, nullptr);
        // Each group must be owned by the host itself, not by a page or frame inside it.
        EXPECT_EQ(group->parent(), &form.host());
        EXPECT_TRUE(group->exclusive());
        std::vector<int> members;
        for (QAbstractButton* b : group->buttons())
            members.push_back(ControlIds::idOf(b->objectName()));
        EXPECT_EQ(members, g.members);
    }
}

TEST_F(FormDetails, SettingsPagesAreTitledAndUnusedIdsFindNothing)
{
    DialogForm form(16);
    auto* tabs = form.host().findChild<QTabWidget*>("TabControl");
    ASSERT_NE(tabs, nullptr);
    const char* titles[] = {"Spieler", "Grafik und Ablauf", "Spielkarten", "Regeln"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tabs->tabText(i), QString::fromUtf8(titles[i])) << i;
    for (int id : {20, 21, 22, 28, 29, 32, 33})
        EXPECT_EQ(form.control(id), nullptr) << id;
}

TEST_F(FormDetails, SettingsToolButtonsShowTheirPicturesAtTheirOwnSize)
{
    struct Tool {
        int id;
        const char* text;
        // A null `picture` means the button is expected to have no icon at all.
        const char* picture; // none: no picture
    };
    const Tool tools[] = {{36, "Kneipe", ":/dialogues/Theme_Thumbnail_Kneipe.bmp"},
                          {35, "Insel", ":/dialogues/Theme_Thumbnail_Meer.bmp"},
                          {34, "Berge", ":/dialogues/Theme_Thumbnail_Berge.bmp"},
                          {37, "Leer", ":/dialogues/Theme_Thumbnail_Leer.bmp"},
                          {38, "Französisches Bild", ":/dialogues/Blatt_Thumbnail_Franzoesisch.bmp"},
                          {39, "Turnier-Bild", ":/dialogues/Blatt_Thumbnail_Turnier.bmp"},
                          {40, "Deutsches Bild", ":/dialogues/Blatt_Thumbnail_Deutsch.bmp"},
                          {41, "?", nullptr}};
    DialogForm form(16);
    for (const Tool& t : tools) {
        SCOPED_TRACE(t.id);
        auto* tool = form.control<QToolButton>(t.id);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->text(), QString::fromUtf8(t.text));
        // All pictured buttons share one 80 × 65 icon box, and the text sits under it.
        EXPECT_EQ(tool->iconSize(), QSize(80, 65));
        EXPECT_EQ(tool->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_TRUE(tool->isCheckable());
        // Ties the expected picture to the icon: only the button without a picture may have a null
        // icon.
        EXPECT_EQ(tool->icon().isNull(), t.picture == nullptr);
        if (!t.picture)
            continue;
        // 80 × 65 is the most a picture takes: a smaller one keeps its size.
        const QSize natural = QImage(QString::fromUtf8(t.picture)).size();
        ASSERT_TRUE(natural.isValid());
        EXPECT_LE(natural.width(), 80);
        EXPECT_LE(natural.height(), 65);
        // `actualSize` never scales above the requested size. A picture that already fits
        // therefore reports its own size, which is what this checks.
        EXPECT_EQ(tool->icon().actualSize(tool->iconSize()), natural);
    }
}

TEST_F(FormDetails, KontraRestrictionsExcludeEachOtherButNotKontraItself)
{
    DialogForm form(16);
    // 344 and 345 are the members of exclusive group 361 in the table above. 343 belongs to no
    // group.
    QAbstractButton* kontra = form.control<QAbstractButton>(343);
    QAbstractButton* firstCard = form.control<QAbstractButton>(344);
    QAbstractButton* secondTrick = form.control<QAbstractButton>(345);
    firstCard->click();
    EXPECT_TRUE(firstCard->isChecked());
    secondTrick->click();
    EXPECT_TRUE(secondTrick->isChecked());
    EXPECT_FALSE(firstCard->isChecked());
    // Clicking 344 again moves the check back. In an exclusive group, the button that was checked
    // cannot be unchecked by a click of its own.
    firstCard->click();
    EXPECT_FALSE(secondTrick->isChecked());
    // Kontra itself is untouched by the restriction clicks, because it is not in their group.
    EXPECT_FALSE(kontra->isChecked());
}

TEST_F(FormDetails, PickerToolsExcludeEachOtherAndStartUnchecked)
{
    DialogForm form(408);
    QAbstractButton* pan = form.control<QAbstractButton>(416);
    QAbstractButton* eraser = form.control<QAbstractButton>(417);
    auto* group = form.control<QButtonGroup>(415);
    ASSERT_NE(group, nullptr);
    // `buttons()` order must be pan first, then eraser.
    EXPECT_EQ(group->buttons(), (QList<QAbstractButton*>{pan, eraser}));
    EXPECT_FALSE(pan->isChecked());
    EXPECT_FALSE(eraser->isChecked());
    EXPECT_EQ(pan->iconSize(), QSize(48, 48));
    eraser->click();
    pan->click();
    EXPECT_TRUE(pan->isChecked());
    EXPECT_FALSE(eraser->isChecked());
    // Width may grow from 411 to 511 pixels, while height is fixed at 456.
    EXPECT_EQ(form.host().minimumSize(), QSize(411, 456));
    EXPECT_EQ(form.host().maximumSize(), QSize(511, 456));
    // The hint label is found by its form object name, since it has no id.
    auto* hint = form.host().findChild<QLabel*>("label");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->wordWrap());
    EXPECT_TRUE(hint->text().startsWith(QString::fromUtf8("Wähle ein Foto aus")));
    // 411 and 414 lie inside the form's id range but are unused.
    for (int id : {411, 414})
        EXPECT_EQ(form.control(id), nullptr) << id;
}

TEST_F(FormDetails, HighScoreRowsFollowTheirBaseIds)
{
    DialogForm form(230);
    // Three columns have ten rows each, at ids base + k. For example, k = 3 gives ids 235, 245 and
    // 255, all expected at y = 52 + 22 × 3 = 118.
    for (int k = 0; k < 10; ++k)
        for (int base : {232, 242, 252}) {
            QWidget* cell = form.control(base + k);
            ASSERT_NE(cell, nullptr) << base + k;
            EXPECT_EQ(cell->y(), 52 + 22 * k) << base + k;
        }
}

TEST_F(FormDetails, NetworkDialogsAndTables)
{
    DialogForm host(308);
    // One control starts hidden and the other visible. The controller is left to switch them.
    EXPECT_TRUE(host.control(311)->isHidden());
    EXPECT_FALSE(host.control(314)->isHidden());
    EXPECT_EQ(host.control<QComboBox>(317)->itemText(0), "Netzwerkspieler");

    DialogForm join(321);
    auto* servers = join.control<QTableWidget>(322);
    EXPECT_EQ(servers->columnCount(), 1);
    // The server list starts empty, with one sortable column and no row numbers.
    EXPECT_EQ(servers->rowCount(), 0);
    EXPECT_TRUE(servers->isSortingEnabled());
    EXPECT_TRUE(servers->verticalHeader()->isHidden());

    DialogForm exercises(365);
    auto* list = exercises.control<QTableWidget>(366);
    ASSERT_EQ(list->columnCount(), 3);
    EXPECT_EQ(list->horizontalHeaderItem(2)->text(), "Titel");
    EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Rows of the exercise list are 17 pixels high by default and cannot be edited in place.
    EXPECT_EQ(list->verticalHeader()->defaultSectionSize(), 17);
}

TEST_F(FormDetails, ActionsWithoutAnIdAreNotWired)
{
    TestWindowHost window;
    // The menu bar is created first so the stray action can sit in it before the menu form is
    // bound.
    auto* bar = new QMenuBar(&window);
    auto* stray = new QAction("fremd", bar);
    // This object name has no registered id, so `setup` finds no id for the action.
    stray->setObjectName("Spi_nicht_im_menue");
    std::unique_ptr<MenuControlFactory> binding(FormRegistry::findMenuForm(4)());
    binding->setup(bar, &window);
    stray->trigger();
    // Triggering the unwired action must leave the window's `actions` record empty.
    EXPECT_TRUE(window.actions.empty());
}

// uic 6 ignores a bare font weight such as 75: a form marks bold text only
// with <bold>, so no font in any form file carries a weight.
TEST(FormFiles, FontsMarkBoldWithoutAWeight)
{
    // `SKAT_SOURCE_DIR` comes from the build. `directory_iterator` reads only this folder, not
    // subfolders.
    const std::filesystem::path folder = std::filesystem::path(SKAT_SOURCE_DIR) / "skat" / "windows";
    int forms = 0;
    int boldFonts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".ui")
            continue;
        ++forms;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Any `<weight>` element in a form file fails the test, whatever its value.
        EXPECT_EQ(text.find("<weight>"), std::string::npos) << entry.path().filename();
        // Each search restarts one character past the last match, so every occurrence of the bold
        // tag is counted once.
        for (std::size_t at = text.find("<bold>true</bold>"); at != std::string::npos;
             at = text.find("<bold>true</bold>", at + 1))
            ++boldFonts;
    }
    // The exact count of form files. Adding or removing a `.ui` file means updating this number.
    EXPECT_EQ(forms, 34);
    // At least one bold font must exist, so an empty folder or wrong path cannot pass vacuously.
    EXPECT_GT(boldFonts, 0);
}

} // namespace

namespace {

TEST(MainWindowForm, TextViewIsReadOnlyButSelectable)
{
    // This test is outside the `FormDetails` fixture, so it registers ids and forms itself.
    registerControlIds();
    registerForms();
    TestWindowHost window;
    std::unique_ptr<WindowControlFactory> binding(FormRegistry::findWindowForm(3)());
    binding->setup(&window);
    auto* view = window.findChild<QTextEdit*>(ControlIds::qNameOf(9));
    ASSERT_NE(view, nullptr);
    // The text view must sit directly in the central widget, not inside a further container.
    EXPECT_EQ(view->parent(), window.centralWidget());
    EXPECT_TRUE(view->isReadOnly());
    // The flags must be exactly these two: selection by mouse and keyboard, with no editing or
    // link handling.
    EXPECT_EQ(view->textInteractionFlags(), Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    EXPECT_EQ(window.font().pointSize(), 8);
}

TEST_F(FormDetails, BugReportTextKeepsOnlyTheCharactersOfPastedFormattedText)
{
    DialogForm form(362);
    auto* edit = form.control<QTextEdit>(363);
    ASSERT_NE(edit, nullptr);
    // With rich text refused, a paste inserts only the plain text of the clipboard data.
    EXPECT_FALSE(edit->acceptRichText());
    EXPECT_EQ(edit->toPlainText(), QString()); // nothing visible at first
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    auto* data = new QMimeData;
    // HTML and plain text are offered together, as a formatted copy would carry them.
    data->setHtml(QStringLiteral("<b>fett</b> <i>kursiv</i> <span style=\"color:red\">rot</span>"));
    data->setText(QStringLiteral("fett kursiv rot"));
    QGuiApplication::clipboard()->setMimeData(data);
    edit->paste();
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("fett kursiv rot"));
    const QString html = edit->toHtml();
    // These are the styles the HTML paste would produce in `toHtml`: bold as weight 700, italic,
    // and red as #ff0000. None may appear.
    for (const char* format : {"font-weight:700", "font-style:italic", "color:#ff0000"})
        EXPECT_FALSE(html.contains(QLatin1String(format))) << format;
}

} // namespace

namespace {

// The forms of the aids as their controllers use them: the seat group of
// the free game, the help window's topic bar, the hints panel's boxes and
// the statistics' name column.
TEST_F(FormDetails, AidFormsOfferWhatTheirControllersAddress)
{
    {
        DialogForm free(176);
        // Seat group of the free-game form. It starts with nothing checked.
        auto* seats = free.control<QButtonGroup>(186);
        ASSERT_NE(seats, nullptr);
        EXPECT_TRUE(seats->exclusive());
        EXPECT_EQ(seats->checkedButton(), nullptr) << "the controller checks the remembered seat";
        std::vector<int> members;
        for (QAbstractButton* b : seats->buttons())
            members.push_back(ControlIds::idOf(b->objectName()));
        EXPECT_EQ(members, (std::vector<int>{181, 182, 183}));
        for (int box : {177, 178, 184, 185})
            EXPECT_FALSE(free.checked(box)) << box;
        // Two clicks in a row: the exclusive group must leave only the last one, 183, checked.
        free.control<QAbstractButton>(182)->click();
        free.control<QAbstractButton>(183)->click();
        EXPECT_EQ(ControlIds::idOf(seats->checkedButton()->objectName()), 183) << "one seat at a time";
    }
    {
        DialogForm help(215);
        auto* browser = help.control<QTextBrowser>(216);
        ASSERT_NE(browser, nullptr);
        // The browser shows nothing until a page is loaded.
        EXPECT_TRUE(browser->source().isEmpty()) << "empty until a page is loaded";
        // On screen: Programmhilfe, Einführung, Regeln; one of them down.
        const QWidget* program = help.control(219);
        const QWidget* intro = help.control(217);
        const QWidget* rules = help.control(218);
        // Left-to-right order on screen is 219, 217, 218. This differs from the id order.
        EXPECT_LT(program->x(), intro->x());
        EXPECT_LT(intro->x(), rules->x());
        EXPECT_TRUE(help.checked(219));
        help.control<QAbstractButton>(218)->click();
        EXPECT_TRUE(help.checked(218));
        EXPECT_FALSE(help.checked(219));
        // Clicking the already checked 218 must keep it down, so the topic bar never ends with no
        // topic chosen.
        help.control<QAbstractButton>(218)->click();
        EXPECT_TRUE(help.checked(218)) << "a second click leaves it down";
    }
    {
        DialogForm hints(427);
        // 428 is a plain push button that does not toggle.
        EXPECT_FALSE(hints.control<QAbstractButton>(428)->isCheckable());
        for (int box : {429, 430, 431, 432})
            EXPECT_FALSE(hints.checked(box)) << box;
        // `xPosition` is a dynamic property the form sets on the host. It must read -3.
        EXPECT_EQ(hints.host().property("xPosition").toInt(), -3);
    }
    {
        DialogForm shorten(423);
        // A smaller `y` means 424 lies higher on screen than 425.
        EXPECT_LT(shorten.control(424)->y(), shorten.control(425)->y()) << "Schenken/Legen above Alles zu mir";
    }
    {
        DialogForm statistics(230);
        for (int name : {262, 263, 264}) {
            EXPECT_FALSE(statistics.control(name)->font().bold()) << name;
            // The mask drops the vertical flags, so only the horizontal alignment is compared.
            EXPECT_EQ(statistics.control<QLabel>(name)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        }
        EXPECT_TRUE(statistics.control(278)->font().bold());
        EXPECT_EQ(statistics.host().findChild<QTabWidget*>("TabControl")->currentIndex(), 0);
    }
}

// The training forms: each group takes its radio buttons in the order of the
// form and lets one of them be checked; everything starts empty for the
// controller to fill.
TEST_F(FormDetails, TrainingFormsStartEmptyAndGroupTheirChoices)
{
    struct Group {
        int formId, groupId;
        std::vector<int> members;
    };
    // Form 141 appears three times with different groups. Each pass builds a fresh form, so clicks
    // from an earlier pass do not carry over. Member order follows the form, not the ids, as in
    // 163, 167, 166, ….
    for (const Group& g : {Group{158, 171, {163, 167, 166, 164, 168, 165}}, Group{141, 155, {142, 143, 144}},
                           Group{141, 156, {145, 146, 147}}, Group{141, 157, {148, 149}}}) {
        SCOPED_TRACE(g.groupId);
        DialogForm form(g.formId);
        auto* group = form.control<QButtonGroup>(g.groupId);
        ASSERT_NE(group, nullptr);
        EXPECT_TRUE(group->exclusive());
        EXPECT_EQ(group->checkedButton(), nullptr);
        std::vector<int> members;
        for (QAbstractButton* b : group->buttons())
            members.push_back(ControlIds::idOf(b->objectName()));
        EXPECT_EQ(members, g.members);
        for (int id : g.members) {
            // Clicking each member in turn must move the single check to it.
            form.control<QAbstractButton>(id)->click();
            ASSERT_NE(group->checkedButton(), nullptr);
            EXPECT_EQ(ControlIds::idOf(group->checkedButton()->objectName()), id);
        }
        // The other groups of the form are left alone.
        for (QButtonGroup* other : form.host().findChildren<QButtonGroup*>())
            if (other != group) {
                EXPECT_EQ(other->checkedButton(), nullptr) << other->objectName().toStdString();
            }
    }
    {
        DialogForm deal(158);
        EXPECT_EQ(deal.control<QComboBox>(169)->count(), 0);
        for (int field : {159, 160, 161, 162})
            EXPECT_TRUE(deal.control<QLineEdit>(field)->text().isEmpty()) << field;
        // Minimum and maximum are equal, so this form cannot be resized.
        EXPECT_EQ(deal.host().minimumSize(), QSize(491, 326));
        EXPECT_EQ(deal.host().maximumSize(), QSize(491, 326));
    }
    {
        DialogForm value(172);
        EXPECT_TRUE(value.control<QLineEdit>(174)->text().isEmpty());
        EXPECT_TRUE(value.control<QLineEdit>(175)->text().isEmpty());
        EXPECT_FALSE(value.checked(173));
    }
    {
        DialogForm logic(282);
        for (int box = 289; box <= 294; ++box)
            EXPECT_FALSE(logic.checked(box)) << box;
        // Ids 1, 2, 284 and 285 name no control on this form.
        for (int id : {1, 2, 284, 285})
            EXPECT_EQ(logic.control(id), nullptr) << id;
    }
    {
        DialogForm heuristics(391);
        // Clicks each of the ten boxes 392..401 in turn.
        for (int box = 392; box <= 401; ++box) {
            heuristics.control<QAbstractButton>(box)->click();
            EXPECT_TRUE(heuristics.checked(box)) << box;
        }
        // 392, clicked first, is still checked after the other nine. The boxes are not exclusive.
        EXPECT_TRUE(heuristics.checked(392)) << "the heuristics are independent";
        heuristics.control<QAbstractButton>(405)->click();
        heuristics.control<QAbstractButton>(406)->click();
        EXPECT_TRUE(heuristics.checked(406));
        // 405 and 406 exclude each other, and clicking 406 leaves 404 unchecked as well.
        EXPECT_FALSE(heuristics.checked(405)) << "the significance is one choice";
        EXPECT_FALSE(heuristics.checked(404));
    }
}

// The calculator offers the proposal beside its texts, and its headings and
// footnote show their whole text.
TEST_F(FormDetails, CalculatorShowsItsProposalAndWholeHeadings)
{
    DialogForm calculator(370);
    auto* proposal = calculator.control<QAbstractButton>(385);
    ASSERT_NE(proposal, nullptr);
    // The proposal button must sit directly on the page named "Tab_2".
    EXPECT_EQ(proposal->parentWidget()->objectName(), "Tab_2");
    EXPECT_FALSE(proposal->isCheckable());
    for (const char* name : {"label_42", "label_44", "label_47", "label_49", "label_50"}) {
        auto* heading = calculator.host().findChild<QLabel*>(name);
        ASSERT_NE(heading, nullptr) << name;
        // At its current width, each heading's wrapped text needs no more height than the label
        // has.
        EXPECT_LE(heading->heightForWidth(heading->width()), heading->height()) << name;
    }
    auto* footnote = calculator.host().findChild<QLabel*>("label");
    ASSERT_NE(footnote, nullptr);
    // With flags 0 there is no wrapping, and the 10000-pixel box is wide enough for one line. The
    // width is the footnote's full single-line width.
    const QRect text = footnote->fontMetrics().boundingRect(QRect(0, 0, 10000, 1000), 0, footnote->text());
    EXPECT_LE(text.width(), footnote->width());
    // The footnote's right edge, in its parent's coordinates, must not pass the host's width.
    EXPECT_LE(footnote->geometry().right(), calculator.host().width());
}

} // namespace

namespace {

// The about box writes white on the green cloth of its title picture: every
// text, the version included, keeps clear of the frame around the cloth and
// of the logo, in German and in English.
TEST_F(FormDetails, AboutBoxTextsStandOnTheClothOfItsPicture)
{
    const QImage picture(QStringLiteral(":/dialogues/Titellogo.png"));
    // The cloth check below reads pixels at label positions, so it depends on the picture having
    // exactly this size.
    ASSERT_EQ(picture.size(), QSize(681, 464));
    // A pixel counts as cloth when green clearly dominates. For example, (30, 120, 60) passes: 120
    // > 70 and 120 > 80. White (255, 255, 255) fails.
    auto onCloth = [&](QPoint at) {
        const QColor c = picture.pixelColor(at);
        return c.green() > c.red() + 40 && c.green() > c.blue() + 20;
    };
    for (const bool english : {false, true}) {
        QTranslator translator;
        // The translator is installed before the form is built, so the English pass lays out the
        // translated texts.
        if (english) {
            ASSERT_TRUE(translator.load(QStringLiteral(SKAT_BINARY_DIR "/skat/windows/Skat.en.qm")));
            QCoreApplication::installTranslator(&translator);
        }
        DialogForm about(105);
        // Fills the version label with a sample text so it is measured like the others.
        about.control<QLabel>(106)->setText(QStringLiteral("Version 9.0"));
        for (const QLabel* label : about.host().findChildren<QLabel*>()) {
            // Combines the label's alignment with word wrap, so the measured rect matches how the
            // label lays out its text.
            const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
            // Measures inside the label's contents, moves the rect into the parent's coordinates
            // and widens it by 3 pixels sideways and 2 vertically as a margin.
            const QRect text = label->fontMetrics()
                                   .boundingRect(label->contentsRect(), flags, label->text())
                                   .translated(label->pos())
                                   .adjusted(-3, -2, 3, 2);
            // Only the border of that rect is tested. Each side pixel that is not cloth adds one,
            // and any count above zero fails.
            int offCloth = 0;
            for (int x = text.left(); x <= text.right(); ++x)
                offCloth += !onCloth({x, text.top()}) + !onCloth({x, text.bottom()});
            for (int y = text.top(); y <= text.bottom(); ++y)
                offCloth += !onCloth({text.left(), y}) + !onCloth({text.right(), y});
            EXPECT_EQ(offCloth, 0) << label->objectName().toStdString() << (english ? " (English)" : "") << " at "
                                   << text.x() << "," << text.y() << " " << text.width() << "x" << text.height() << ": "
                                   << label->text().toStdString();
        }
        // Also runs after the German pass, where the translator was never installed. Removing an
        // uninstalled translator does nothing.
        QCoreApplication::removeTranslator(&translator);
    }
}

// Whether the control lies on a page of a tab control that is not shown.
bool onHiddenPage(const QWidget* control)
{
    // Walks up from the control to the top-level widget. Tab pages live in a stacked widget, so
    // any ancestor that is not its stack's current page hides the control.
    for (const QWidget* w = control; w->parentWidget(); w = w->parentWidget())
        if (auto* stack = qobject_cast<const QStackedWidget*>(w->parentWidget()); stack && stack->currentWidget() != w)
            return true;
    return false;
}

// Every text of every form is whole in German and in English, measured at
// the control's own font under the program's style sheet. Each page of a tab
// control is measured while it is the current one. (The windows and the menu
// hold no labels or buttons; their texts are actions.)
TEST_F(FormDetails, EveryFormShowsItsTextsWholeInBothLanguages)
{
    // The style sheet is applied first, so fonts and padding are those of the running program.
    vordix::windows::applyStyleSheet(false);
    ASSERT_FALSE(qApp->styleSheet().isEmpty());
    // At least 28 dialog forms must be registered, so an empty registry cannot pass silently.
    ASSERT_GE(FormRegistry::dialogForms().size(), 28u);
    for (const bool english : {false, true}) {
        QTranslator translator;
        if (english) {
            ASSERT_TRUE(translator.load(QStringLiteral(SKAT_BINARY_DIR "/skat/windows/Skat.en.qm")));
            QCoreApplication::installTranslator(&translator);
        }
        for (const auto& entry : FormRegistry::dialogForms()) {
            DialogForm form(entry.first);
            // Shown so that polish and layout run before sizes are measured.
            form.host().show();
            const QList<QTabWidget*> tabs = form.host().findChildren<QTabWidget*>();
            // A set, because controls outside the tabs are measured again for every page and would
            // otherwise be reported once per pass.
            std::set<std::string> faults;
            auto measure = [&] {
                // Lets pending layout and polish events run after showing or switching pages.
                QCoreApplication::processEvents();
                for (QWidget* control : form.host().findChildren<QWidget*>()) {
                    if (onHiddenPage(control))
                        continue;
                    // `cutOff` returns an empty string when the text is whole; otherwise it
                    // returns what the control needs.
                    const std::string fault = cutOff(control);
                    if (!fault.empty())
                        faults.insert(control->objectName().toStdString() + " \""
                                      + control->property("text").toString().toStdString() + "\" needs " + fault);
                }
            };
            measure();
            for (QTabWidget* tab : tabs)
                for (int page = 0; page < tab->count(); ++page) {
                    // Making each page current puts its controls outside `onHiddenPage` for this
                    // measurement.
                    tab->setCurrentIndex(page);
                    measure();
                }
            for (const std::string& fault : faults)
                ADD_FAILURE() << "form " << entry.first << (english ? " (English): " : " (German): ") << fault;
        }
        QCoreApplication::removeTranslator(&translator);
    }
    // Clears the style sheet so later tests run under the plain style.
    qApp->setStyleSheet(QString());
}

} // namespace

namespace {

double luminance(QRgb pixel)
{
    // Linearises one sRGB channel. For example, 255 gives c = 1, so `pow(1, 2.4)` = 1. Values up
    // to about 10 take the straight c / 12.92 branch.
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // Weights red, green and blue by their share of perceived brightness. White gives 1.0 and
    // black gives 0.0.
    return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) + 0.0722 * channel(qBlue(pixel));
}

// The contrast (1 to 21) between a button's label and its face as drawn:
// the darkest pixel inside the frame against the face's lightest row colour
// in the middle of the button, where the label lies.
double labelContrast(QAbstractButton* button)
{
    // Renders the button as it would be drawn on screen, including style-sheet colours.
    const QImage image = button->grab().toImage();
    // A 3-pixel inset skips the frame, which would otherwise count as the darkest pixel.
    const QRect inside = QRect(QPoint(0, 0), image.size()).adjusted(3, 3, -3, -3);
    // Starts at the top of the luminance range so any pixel can lower it. `face` starts at the
    // bottom so any pixel can raise it.
    double darkest = 1.0;
    double face = 0.0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            darkest = std::min(darkest, luminance(image.pixel(x, y)));
    // Reads only the leftmost inner column, which is the face beside the label, and keeps its
    // lightest colour.
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        face = std::max(face, luminance(image.pixel(inside.left(), y)));
    // Ratio of lighter to darker luminance, each plus 0.05. Face 1.0 against darkest 0.0 gives
    // 1.05 / 0.05 = 21, and equal values give 1.
    return (face + 0.05) / (darkest + 0.05);
}

} // namespace

// A button switched off still shows what it would do (the calculator's
// levels that the chosen game does not allow): its label stands out from its
// face, though less than an enabled one's.
TEST_F(FormDetails, SwitchedOffButtonsKeepTheirLabelsReadable)
{
    vordix::windows::applyStyleSheet(false);
    ASSERT_FALSE(qApp->styleSheet().isEmpty());
    for (const auto& entry : FormRegistry::dialogForms()) {
        DialogForm form(entry.first);
        form.host().show();
        // Each tab page is made current once so its controls are laid out before they are grabbed.
        for (QTabWidget* tab : form.host().findChildren<QTabWidget*>())
            for (int page = 0; page < tab->count(); ++page) {
                tab->setCurrentIndex(page);
                QCoreApplication::processEvents();
            }
        for (QAbstractButton* button : form.host().findChildren<QAbstractButton*>()) {
            // Only push and tool buttons with text and no icon are checked. Radio buttons, check
            // boxes and pictured buttons are skipped.
            if (button->text().isEmpty() || !button->icon().isNull()
                || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)))
                continue;
            // Disabling and then re-polishing makes the style sheet's disabled look apply before
            // the grab.
            button->setEnabled(false);
            button->ensurePolished();
            // Requires a ratio of at least 2.5 between the disabled label and its face.
            EXPECT_GE(labelContrast(button), 2.5)
                << "form " << entry.first << ": " << button->objectName().toStdString() << " \""
                << button->text().toStdString() << "\"";
        }
    }
    // Removes the style sheet again for the tests that follow.
    qApp->setStyleSheet(QString());
}

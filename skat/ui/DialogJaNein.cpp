/*
 * Shows the game's short questions and notices and reports how the user answered. Each dialog
 * fills its form in initDialog and ends it in onCommand, but only on its own buttons. ask and
 * confirm run the form through runsToYes and compare the result id it leaves. The unnamed helpers
 * reach the form's Qt widgets to format the text, make the form taller for long text or wider for
 * file paths, and move the buttons along. openListCompleteDialog points at the list-complete
 * dialog from its initDialog until a command, its closing or its destruction clears it.
 */
#include "skat/ui/DialogJaNein.h"

#include "skat/app/SkatText.h"
#include "skat/ui/TableDialogSupport.h"
#include "skat/ui/UserActions.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <algorithm>
#include <initializer_list>
#include <utility>

// Cleared by the destructor only while it still points at that dialog, so a newer dialog keeps its
// entry.
DIALOG_LISTE_KOMPLETT* openListCompleteDialog = nullptr;

namespace {

// Run as a user action when the list-complete dialog was left through its statistics button.
constexpr int COMMAND_HIGH_SCORES = 472; // Spi_bestenliste

// A question longer than the text area's lines grows the dialog downwards,
// its white band and the buttons with it, instead of being cut off.
void growToTheText(VORDIX_DIALOG& dialog, const char* textName, std::initializer_list<const char*> buttons)
{
    // Without a Qt form or a label of that name, nothing is changed.
    auto* form = dynamic_cast<QWidget*>(dialog.implementor().get());
    auto* text = form ? form->findChild<QLabel*>(QLatin1String(textName)) : nullptr;
    if (!text)
        return;
    // Polishing applies the label's style and font first, so heightForWidth measures the text as
    // it will be drawn.
    text->ensurePolished();
    // Example: a label 40 high whose text needs 64 at its width gives 24; the label, its band and
    // the form grow by 24 and the buttons move 24 down.
    const int missing = text->heightForWidth(text->width()) - text->height();
    if (missing <= 0)
        return;
    text->resize(text->width(), text->height() + missing);
    // The band is resized only when it is not the form itself, whose height is fixed separately
    // below.
    if (QWidget* band = text->parentWidget(); band && band != form)
        band->resize(band->width(), band->height() + missing);
    for (const char* name : buttons)
        if (auto* button = form->findChild<QWidget*>(QLatin1String(name)))
            button->move(button->x(), button->y() + missing);
    // A fixed height keeps the grown form from being shrunk back by its layout or the user.
    form->setFixedHeight(form->height() + missing);
}

// A question "head|body" shows its head in bold over its body, as the quit
// question does; a further '|' breaks the body's lines.
std::wstring shownQuestion(const std::wstring& question)
{
    // Example: "Stop?|Saved|Bye" becomes "<b>Stop?</b><br>Saved<br>Bye". The text is escaped
    // before the bars are replaced, so markup typed in the question shows literally. A question
    // without a bar is returned unchanged.
    const QString text = QString::fromStdWString(question);
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return question;
    const QString body = text.mid(bar + 1).toHtmlEscaped().replace(QLatin1Char('|'), QStringLiteral("<br>"));
    return QStringLiteral("<b>%1</b><br>%2").arg(text.left(bar).toHtmlEscaped(), body).toStdWString();
}

// A note whose lines name files: each path stands whole on a line of its
// own, and the dialog grows as wide as the longest needs while the screen
// has room, the buttons staying in the middle.
void showNoteWithPaths(VORDIX_DIALOG& dialog, QLabel& label, const std::wstring& note,
                       std::initializer_list<std::wstring> paths, std::initializer_list<const char*> buttons)
{
    QStringList lines;
    int widest = 0;
    const QFontMetrics metrics(label.font());
    for (const QString& line : QString::fromStdWString(note).split(QLatin1Char('|'))) {
        // A line counts as a path only when it equals one of the given paths exactly. The extra
        // average character width keeps the widest path from wrapping at the label's edge.
        const bool path = std::find(paths.begin(), paths.end(), line.toStdWString()) != paths.end();
        lines << (path ? QStringLiteral("<nobr>%1</nobr>").arg(line.toHtmlEscaped()) : line.toHtmlEscaped());
        if (path)
            widest = std::max(widest, metrics.horizontalAdvance(line) + metrics.averageCharWidth());
    }
    label.setTextFormat(Qt::RichText);
    label.setText(lines.join(QStringLiteral("<br>")));
    auto* form = dynamic_cast<QWidget*>(dialog.implementor().get());
    const QScreen* screen = form && form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    // The room is the screen's free width beyond the form. Without a screen it is 0, so nothing
    // widens.
    const int room = screen ? screen->availableGeometry().width() - form->width() : 0;
    // Example: the widest path needs 520, the label is 400 and the room is 80: everything widens
    // by 80.
    const int wider = std::min(widest - label.width(), room);
    if (!form || wider <= 0)
        return;
    label.resize(label.width() + wider, label.height());
    if (QWidget* band = label.parentWidget(); band && band != form)
        band->resize(band->width() + wider, band->height());
    for (const char* name : buttons)
        if (auto* button = form->findChild<QWidget*>(QLatin1String(name)))
            button->move(button->x() + wider / 2, button->y());
    form->setFixedWidth(form->width() + wider);
}

// Without an implementor the answer counts as "no". Otherwise the result id the form holds after
// show returns decides.
bool runsToYes(VORDIX_DIALOG& dialog, int yes)
{
    const auto& imp = dialog.implementor();
    if (!imp)
        return false;
    imp->show();
    return imp->resultId() == yes;
}

} // namespace

// ---------------------------------------------------------------- yes or no

DIALOG_JA_NEIN::DIALOG_JA_NEIN(VORDIX_FENSTER* parent) : VORDIX_DIALOG(parent, FORM_ID) { }

void DIALOG_JA_NEIN::initDialog()
{
    if (!implementor())
        return;
    // Only this dialog formats "head|body" and grows to its text; the sheet form below gets the
    // question as it is.
    implementor()->setControlText(TEXT, shownQuestion(question_));
    growToTheText(*this, "F_jn_text", {"F_jn_nein", "F_jn_ja"});
}

void DIALOG_JA_NEIN::onCommand(int controlId)
{
    if ((controlId == NO || controlId == YES) && implementor())
        implementor()->setDone(true);
}

bool DIALOG_JA_NEIN::ask(const std::wstring& question)
{
    // The question is stored first because initDialog reads it when the form is set up.
    question_ = question;
    return runsToYes(*this, YES);
}

SHEET_JA_NEIN::SHEET_JA_NEIN(VORDIX_DIALOG* parent) : VORDIX_DIALOG(parent, FORM_ID) { }

void SHEET_JA_NEIN::initDialog()
{
    if (implementor())
        implementor()->setControlText(TEXT, question_);
}

void SHEET_JA_NEIN::onCommand(int controlId)
{
    if ((controlId == NO || controlId == YES) && implementor())
        implementor()->setDone(true);
}

bool SHEET_JA_NEIN::ask(const std::wstring& question)
{
    question_ = question;
    return runsToYes(*this, YES);
}

// ---------------------------------------------------------------- stopping mid-game

DIALOG_ABBRUCH::DIALOG_ABBRUCH(VORDIX_FENSTER* parent, Note note, Unsaved unsaved)
    : VORDIX_DIALOG(parent, FORM_ID)
    , note_(note)
    , unsaved_(std::move(unsaved))
{
}

std::wstring DIALOG_ABBRUCH::noteText() const
{
    // The network notes take precedence over any unsaved files.
    if (note_ == NETWORK_PASSED_IN_KEPT)
        return skat::text(TextKey::Dialog_Abbruch_Hinweis_Netzwerkspiel_Eingepasst);
    if (note_ == NETWORK_GAME_LOST)
        return skat::text(TextKey::Dialog_Abbruch_Hinweis_Netzwerkspiel);
    // Example: a sheet that saved and a game that failed put the game's line first. In every other
    // case the sheet's line leads.
    const bool sheetLost = !unsaved_.sheet.empty(), gameLost = !unsaved_.runningGame.empty();
    if (!sheetLost && !gameLost)
        return skat::text(TextKey::Dialog_Abbruch_Hinweis);
    const std::wstring sheet =
        sheetLost ? skat::formatText(TextKey::Dialog_Abbruch_Hinweis_Liste_nicht_gespeichert, {unsaved_.sheet})
                  : skat::text(TextKey::Dialog_Abbruch_Hinweis_Liste_ist_gespeichert);
    const std::wstring game =
        gameLost ? skat::formatText(TextKey::Dialog_Abbruch_Hinweis_Spiel_nicht_gespeichert, {unsaved_.runningGame})
                 : skat::text(TextKey::Dialog_Abbruch_Hinweis_Spiel_wird_gespeichert);
    // What cannot be saved comes first.
    return sheetLost || !gameLost ? sheet + L"|" + game : game + L"|" + sheet;
}

void DIALOG_ABBRUCH::initDialog()
{
    // The form's two labels have no control ids; they are found by name.
    auto* form = dynamic_cast<QWidget*>(implementor().get());
    if (!form)
        return;
    // The note's label is needed for everything that follows; the question's label is optional.
    auto* question = form->findChild<QLabel*>(QStringLiteral("label"));
    if (question)
        question->setText(QString::fromStdWString(skat::text(TextKey::Dialog_Abbruch_Frage)));
    auto* note = form->findChild<QLabel*>(QStringLiteral("label_2"));
    if (!note)
        return;
    // With nothing unsaved the note is plain text: no path lines, no widening.
    if (unsaved_.sheet.empty() && unsaved_.runningGame.empty()) {
        note->setText(QString::fromStdWString(noteText()));
        return;
    }
    const auto buttons = {"F_abbr_abr", "F_abbr_ende"};
    // The note is widened first, because the height growToTheText finds depends on the label's new
    // width.
    showNoteWithPaths(*this, *note, noteText(), {unsaved_.sheet, unsaved_.runningGame}, buttons);
    // The box grown for the paths has room for the question on its line.
    if (question)
        question->resize(note->geometry().right() - question->x() + 1, question->height());
    growToTheText(*this, "label_2", buttons);
}

void DIALOG_ABBRUCH::onCommand(int controlId)
{
    if ((controlId == END || controlId == BACK) && implementor())
        implementor()->setDone(true);
}

// END, the stop button, is the "yes" of this question.
bool DIALOG_ABBRUCH::confirm() { return runsToYes(*this, END); }

// ---------------------------------------------------------------- list complete

DIALOG_LISTE_KOMPLETT::DIALOG_LISTE_KOMPLETT(VORDIX_FENSTER* parent, ListEnd end)
    : VORDIX_DIALOG(parent, FORM_ID)
    , end_(std::move(end))
{
}

DIALOG_LISTE_KOMPLETT::~DIALOG_LISTE_KOMPLETT()
{
    if (openListCompleteDialog == this)
        openListCompleteDialog = nullptr;
}

void DIALOG_LISTE_KOMPLETT::initDialog()
{
    // The dialog registers itself even when it has no implementor to fill.
    openListCompleteDialog = this;
    const auto& imp = implementor();
    if (!imp)
        return;
    // The name and points controls of the three seats have consecutive ids starting at FIRST_NAME
    // and FIRST_POINTS.
    for (int seat = 0; seat < 3; ++seat) {
        imp->setControlText(FIRST_NAME + seat, end_.names[seat]);
        imp->setControlText(FIRST_POINTS + seat, std::to_wstring(end_.results[seat]));
    }
}

void DIALOG_LISTE_KOMPLETT::onCommand(int controlId)
{
    // Any command unregisters the dialog, including those that do not end it.
    openListCompleteDialog = nullptr;
    if (controlId != OK && controlId != SHOW_STATISTICS)
        return;
    if (implementor())
        implementor()->setDone(true);
}

void DIALOG_LISTE_KOMPLETT::onClosed()
{
    openListCompleteDialog = nullptr;
    // However it is closed, the table waiting for the user goes on.
    answerOnClose(*this, REQUEST_CONFIRM_LIST_END, end_.answersSerial, true,
                  [] { return UserAction::of(UserAction::CONFIRM, CONFIRM_NEXT_GAME); });
    const auto& imp = implementor();
    // The high-score command is reported after the list-end answer, and only when the statistics
    // button closed the dialog.
    if (imp && imp->resultId() == SHOW_STATISTICS)
        reportUserAction(UserAction::of(UserAction::RUN_COMMAND, COMMAND_HIGH_SCORES));
}

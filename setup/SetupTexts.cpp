/*
 * Maps each text id to its German message, fills the message's "%s" places with plain strings, and
 * carries the result in the fatal error the bootstrapper throws. fromText ties these steps
 * together: it looks up the text, substitutes the arguments in order, and pairs the message with
 * the shared error caption. show() is the only member that reaches the user, through the program's
 * message sink, and it does nothing for an error built with show false.
 */
#include "setup/SetupTexts.h"

#include "vordix/MessageSink.h"
#include "vordix/Utf8.h"

namespace setup {

// Returns a new string on each call. Any id the switch does not name, such as the gaps 138 to 141
// in the enum, falls to the default and gives an empty string, so formatting an unknown id
// produces an empty message rather than a failure.
std::string setupText(int id)
{
    switch (id) {
    case TEXT_VERSION_UNKNOWN:
        return "%s ist installiert, die Version kann jedoch nicht bestimmt werden.\nBitte deinstallieren Sie die "
               "Anwendung und führen Sie dann dieses Installationsprogramm erneut aus.";
    case TEXT_NEWER_INSTALLED:
        return "Die aktuellere Version %s von %s ist bereits installiert.\nDie ältere Version %s kann daher nicht "
               "installiert werden.";
    case TEXT_INSTALLER_START:
        return "Fehler beim Starten der Installation.\nBitte reparieren Sie die Laufzeitumgebung des Microsoft "
               "Installers.";
    case TEXT_INTERNAL_ERROR: return "Interner Fehler bei der Installation.\nCode: %s";
    case TEXT_NO_MEMORY:
        return "Das System stellt keinen Speicher bereit. Die Installation kann daher nicht fortgesetzt werden.\n"
               "Beenden Sie bitte andere Programme und versuchen Sie es erneut.";
    case TEXT_CANNOT_CREATE_TEMP:
        return "Kann temporäre Datei nicht erstellen.\nDie Installation kann daher nicht fortgesetzt werden.";
    case TEXT_CANNOT_WRITE_TEMP:
        return "Kann temporäre Datei nicht schreiben.\nDie Installation kann daher nicht fortgesetzt werden.";
    case TEXT_TEMP_TRANSFER:
        return "Fehler beim Erzeugen einer temporären Datei.\nDie Installation kann daher nicht fortgesetzt werden.";
    case TEXT_CAPTION: return "Fehler bei der Installation";
    case TEXT_NO_MODULE_PATH: return "Kann den Pfad zur Installationsdatei nicht finden.";
    case TEXT_NO_INSTALLER:
        return "Windows Installer ist auf diesem System nicht verfügbar.\nBitte aktualisieren Sie Ihr Betriebssystem.";
    case TEXT_INSTALLER_FAILED: return "Fehler bei der Installation:\n\"%s\"\n\nDer Aufruf \"%s\" schlug fehl.";
    case TEXT_BAD_MAGIC:
        return "Das Installationspaket in dieser Datei fehlt oder ist beschädigt.\nBitte laden Sie das "
               "Installationsprogramm erneut herunter.";
    case TEXT_BAD_PACKAGE_NAME:
        return "Das Installationspaket in dieser Datei trägt einen ungültigen Namen.\nDie Installation wird "
               "abgebrochen.";
    case TEXT_TRUNCATED_PACKAGE:
        return "Das Installationspaket in dieser Datei ist unvollständig.\nBitte laden Sie das "
               "Installationsprogramm erneut herunter.";
    case TEXT_INSTALLER_PIECE_MISSING:
        return "Zur Installation fehlt auf diesem System %s.\nBitte installieren Sie es und führen Sie dann dieses "
               "Installationsprogramm erneut aus.";
    case TEXT_INSTALLED:
        return "%s ist installiert in %s.\nStarten Sie es über das Anwendungsmenü oder mit dem Befehl skat.";
    case TEXT_INSTALLED_WITHOUT_COMMAND:
        return "%s ist installiert in %s.\nStarten Sie es über das Anwendungsmenü oder mit %s.\nDer Befehl skat "
               "wurde nicht angelegt: %s ist eine andere Datei.";
    case TEXT_INSTALLED_COMMAND_FOLDER_IS_FILE:
        return "%s ist installiert in %s.\nStarten Sie es über das Anwendungsmenü oder mit %s.\nDer Befehl skat "
               "wurde nicht angelegt: %s ist eine Datei, wo ein Ordner sein muss.";
    // The last place takes a cause that already starts with ": ", in the form causeOf in
    // WriteFailure.cpp returns. An empty cause ends the sentence straight after "werden".
    case TEXT_INSTALLED_COMMAND_NOT_WRITTEN:
        return "%s ist installiert in %s.\nStarten Sie es über das Anwendungsmenü oder mit %s.\nDer Befehl %s "
               "konnte nicht angelegt werden%s.";
    case TEXT_INSTALL_FOLDER_MADE_AGAIN:
        return "Der Ordner %s fehlte und ist wieder angelegt. Entfernt wird das Spiel mit %s/deinstallieren.";
    case TEXT_USAGE:
        return "Aufruf: Setup [/q | --QUIET] [--LOG]\n"
               "Installiert Skat, repariert eine Installation derselben Version oder ersetzt eine ältere.\n"
               "/q, --QUIET  ohne Meldung und ohne Fenster; ein Fehler steht auf der Standardfehlerausgabe, der "
               "Rückgabewert ist dann 1.\n"
               "--LOG        schreibt SetupBootstrapper.log in den aktuellen Ordner.\n"
               "--OFFSET     gibt aus, an welcher Stelle das Installationspaket an diese Datei gehängt wird.";
    case TEXT_INSTALLED_CAPTION: return "Installation abgeschlossen";
    case TEXT_REMOVAL_CAPTION: return "Fehler bei der Deinstallation";
    case TEXT_REMOVED: return "%s ist deinstalliert.";
    case TEXT_REMOVED_FOLDER_KEPT:
        return "Der Ordner %s bleibt: Er enthält Dateien, die nicht von der Installation stammen oder seitdem "
               "geändert wurden.";
    case TEXT_REMOVED_CAPTION: return "Deinstallation abgeschlossen";
    case TEXT_REMOVED_FILE_KEPT: return "Die Datei %s bleibt: Sie wurde seit der Installation geändert.";
    case TEXT_REMOVED_FILE_AND_FOLDER_KEPT:
        return "Die Datei %s bleibt: Sie wurde seit der Installation geändert. Mit ihr bleibt der Ordner %s.";
    case TEXT_REMOVED_GAME_RUNNING:
        return "%s läuft noch (Prozess %s). Beenden Sie es: Ohne seine Dateien kann es Kartenbilder, Klänge und "
               "Hilfeseiten nicht mehr laden.";
    // As above, the second place is either ": " with a reason or empty, so the full stop always
    // follows directly.
    case TEXT_LOG_NOT_WRITTEN:
        return "Das Protokoll %s kann nicht angelegt werden%s.\nSetup installiert ohne Protokoll.";
    default: return {};
    }
}

// Builds the result piece by piece. Each "%s" found in the original text is replaced by the next
// argument, and the search resumes two characters after it in the text, so an argument that itself
// contains "%s" is never scanned again.
std::string fillPlaces(const std::string& text, const std::vector<std::string>& arguments)
{
    std::string result;
    std::size_t from = 0, next = 0;
    // The loop stops at whichever runs out first: surplus arguments are dropped and surplus places
    // stay as a literal "%s". Example: "A %s B %s" with {"x"} gives "A x B %s"; with {"x", "y",
    // "z"} it gives "A x B y".
    for (std::size_t at; next < arguments.size() && (at = text.find("%s", from)) != std::string::npos; ++next) {
        result.append(text, from, at - from);
        result += arguments[next];
        from = at + 2;
    }
    // Appends the tail after the last replaced place, or the whole text when nothing was replaced
    // because from is still 0.
    result.append(text, from, std::string::npos);
    return result;
}

ExceptionFatalError::ExceptionFatalError(std::string message, std::string caption, bool show)
    : message_(std::move(message))
    , caption_(std::move(caption))
    , show_(show)
{
}

// The caption is always the general installation-error text, whatever the id. An unknown id yields
// an empty message under that caption.
ExceptionFatalError ExceptionFatalError::fromText(int id, const std::vector<std::string>& arguments, bool show)
{
    return ExceptionFatalError(fillPlaces(setupText(id), arguments), setupText(TEXT_CAPTION), show);
}

void ExceptionFatalError::show() const
{
    // When show_ is false, nothing goes to the sink, but the text stays available through
    // message().
    if (!show_)
        return;
    vordix::messageSink().show(vordix::MessageKind::Error, vordix::fromUtf8(caption_), vordix::fromUtf8Bytes(message_),
                               vordix::MessageButtons::Ok);
}

} // namespace setup

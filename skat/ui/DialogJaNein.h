#pragma once
// The small questions of the game: yes or no over the main window or as a
// sheet over another dialog, the confirmation before stopping in the middle
// of a game, and the notice that the list is complete with the final
// results of the three players.

#include "vordix/Dialog.h"

#include <array>
#include <cstdint>
#include <string>

class DIALOG_JA_NEIN : public VORDIX_DIALOG {
public:
    static constexpr int FORM_ID = 112;
    static constexpr int TEXT = 113, NO = 114, YES = 115;

    explicit DIALOG_JA_NEIN(VORDIX_FENSTER* parent);

    void initDialog() override;
    void onCommand(int controlId) override;

    // Runs the dialog with the question; true only when "yes" closed it.
    bool ask(const std::wstring& question);

private:
    std::wstring question_;
};

class SHEET_JA_NEIN : public VORDIX_DIALOG {
public:
    static constexpr int FORM_ID = 304;
    static constexpr int TEXT = 305, NO = 306, YES = 307;

    explicit SHEET_JA_NEIN(VORDIX_DIALOG* parent);

    void initDialog() override;
    void onCommand(int controlId) override;
    bool ask(const std::wstring& question);

private:
    std::wstring question_;
};

// Asks before the program ends in the middle of a game.
class DIALOG_ABBRUCH : public VORDIX_DIALOG {
public:
    static constexpr int FORM_ID = 212;
    static constexpr int END = 213, BACK = 214;

    // What the note says becomes of the game.
    enum Note {
        GAME_KEPT,             // the sheet and the running game are saved, the game goes on at the next start
        NETWORK_GAME_LOST,     // a table that saves nothing: the network game ends, the game is lost
        NETWORK_PASSED_IN_KEPT // the same at the all-passed panel: the passed-in game is on the sheet already
    };
    // The files of the user's own game whose last save failed (full paths;
    // empty: saved): the note then tells what cannot be saved, and where,
    // instead of promising it.
    struct Unsaved {
        std::wstring sheet;
        std::wstring runningGame;
    };
    explicit DIALOG_ABBRUCH(VORDIX_FENSTER* parent, Note note = GAME_KEPT, Unsaved unsaved = {});
    // The question and the note on what becomes of the game (kept, or, at a
    // table that saves nothing, ended), in the program's language.
    void initDialog() override;
    // The note, its lines separated by '|'.
    std::wstring noteText() const;
    void onCommand(int controlId) override;
    // True when the user chose to stop.
    bool confirm();

private:
    Note note_;
    Unsaved unsaved_;
};

class DIALOG_LISTE_KOMPLETT : public VORDIX_DIALOG {
public:
    static constexpr int FORM_ID = 296;
    static constexpr int OK = 1, SHOW_STATISTICS = 303;
    static constexpr int FIRST_NAME = 297, FIRST_POINTS = 300;

    // What the dialog shows, read when the list ended (the next game may
    // already fill the sheet), and the request of the user's list-end
    // confirmation it answers on closing.
    struct ListEnd {
        std::array<std::wstring, 3> names;
        std::array<int, 3> results{};
        std::uint32_t answersSerial = 0;
    };

    DIALOG_LISTE_KOMPLETT(VORDIX_FENSTER* parent, ListEnd end);
    ~DIALOG_LISTE_KOMPLETT() override;

    void initDialog() override;
    void onCommand(int controlId) override;
    void onClosed() override;

private:
    ListEnd end_;
};

// The list-complete dialog that is shown now (null: none).
extern DIALOG_LISTE_KOMPLETT* openListCompleteDialog;

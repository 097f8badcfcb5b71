#pragma once
// The two panels on which the user announces a game as declarer: after
// taking the skat and putting two cards away, or as a hand game before the
// skat is seen. Each keeps its level boxes consistent, shows the value of
// the chosen game against the bid reached and refuses a game below the bid
// while another game of the panel reaches it.

#include "skat/engine/TableTypes.h"
#include "skat/ui/DialogReizwerte.h"
#include "skat/ui/UserActions.h"

#include <cstdint>
#include <string>

// The level boxes of the panel after the skat.
struct SimpleBoxes {
    int typeButton = 0; // 62..67, 0 when none is checked
    bool nullOuvert = false, schneider = false, schwarz = false;
};
// After a click on control c: Schwarz brings Schneider, Schneider's loss takes Schwarz.
void applySimpleLevelRules(int control, SimpleBoxes& boxes);
SPIELART simpleGame(const SimpleBoxes& boxes);

// The level boxes of the hand-game panel.
struct HandBoxes {
    int typeButton = 0; // 82..87, 0 when none is checked
    bool schneider = false, schneiderAnnounced = false, schwarz = false, schwarzAnnounced = false, ouvert = false;
    bool levelsEnabled = true; // the four Schneider and Schwarz boxes
};
void applyHandLevelRules(int control, HandBoxes& boxes);
SPIELART handGame(const HandBoxes& boxes);

// What the value check decides for a chosen game, given the highest value
// any game of the panel reaches with this hand. When no game reaches the bid
// (the bidding went beyond every game), any game may be announced: it is
// played and lost as overbid, so that the table never stands still.
struct BidCheck {
    int value = 0;
    bool belowBid = false;
    bool noGameReaches = false;
    bool okEnabled = false;
};
BidCheck checkAgainstBid(const SPIELART& game, int matadors, int bid, int highestValue);

// The game as the table takes it: the level reached is counted at the end
// of the game, so the announcement carries none.
SPIELART announcedForm(const SPIELART& game);

// What the two panels share, driven by what differs between them: their
// control ids, the request they answer, the level boxes (kept consistent by
// each panel) and how each shows the value check beside the value.
class AnnouncementPanel : public DIALOG_REIZWERTE_BASE {
public:
    // The controls both forms have, by their ids on each form; back is the
    // way back (put the skat away again, or take it up after all).
    struct Controls {
        int ok, group, firstSuit, valueText, proposal, help, warning, back, bidText, seatText;
    };
    // The request the panel answers and the user action that answers it.
    struct Answer {
        PlayerRequest request;
        UserAction::Kind action;
    };

    ~AnnouncementPanel() override;

    void initDialog() override;
    void onCommand(int controlId) override;
    void onClosed() override;
    void recompute() override;

    // The game the controls describe (no game: type 0).
    virtual SPIELART selectedGame() const = 0;
    // The highest game the panel offers of the type of that game button.
    virtual SPIELART highestGameOf(int typeButton) const = 0;
    // The highest value any game of the panel reaches with the hand.
    int highestValue() const;
    const SPIELART& chosenGame() const { return game_; }
    // The bid the game has to reach (the table's, read when shown).
    int bid() const { return bid_; }
    // The table asks the user the request this panel answers: serial is the
    // awaited player's (opened without one: 0).
    void ask(std::uint32_t serial) { answersSerial_ = serial; }
    std::uint32_t answersSerial() const { return answersSerial_; }

protected:
    AnnouncementPanel(VORDIX_FENSTER* parent, int formId, const Controls& controls, const Answer& answer);
    // The checked game button (clubs to null), 0 when none is checked.
    int checkedTypeButton(VORDIX_DIALOG_imp& imp) const;

private:
    BidCheck checkOf(const SPIELART& game) const;
    // The level boxes as a new announcement finds them.
    virtual void resetBoxes(VORDIX_DIALOG_imp& imp) = 0;
    // After a click on the control: the level boxes kept consistent.
    virtual void updateBoxes(int controlId) = 0;
    // What the value check decided, beside the value and the OK button.
    virtual void showCheck(VORDIX_DIALOG_imp& imp, const SPIELART& game, const BidCheck& check) = 0;

    Controls controls_;
    Answer answer_;
    int bid_ = 0;
    std::uint32_t answersSerial_ = 0;
};

class DIALOG_SPIEL_EINFACH : public AnnouncementPanel {
public:
    static constexpr int FORM_ID = 61;
    enum Control {
        OK = 1,
        CLUBS = 62,
        SPADES = 63,
        HEARTS = 64,
        DIAMONDS = 65,
        GRAND = 66,
        NULL_GAME = 67,
        NULL_OUVERT = 68,
        VALUE_TEXT = 69,
        PROPOSAL = 70,
        SCHNEIDER = 72,
        SCHWARZ = 73,
        HELP = 74,
        WARNING = 75,
        PUT_AWAY_AGAIN = 77,
        GROUP = 78,
        BID_TEXT = 79,
        SEAT_TEXT = 80
    };

    explicit DIALOG_SPIEL_EINFACH(VORDIX_FENSTER* parent);

    SPIELART selectedGame() const override;
    SPIELART highestGameOf(int typeButton) const override;
    SimpleBoxes readBoxes() const;

private:
    void resetBoxes(VORDIX_DIALOG_imp& imp) override;
    void updateBoxes(int controlId) override;
    void showCheck(VORDIX_DIALOG_imp& imp, const SPIELART& game, const BidCheck& check) override;
    void writeBoxes(const SimpleBoxes& boxes);
    // The warning the form shows for a game below the bid, put back after
    // the overbid note; the note as it was last put in its place.
    std::wstring formWarning_;
    std::wstring noteShown_;
};

class DIALOG_SPIEL_HAND : public AnnouncementPanel {
public:
    static constexpr int FORM_ID = 81;
    enum Control {
        OK = 1,
        CLUBS = 82,
        SPADES = 83,
        HEARTS = 84,
        DIAMONDS = 85,
        GRAND = 86,
        NULL_GAME = 87,
        SCHNEIDER = 88,
        SCHNEIDER_ANNOUNCED = 89,
        SCHWARZ = 90,
        SCHWARZ_ANNOUNCED = 91,
        OUVERT = 92,
        VALUE_TEXT = 93,
        PROPOSAL = 94,
        HELP = 99,
        WARNING = 100,
        TAKE_SKAT = 101,
        GROUP = 102,
        SEAT_TEXT = 103,
        BID_TEXT = 104
    };

    explicit DIALOG_SPIEL_HAND(VORDIX_FENSTER* parent);

    SPIELART selectedGame() const override;
    SPIELART highestGameOf(int typeButton) const override;
    HandBoxes readBoxes() const;

private:
    void resetBoxes(VORDIX_DIALOG_imp& imp) override;
    void updateBoxes(int controlId) override;
    void showCheck(VORDIX_DIALOG_imp& imp, const SPIELART& game, const BidCheck& check) override;
    void writeBoxes(const HandBoxes& boxes);
};

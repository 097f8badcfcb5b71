#pragma once
// The settlement panel after a game and the notice after a passed-in game.
// Both lie embedded over the table and answer the human player's
// confirmation: the next game, or the same deal again. The settlement lays
// the game record out in rows; the arithmetic was done by the game.

#include "skat/engine/Rules.h"
#include "skat/engine/Spielstruct.h"
#include "skat/engine/TableTypes.h"
#include "vordix/Dialog.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

// What the settlement rows are built from.
struct SettlementFacts {
    SPIELSTRUCT record;
    RuleSettings rules;
    // The declarer is this program's user (a human or network-client seat).
    bool declarerIsUser = false;
    std::wstring declarerName;
    // Ramsch: per seat its name, the cards and card points it took.
    std::array<std::wstring, 3> names;
    std::array<int, 3> cardsTaken{};
    std::array<int, 3> pointsTaken{};
    int skatPoints = 0;
    // The declarer party's card points (its tricks and the skat).
    int declarerPoints = 0;
    // The matadors of the declarer's dealt ten cards for a suit game's trump.
    int dealtMatadors = 0;
    bool hasDeclarer = false;
    // A free game that stays off the score sheet.
    bool freeGameNotEntered = false;
    // A repeated game, which stays off it too.
    bool repeatNotEntered = false;
    // At a guest's table: the host's rules settled the game, which the
    // guest does not know (its own may differ).
    bool hostsRules = false;
    // Draws 0..9 for the varied verdicts.
    std::function<int()> draw = [] { return 0; };
};

struct SettlementTexts {
    std::map<int, std::wstring> labels; // by control id
    bool matadorHelpShown = false;
};

SettlementTexts buildSettlementTexts(const SettlementFacts& facts);

class FENSTER_STICHE;

// What the settlement and the all-passed notice share, driven by their
// control ids and the request they answer: the game history opened from the
// panel, the way on (the next game, or the same deal again), the answer on
// closing.
class GameEndPanel : public VORDIX_DIALOG {
public:
    // The buttons both forms have, by their ids on each form.
    struct Controls {
        int repeat, history, next;
    };

    ~GameEndPanel() override;

    void initDialog() override;
    void onCommand(int controlId) override;
    void onClosed() override;

    // The table asks the user the request this panel answers: serial is the
    // awaited player's (opened without one: 0).
    void ask(std::uint32_t serial) { answersSerial_ = serial; }
    std::uint32_t answersSerial() const { return answersSerial_; }

    // The answer a closing control gives: repeat gives the same deal again,
    // everything else the next game.
    int answerFor(int closingControl) const;
    // The panel's own game history, once it was opened.
    FENSTER_STICHE* historyWindow() const { return history_.get(); }

protected:
    GameEndPanel(VORDIX_FENSTER* parent, int formId, const Controls& controls, PlayerRequest request);

private:
    Controls controls_;
    PlayerRequest request_;
    std::uint32_t answersSerial_ = 0;
    std::unique_ptr<FENSTER_STICHE> history_;
};

class DIALOG_ABRECHNUNG : public GameEndPanel {
public:
    static constexpr int FORM_ID = 121;
    enum Control {
        WHO = 122,
        GAME = 123,
        GAME_VALUE = 124,
        WITH = 125,
        WITH_VALUE = 126,
        HAND = 127,
        HAND_VALUE = 128,
        EXTRA = 129,
        EXTRA_VALUE = 130,
        RESULT = 131,
        VERDICT = 132,
        HISTORY = 133,
        KONTRA = 134,
        KONTRA_VALUE = 135,
        REPEAT = 136,
        LOST_HAND_NOTE = 137,
        NEXT = 138,
        MATADOR_BUBBLE = 139,
        MATADOR_HELP = 140
    };

    explicit DIALOG_ABRECHNUNG(VORDIX_FENSTER* parent);

    void initDialog() override;
    void onCommand(int controlId) override;

    // The game to settle.
    void setRecord(const SPIELSTRUCT& record) { record_ = record; }

private:
    SPIELSTRUCT record_;
};

class DIALOG_EINGEPASST : public GameEndPanel {
public:
    static constexpr int FORM_ID = 116;
    enum Control { REPEAT = 117, HISTORY = 118, RAMSCH_NOTE = 119, NEXT = 120 };

    explicit DIALOG_EINGEPASST(VORDIX_FENSTER* parent);

    void initDialog() override;
};

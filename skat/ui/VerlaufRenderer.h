#pragma once
// Draws the course of one game: the bids of the three seats, the skat as
// dealt and as laid away, the announced game and every trick as small cards
// with the running card points of both parties. It keeps its own copy of
// the game; a stored game's list entry is watched so its going away clears
// the picture.

#include "skat/engine/Observable.h"
#include "skat/engine/Skat.h"
#include "skat/engine/Spielstruct.h"
#include "skat/engine/Stapel.h"
#include "vordix/View.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class EIN_SPIEL;
class VORDIX_TEXT;
class LISTE;
class SKATTISCH;

class VERLAUF_RENDERER : public OBSERVER {
public:
    explicit VERLAUF_RENDERER(VORDIX_VIEW_INTERFACE* owner = nullptr);
    ~VERLAUF_RENDERER() override;
    VERLAUF_RENDERER(const VERLAUF_RENDERER&) = delete;
    VERLAUF_RENDERER& operator=(const VERLAUF_RENDERER&) = delete;

    void draw(VORDIX_ZEICHENBEREICH& area);
    void update(OBSERVABLE* source) override;
    void loadFromTable(SKATTISCH& table);
    void showListEntry(const EIN_SPIEL* entry, int flags, int index);
    void copyGame(const STAPEL& stapel, const SPIELSTRUCT& record);
    // The shown stored game comes from this list: a network game's sheet
    // names the players who sat at its table (call after showListEntry).
    void nameSeatsFrom(const LISTE& list);

    // The texts of the picture, top to bottom (tests read them).
    std::vector<std::wstring> bidLines() const;
    // The seat's bid line into the text as it is drawn: smaller, then its
    // name cut short with an ellipsis where it would reach the skat; the
    // bid value stays whole.
    void fitBidLine(VORDIX_TEXT& text, int seat) const;
    // "plays Clubs Hand, Kontra by ...".
    std::wstring gameLine() const;
    // Above the seat's column of cards: its name, for the declarer followed
    // by the game line.
    std::wstring headLine(int seat) const;
    // Before the first trick, the one line under the bidding: who plays
    // what ("Torvo spielt Grand"), or that no game is announced yet.
    std::wstring announcementLine() const;
    // Running totals after each trick: declarer party, defenders; and the
    // trick (1-based) that gets each party's highlight (0 for none).
    struct Running {
        std::vector<int> declarer, defenders;
        int declarerMark = 0, defendersMark = 0;
    };
    Running runningPoints() const;
    // The picture's full height (the view is sized to it).
    static constexpr int HEIGHT = 655;

    // The game shown: its tricks, its skat as dealt and its record.
    const STAPEL& pile() const { return stapel_; }
    const SKAT& skatAsDealt() const { return skat_; }
    const SPIELSTRUCT& record() const { return record_; }
    // The table's game is shown (loadFromTable), and it is the game running now.
    bool showsTableGame() const { return showsTableGame_; }
    bool showsCurrentGame() const { return currentGame_; }
    // The shown stored game and its row (null: none).
    const EIN_SPIEL* entry() const { return entry_; }
    int entryIndex() const { return entryIndex_; }

private:
    VORDIX_VIEW_INTERFACE* owner_ = nullptr; // not owned
    STAPEL stapel_;
    SKAT skat_; // as dealt
    SPIELSTRUCT record_;
    bool showsTableGame_ = false;
    bool currentGame_ = false;
    const EIN_SPIEL* entry_ = nullptr; // not owned; observed
    std::int32_t entryIndex_ = 0;
    std::int32_t scrollOffset_ = 0;
    std::int32_t cardWidth_ = 32;
    std::int32_t cardHeight_ = 48;
    // The names of the seats at the table the game was played at, by seat;
    // empty: the names the user gave the players (this program's own table).
    std::array<std::wstring, 3> tableNames_;

    void leaveEntry();
    std::wstring seatName(int seat) const;
};

class VERLAUF_VORDIX_VIEW : public VORDIX_VIEW {
public:
    VERLAUF_VORDIX_VIEW() : renderer_(this) { }
    void draw(VORDIX_ZEICHENBEREICH& area) override { renderer_.draw(area); }
    VERLAUF_RENDERER& renderer() { return renderer_; }
    const VERLAUF_RENDERER& renderer() const { return renderer_; }

private:
    VERLAUF_RENDERER renderer_;
};

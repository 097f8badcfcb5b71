#pragma once
// The status text beside the table: an exercise's commentary, or with the
// analysis shown the advice for the user's hand, and the tutor's figure
// behind it while it is shown. GUI thread only.

#include "vordix/Rectangle.h"

#include <string>
#include <vector>

class PLAYER_EINBLATT_CONTROLLER;
class TableSnapshot;
class TABLE_VIEW_HOST;
class VORDIX_ZEICHENBEREICH;

class StatusText {
public:
    // The advice is for the seat of the own hand given here.
    StatusText(const TABLE_VIEW_HOST& host, const PLAYER_EINBLATT_CONTROLLER& ownHand);

    // The words for the table shown.
    std::wstring composeStatusText(const TableSnapshot& table, bool analysisShown) const;
    // The status text as the window shows it beside the table.
    const std::wstring& statusText() const { return statusText_; }
    void setStatusText(std::wstring text) { statusText_ = std::move(text); }
    // The tutor's figure beside the status text while that is shown: right
    // of leftLimit, standing whole on the box; where he would reach into
    // pile (what shows of the left trick pile) he stands right of it
    // instead, or stays away where that would take him past rightLimit;
    // where he would reach up into one of above (the words said at the
    // seats) or into a panel open over the table he is smaller, down to
    // SMALLEST_TUTOR of his size.
    void paintTutor(VORDIX_ZEICHENBEREICH& area, const RECTANGLE& box, int leftLimit, int rightLimit,
                    const RECTANGLE& pile, const std::vector<RECTANGLE>& above);

private:
    // Between him and the pile he steps away from.
    static constexpr int TUTOR_GAP = 2;
    static constexpr double SMALLEST_TUTOR = 0.6;
    const TABLE_VIEW_HOST& host_;
    const PLAYER_EINBLATT_CONTROLLER& ownHand_;
    std::wstring statusText_;
};

#pragma once
// The status text beside the table: an exercise's commentary, or with the
// analysis shown the advice for the user's hand, and the tutor's figure
// behind it while it is shown. GUI thread only.

#include "vordix/Rectangle.h"

#include <string>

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
    // The tutor's figure behind the status text while that is shown: right
    // of leftLimit, its head above the box (which covers at most a quarter
    // of it); it stays away where it would reach into keepClear (the left
    // trick pile with its name).
    void paintTutor(VORDIX_ZEICHENBEREICH& area, const RECTANGLE& box, int leftLimit, const RECTANGLE& keepClear);

private:
    const TABLE_VIEW_HOST& host_;
    const PLAYER_EINBLATT_CONTROLLER& ownHand_;
    std::wstring statusText_;
};

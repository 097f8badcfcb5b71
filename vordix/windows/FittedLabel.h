#pragma once
// A label whose form marks it "fitsText" (a name of any length in a narrow
// column, a line of addresses) shows a text given at run time whole: its font
// gets smaller, down to a least size, where the text would not fit its
// rectangle at the form's font. One marked "fitsTextKeepsLastWord" too (a
// name before "spielte:") has what still does not fit at the least size cut
// short with an ellipsis before its last word, which stays whole; any other
// one-line text too long even then ends in an ellipsis inside the label
// (never cut at both ends, into its neighbours), its tooltip showing it whole.

class QLabel;

namespace vordix::windows {

// The smallest point size a fitted label takes.
constexpr int FITTED_LABEL_MIN_POINTS = 7;

// Whether the label's text fits it at its current font.
bool labelTextFits(const QLabel& label);
// Back to the form's font, then smaller until the text fits (or the least
// size is reached, where a one-line text is shortened). Labels not marked
// are left alone.
void fitLabelText(QLabel& label);

} // namespace vordix::windows

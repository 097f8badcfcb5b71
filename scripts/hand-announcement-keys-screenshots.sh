#!/usr/bin/env bash
# The hand-game announcement panel driven by keys under Xvfb at 1024x768, in
# German and English: dealt from seed 11 the user holds every bid, plays
# from the hand, chooses clubs with Right and presses Down, as players do
# before Return, then Return. Down announces nothing the panel does not
# show: the table's line must then name the plain hand game in clubs. The
# panel after Down and the table after Return are pictured
# (docs/screenshots/hand-announcement-keys-{down,return}-<language>-1024x768.png).
#   scripts/hand-announcement-keys-screenshots.sh [output folder, default docs/screenshots]
# SKAT_DISPLAY sets the Xvfb display number of the German run (the English
# run takes the next; default free ones).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs/screenshots}
if [ -z "${SKAT_IN_XVFB:-}" ]; then
  [ -x "${SKAT_BUILD_DIR:-$root/build}/skat/windows/Skat" ] || bash "$root/scripts/build.sh"
  mkdir -p "$out"
  out=$(cd "$out" && pwd)
  n=0
  for language in de en; do
    display=(-a)
    [ -n "${SKAT_DISPLAY:-}" ] && display=(-n "$((SKAT_DISPLAY + n))")
    n=$((n + 1))
    SKAT_LANGUAGE=$([ "$language" = en ] && echo English || true) SKAT_IN_XVFB=$language \
      xvfb-run "${display[@]}" -s "-screen 0 1024x768x24" bash "$0" "$out"
  done
  echo "hand announcement by keys: Down announced nothing, in de and en; saved $out/hand-announcement-keys-*.png"
  exit 0
fi
source "$root/scripts/skat-session.sh"
SKAT_SEED=11
[ -n "$SKAT_LANGUAGE" ] || unset SKAT_LANGUAGE
skat_session_prepare
trap 'skat_session_end; rm -rf "$SESSION_DIR"' EXIT
fail() { skat_fail "hand announcement by keys ($SKAT_IN_XVFB): $1" "Skat=$SESSION_DIR/skat.out"; }
# What the table drew: its buttons and plates, a blank written as "_".
drawn() { grep -Eqs "$1" "$SKAT_LAYOUT_DUMP"; }
skat_session_start
skat_key ctrl+n
# The user holds every bid (Up and Return) until the others pass and the
# table offers to play from the hand; a press more there does nothing.
hold_bid() { skat_key "$1" Return; }
skat_key_step=hold_bid SKAT_KEY_TAKEN_SECONDS=1 skat_press_until Up drawn "^button (Hand_spielen|Play_hand) " ||
  fail "the table offered no hand game: $(grep "^button" "$SKAT_LAYOUT_DUMP")"
skat_key Right Return
skat_wait drawn "^dialog open " || fail "no announcement panel"
# Clubs, then Down as out of habit.
skat_key Right Down
sleep 1
skat_session_shot "$out/hand-announcement-keys-down-$SKAT_IN_XVFB-1024x768.png"
skat_key Return
if [ "$SKAT_IN_XVFB" = en ]; then title="^plate _You_play_Clubs_Hand_ "; else title="^plate _Du_spielst_Kreuz_Hand_ "; fi
skat_wait drawn "$title" || fail "the table does not name the plain hand game in clubs: $(grep "^plate" "$SKAT_LAYOUT_DUMP")"
sleep 1
skat_session_shot "$out/hand-announcement-keys-return-$SKAT_IN_XVFB-1024x768.png"

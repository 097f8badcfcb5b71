#!/usr/bin/env bash
# A game keeps what it is across a quit and a restart: under Xvfb, with an
# empty home folder, the pub rules with Kontra and a fixed seed, plays into
# games of every kind: a game of the list stopped in the middle of the
# bidding, one stopped after the user took up the skat, one with the user's
# Kontra, a repeated game ("Wiederholen"), a free game, a deal of the card
# editor and an exercise. It quits each in the middle through the menu
# ("Spiel", "Beenden", "Ende"), starts Skat again and checks that the
# running game came back as it was: its state, its kind (free, editor deal,
# exercise, repeat) and forehand, the bidding so far, the skat taken up,
# Kontra, the hands, the trick and the skat. Then it plays the game out and
# checks that the score sheet grew by one row for a game of the list and
# by none for the others; at last check-sheet.py checks the sheet, and that
# none of its rows is one of the games that are not entered. The last line:
#   resume: K games quit and resumed, each came back as it was, S in the sheet, free games not entered
# SKAT_SEED sets the first seed (each start takes the next one; default
# 11), SKAT_PLAY_SECONDS how long the game may stand still (default 180),
# SKAT_WAIT_SECONDS of each wait for a window or a file (default 180),
# SKAT_DISPLAY the Xvfb display number (default a free one); with
# SKAT_RESUME_SHOTS naming a folder, a picture of each resumed game is
# saved there (resume-list-mid-bidding.png, resume-list-skat-taken.png,
# resume-kontra.png, resume-repeat.png, resume-free-game.png,
# resume-editor-deal.png, resume-exercise.png).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/skat-session.sh"
skat_rerun_in_xvfb "$0" "$@"
limit=${SKAT_PLAY_SECONDS:-180}
shots=${SKAT_RESUME_SHOTS:-}
first_seed=$SKAT_SEED

skat_session_prepare
trap 'skat_session_end; [ -n "${SKAT_KEEP_SESSION:-}" ] || rm -rf "$SESSION_DIR"' EXIT
# The pub rules (16) with Kontra and Re, variant 1 (21: one character per
# rule value).
printf 'Quorvenel\\SKAT\\Preferences\\16=B\nQuorvenel\\SKAT\\Preferences\\21=@@@AA@@@@@@@@\n' \
  >> "$HOME/.config/Quorvenel/SKAT.ini"
# Where the window drew what (the Kontra button is clicked where it stands).
export SKAT_LAYOUT_DUMP=$SESSION_DIR/drawn.txt

fail() {
  if [ -n "$shots" ]; then skat_session_shot "$shots/resume-failed.png"; fi
  skat_fail "resume: $1" "Skat=$SESSION_DIR/skat.out"
}

source "$root/scripts/skat-play.sh"

# The running game as the file holds it: what must come back after a restart.
snapshot() {
  python3 - "$(running_game)" <<'PY'
import sys, xml.etree.ElementTree as ET
running = ET.parse(sys.argv[1]).getroot().find('Laufend')
def attributes(element):
    return ' '.join('%s=%s' % item for item in sorted(element.attrib.items())) if element is not None else '-'
core = running.find('SPIELKARTEN_CORE')
print('state', running.get('ZUSTANDINDEX'))
print('kind', attributes(running.find('SPIELMODUS')))
print('bidding and skat', attributes(running.find('STAND')))
for element in running.iter():
    if 'KONTRA' in element.attrib or 'RE' in element.attrib:
        print('kontra', element.get('KONTRA', '0'), element.get('KONTRA_WER', '-'), 're', element.get('RE', '0'))
for n, hand in enumerate(core.findall('EINBLATT')):
    print('hand', n, attributes(hand))
print('trick', attributes(core.find('STICH')))
print('skat', attributes(core.find('SKAT')))
print('tricks', attributes(core.find('STAPEL')))
PY
}
field() { snapshot | sed -n "s/^$1 //p" | head -n1; }

# A click at x y of a window of the program.
click_in() { skat_click "$@" || fail "the window to click in is gone"; }
# A button's click, for skat_press_until (skat_key_step="click_at WINDOW",
# the key "X Y"): once the window has the keys and only while it stays.
# The pointer comes onto the button from elsewhere in the window: a button
# of a panel takes no press too soon after it showed, nor one from a
# pointer that rested there as the panel came up.
click_at() {
  skat_wait skat_has_keys_or_hidden "$1" || return 0
  skat_hidden "$1" && return 0
  xdotool mousemove --window "$1" 5 5 2>/dev/null || return 0
  # shellcheck disable=SC2086 # X and Y
  skat_click "$1" $2 || true
}


# Quits through the menu in the middle of the game, starts again and
# compares the running game with what it was.
resumed=0
quit_and_resume() {
  local kind=$1 picture=$2 before after
  settle
  before=$(snapshot)
  skat_session_quit
  start_skat
  settle
  after=$(snapshot)
  if [ -n "$shots" ]; then skat_session_shot "$shots/resume-$picture.png"; fi
  if [ "$before" != "$after" ]; then
    echo "the $kind came back otherwise:" >&2
    diff <(echo "$before") <(echo "$after") >&2 || true
    fail "the $kind did not come back as it was"
  fi
  echo "$kind: quit in state $(echo "$before" | sed -n 's/^state //p'), came back as it was"
  resumed=$((resumed + 1))
}

# Plays the game in front out to its settlement (or its passing in); the
# sheet must grow by one row for a game of the list and by none for the
# others. The settlement is left open.
entered=0
play_out() {
  local counts=$1 kind=$2 rows grown
  rows=$(skat_sheet_rows)
  play_until '5|10' 0
  # A game of the list goes into the sheet; one that does not has had its
  # time once the running game's file stays the same.
  if [ "$counts" = yes ]; then skat_wait sheet_grown "$rows" || true; else settle; fi
  grown=$(($(skat_sheet_rows) - rows))
  if [ "$counts" = yes ]; then
    [ "$grown" -eq 1 ] || fail "the $kind played out added $grown rows to the sheet, not one"
    entered=$((entered + 1))
  else
    [ "$grown" -eq 0 ] || fail "the $kind played out was entered in the sheet"
  fi
}

sheet_grown() { [ "$(skat_sheet_rows)" -gt "$1" ]; }

# A game of the list played out from its bidding, the user passing.
play_list_game() {
  play_until 4 0
  play_out yes "game of the list"
}

# The copies of running games that must stay off the sheet.
not_entered=()
keep_off_sheet() {
  cp "$(running_game)" "$SESSION_DIR/$1.skt"
  not_entered+=(--not-entered "$SESSION_DIR/$1.skt")
}

kind_has() { field kind | grep -q -- "$1" || fail "the resumed game has no $1 ($(field kind))"; }

start_skat

# A game of a new list, the user holding once and quit while the others bid.
skat_key ctrl+n
play_until 4 0
skat_key Up Return
quit_and_resume "list game mid-bidding" list-mid-bidding
play_out yes "list game mid-bidding"
next_game

# A game of the list where the user holds until the skat is offered, takes
# it up and quits before putting two cards away.
# The skat taken up (prints it), or the game past the question.
skat_taken_or_past() {
  local taken
  taken=$(field 'bidding and skat' | grep -o 'SG=[^ ]*' || true)
  [ -z "$taken" ] || { echo "$taken"; return 0; }
  [ "$(state)" != 6 ]
}
taken=""
for _ in $(seq 1 "${SKAT_SKAT_TRIES:-6}"); do
  play_until 4 0
  play_until '5|6|7|8|10' 99
  # A computer declarer goes past its announcement by itself; the user is
  # asked.
  settle
  if [ "$(state)" = 6 ]; then
    skat_key Left Return # "Skat aufnehmen"
    taken=$(skat_wait skat_taken_or_past) || true
    [ -n "$taken" ] && break
  fi
  play_out yes "game of the list"
  next_game
done
[ -n "$taken" ] || fail "the user never took up the skat"
quit_and_resume "list game after taking the skat" list-skat-taken
play_out yes "list game after taking the skat"
next_game

# A game of the list with the user's Kontra against a computer's game,
# quit in its card play.
kontra_button() {
  awk '$1 == "client" { cx = $3; cy = $4 } $1 == "button" && $2 == "Kontra" { print cx + $3 + int($5 / 2), cy + $4 + int($6 / 2); exit }' \
    "$SKAT_LAYOUT_DUMP" 2>/dev/null || true
}
# Waits until the button shows (prints where it is), the game is past the
# card play, or the table stands still without it.
kontra_offered() {
  local at
  at=$(kontra_button)
  [ -z "$at" ] || { echo "$at"; return 0; }
  [ "$(state)" = 8 ] || return 0
  unchanged 10
}
kontra_given() { [ "$(field kontra | cut -d' ' -f1)" = 1 ]; }
kontra=""
for _ in $(seq 1 "${SKAT_KONTRA_TRIES:-6}"); do
  play_until 4 0
  play_until '5|8|10' 0
  if [ "$(state)" = 8 ]; then
    # Offered at the user's first card: the computers play until then.
    settled_sum=""
    kontra=$(skat_wait kontra_offered) || true
    [ -n "$kontra" ] && break
  fi
  play_out yes "game of the list"
  next_game
done
[ -n "$kontra" ] || fail "Kontra was never offered"
# shellcheck disable=SC2086
xdotool mousemove $kontra click 1
skat_wait kontra_given || fail "the Kontra is not in the running game"
quit_and_resume "list game with Kontra" kontra
[ "$(field kontra | cut -d' ' -f1)" = 1 ] || fail "the Kontra did not come back"
play_out yes "list game with Kontra"

# Its settlement's "Wiederholen": the same cards again, quit in the bidding.
# A key of the card play that the settlement took as it came up goes on to
# the next game of the list instead: that one is played out to its
# settlement and "Wiederholen" tried there.
repeated=""
for _ in $(seq 1 "${SKAT_REPEAT_TRIES:-4}"); do
  if [ "$(state)" = 5 ]; then
    next_game
    play_list_game
    continue
  fi
  panel=$(skat_window '^Abrechnung$') || fail "no settlement"
  skat_key_step="click_at $panel" skat_press_until "259 430" skat_hidden "$panel" ||
    fail "the settlement stayed open after \"Wiederholen\""
  skat_focus "$SKAT_WIN" || true
  play_until 4 0
  if field kind | grep -q WIEDERHOLUNG=1; then
    repeated=1
    break
  fi
  echo "the settlement closed before \"Wiederholen\" ($(field kind)): trying the next game's" >&2
  play_out yes "game of the list"
done
[ -n "$repeated" ] || fail "\"Wiederholen\" never dealt the game again"
skat_key Up Return
quit_and_resume "repeated game" repeat
kind_has WIEDERHOLUNG=1
play_out no "repeated game"
next_game

# A free game, the user in middlehand, quit in its card play; the game of
# the list in front is left ("Ja") before the free game's dialog opens.
skat_key ctrl+f
dialog=$(window_after_yes 'Freies Spiel')
click_in "$dialog" 187 139 # "Mittelhand"
skat_focus "$dialog" || true
skat_key alt+s # "Spiel starten"
skat_gone "$dialog" || fail "the free game's dialog stayed open after \"Spiel starten\""
skat_focus "$SKAT_WIN" || true
play_until 4 0
keep_off_sheet free-game
play_until '5|8|10' 99
[ "$(state)" = 8 ] || fail "the free game was not played"
quit_and_resume "free game" free-game
kind_has FREI=1
play_out no "free game"
next_game

# The deal in the card editor, played ("Spielen", "Ja" to leaving the game
# in front where the program asks: only while a game runs) and quit in its
# bidding.
skat_key alt+s k
editor=$(skat_window '^Karteneditor$') || fail "no card editor"
# "Spielen" is asked about or deals the editor's game (mode 3).
editor_asked() {
  local over
  over=$(skat_over_table) && [ "$over" != "$editor" ]
}
editor_asked_or_dealt() { editor_asked || snapshot 2>/dev/null | grep -q '^kind .*MODUS=3'; }
skat_key_step="click_at $editor" skat_press_until "537 30" editor_asked_or_dealt ||
  fail "\"Spielen\" in the card editor neither asked nor dealt its game"
if editor_asked; then answer_yes; fi
skat_focus "$SKAT_WIN" || true
play_until 4 0
keep_off_sheet editor-deal
skat_key Up Return
quit_and_resume "deal of the card editor" editor-deal
kind_has MODUS=3
kind_has FREI=1
play_out no "deal of the card editor"
next_game

# An exercise from the exercise list ("Nachspielen"), quit in its bidding.
skat_key alt+s udiaeresis
exercises=$(skat_window '^Übungspartien$') || fail "no exercise list"
# "Nachspielen", the pointer coming from elsewhere: the list may come up
# under a pointer resting where the last click was.
skat_key_step="click_at $exercises" skat_press_until "367 378" skat_hidden "$exercises" ||
  fail "\"Nachspielen\" did not take"
answer_yes
play_until 4 0
keep_off_sheet exercise
quit_and_resume "exercise" exercise
kind_has UEBUNG=1
play_out no "exercise"
# The exercise's end opens the exercise list again once its settlement is closed.
next_game skat_shown '^Übungspartien$'
exercises=$(skat_window '^Übungspartien$') || fail "the exercise's end did not open the exercise list again"
skat_focus "$exercises" || true
skat_key Escape
skat_gone "$exercises" || fail "the exercise list did not close with Escape"
skat_focus "$SKAT_WIN" || true

skat_session_quit
sheet=$(skat_sheet_file)
python3 "$root/scripts/check-sheet.py" "$sheet" "${not_entered[@]}" || fail "the sheet is not as it must be"
found=$(skat_sheet_rows)
[ "$found" -eq "$entered" ] || fail "$found games in the sheet, $entered expected"
echo "resume: $resumed games quit and resumed, each came back as it was, $found in the sheet, free games not entered"

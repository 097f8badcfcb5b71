#!/usr/bin/env bash
# A list saved under a name stays the list in play across a quit: under Xvfb,
# with an empty home folder and a fixed seed, plays a game (it goes into
# "Aktuell.skt"), saves the list as "Meine Liste" ("Sichern..."), plays a
# second game, quits through the menu in the third game's card play, starts
# Skat again and plays that game out: it must come back and go into
# "Meine Liste.skt". Then it opens a second named list ("Öffnen"), starts its
# next game ("Fortsetzen"), quits in the middle, starts again and plays it
# out: it goes into that list, and "Aktuell.skt" is byte for byte as it was
# when the list was saved under its name. Then a new list ("Neu", "Ja"):
# the games "Aktuell.skt" held, in no list in front, must be kept in a
# list of their own that the program names in a message ("Aktuell <date
# time>.skt", byte for byte the old "Aktuell.skt"), and the new list begins
# in "Aktuell.skt". At the end every list is checked with check-sheet.py
# and each holds the games played for it. The last line:
#   named list: 2 lists resumed after a restart, each game in the list it was played for, Aktuell.skt untouched, a new list keeps every earlier game
# SKAT_SEED sets the first seed (each start takes the next one; default 11),
# SKAT_PLAY_SECONDS the time limit of each step (default 180),
# SKAT_WAIT_SECONDS of each wait for a window or a file (default 180), SKAT_DISPLAY
# the Xvfb display number (default a free one); with SKAT_NAMED_LIST_SHOTS
# naming a folder, a picture of each resumed game is saved there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/skat-session.sh"
source "$root/scripts/skat-play.sh"
skat_rerun_in_xvfb "$0" "$@"
limit=${SKAT_PLAY_SECONDS:-180}
shots=${SKAT_NAMED_LIST_SHOTS:-}
first_seed=$SKAT_SEED

skat_session_prepare
trap 'skat_session_end; [ -n "${SKAT_KEEP_SESSION:-}" ] || rm -rf "$SESSION_DIR"' EXIT

fail() {
  if [ -n "$shots" ]; then skat_session_shot "$shots/named-list-failed.png"; fi
  skat_fail "named list: $1" "Skat=$SESSION_DIR/skat.out"
}

start_skat
folder=$(find "$HOME" -type d -name Spiellisten 2>/dev/null | head -n1)
[ -d "$folder" ] || fail "no lists folder"
current=$folder/Aktuell.skt
mine="$folder/Meine Liste.skt"
second="$folder/Zweite Liste.skt"

# Game 1 goes into the current list, which is then saved under a name
# once the next game is dealt ("Sichern...").
play_one_and_save_as "$current" "Meine Liste"
[ "$(rows_of "$mine")" -eq 1 ] || fail "\"Meine Liste.skt\" was not saved with the first game"
cp "$current" "$SESSION_DIR/Aktuell.before"
# The second list to open later: a list of one game under its own name.
cp "$mine" "$second"

# Game 2 and, after a restart, game 3 go into "Meine Liste".
play_until 4 0
play_out "$mine"
next_game
play_until 8 99
quit_and_resume "$mine" "${shots:+$shots/named-list-mine.png}"
play_out "$mine"

# The game in front stopped ("Spiel", "Abbrechen") for the list can be
# changed only without one; the second list opened ("Spiel",
# "Öffnen"; "Ja" to closing the list in front), its next game started
# ("Fortsetzen") and quit in the middle.
stop_game
skat_key alt+s Down Return
answer_yes
choose_file 'Spielliste laden' "$second"
skat_key ctrl+w
play_until '4|8' 0
quit_and_resume "$second" "${shots:+$shots/named-list-second.png}"
play_out "$second"

cmp -s "$current" "$SESSION_DIR/Aktuell.before" || fail "Aktuell.skt changed after the list was saved under its name"

# A new list with the second list in front (the game in front stopped as
# above, "Neu", "Ja"): the games "Aktuell.skt" held are kept in a list of
# their own, and the program says where.
stop_game
skat_key ctrl+n
answer_yes
told=$(skat_question) || fail "no message says where the games of Aktuell.skt are kept"
if [ -n "$shots" ]; then skat_session_shot "$shots/named-list-kept.png"; fi
skat_close "$told" Return || fail "the message where the games of Aktuell.skt are kept did not close with Return"
skat_focus "$SKAT_WIN" || true
settle
kept=()
for file in "$folder"/Aktuell\ *.skt; do [ -f "$file" ] && kept+=("$file"); done
[ "${#kept[@]}" -eq 1 ] || fail "${#kept[@]} lists keep the games of Aktuell.skt, not 1"
cmp -s "${kept[0]}" "$SESSION_DIR/Aktuell.before" || fail "$(basename "${kept[0]}") does not hold what Aktuell.skt held"

skat_session_quit
for list in "$current" "$mine" "$second" "${kept[0]}"; do
  python3 "$root/scripts/check-sheet.py" "$list" || fail "$(basename "$list") is not as it must be"
done
[ "$(rows_of "$current")" -eq 0 ] || fail "the new list holds $(rows_of "$current") games, not 0"
[ "$(rows_of "${kept[0]}")" -eq 1 ] || fail "$(basename "${kept[0]}") holds $(rows_of "${kept[0]}") games, not 1"
[ "$(rows_of "$mine")" -eq 3 ] || fail "Meine Liste.skt holds $(rows_of "$mine") games, not 3"
[ "$(rows_of "$second")" -eq 2 ] || fail "Zweite Liste.skt holds $(rows_of "$second") games, not 2"
echo "named list: $resumed lists resumed after a restart, each game in the list it was played for, Aktuell.skt untouched, a new list keeps every earlier game"

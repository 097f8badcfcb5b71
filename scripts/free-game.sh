#!/usr/bin/env bash
# A game of the list made free on its way stays off the score sheet: under
# Xvfb, with an empty home folder and a fixed seed, it starts a new list and
# plays its first game with keys, turns the second into a free game (the
# "Punktekonten" aid of the Darstellung menu, "Weiter" to the question),
# plays it out and two more games of the list, quits, and checks the sheet
# with check-sheet.py: the three games of the list are in it, the free game
# is not. The last line says so:
#   free game: N games played, M in the sheet, free game not entered
# SKAT_SEED sets the seed (default 11), SKAT_PLAY_SECONDS how long the game
# may stand still (default 180), SKAT_WAIT_SECONDS of each wait for a window
# or a file (default 180),
# SKAT_DISPLAY the Xvfb display number (default a free one);
# SKAT_KEEP_SHEET copies the sheet there at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/skat-session.sh"
skat_rerun_in_xvfb "$0" "$@"
limit=${SKAT_PLAY_SECONDS:-180}
first_seed=$SKAT_SEED

# The running game's dealt skat and forehand, read while it is bid (the
# skat changes once it is taken); false before the deal.
dealt_skat() {
  python3 - "$(running_game)" <<'PY' 2>/dev/null
import sys, xml.etree.ElementTree as ET
core = ET.parse(sys.argv[1]).getroot().find('./Laufend/SPIELKARTEN_CORE')
skat, pile = core.find('SKAT'), core.find('STAPEL')
if skat.get('s0', 'LL') == 'LL':
    sys.exit(1)
print(' '.join(sorted((skat.get('s0'), skat.get('s1')))), pile.get('VH'))
PY
}

# Turns the running game free: the "Punktekonten" aid asks first ("Spielstatus
# ändern"), and Tab and space choose "Weiter" after "Abbruch". False when
# the menu offered no aid (the game was between its states): the menu is
# closed again.
make_free() {
  local question
  skat_key alt+d p
  if ! question=$(skat_window 'Spielstatus'); then
    skat_key Escape Escape
    return 1
  fi
  skat_focus "$question" || true
  skat_key Tab space
  skat_gone "$question" || fail "the question \"Spielstatus ändern\" stayed open"
  skat_focus "$SKAT_WIN" || true
}

fail() { skat_fail "free game: $1" "Skat=$SESSION_DIR/skat.out"; }
source "$root/scripts/skat-play.sh"

skat_session_prepare
trap 'skat_session_end; [ -n "${SKAT_KEEP_SESSION:-}" ] || rm -rf "$SESSION_DIR"' EXIT
start_skat || fail "Skat did not start"
skat_key ctrl+n

# Four games, each known by its dealt skat and forehand while it is bid:
# the first, third and fourth go into the list, the second is made free in
# its bidding and stays off it.
deals=()
free_copy=$SESSION_DIR/free-game.skt
for game in 1 2 3 4; do
  play_until 4 0
  deal=$(skat_wait dealt_skat) || fail "game $game: no dealt skat in the running game"
  [ "${#deals[@]}" -eq 0 ] || [ "${deals[-1]}" != "$deal" ] || fail "game $game was dealt as the one before ($deal)"
  deals+=("$deal")
  if [ "$game" -eq 2 ]; then
    until make_free; do
      [ "$(state)" = 4 ] || fail "game 2 left its bidding before it was made free"
    done
    cp "$(running_game)" "$free_copy"
    echo "game 2 made free (deal $deal)"
    rows=$(skat_sheet_rows)
    play_until '5|10' 0
    settle
    [ "$(skat_sheet_rows)" -eq "$rows" ] || fail "the free game played out was entered in the sheet"
  else
    play_out "$(skat_sheet_file)"
    echo "game $game entered as row $(skat_sheet_rows) of the sheet"
  fi
  [ "$game" -eq 4 ] || next_game
done
skat_session_quit

sheet=$(skat_sheet_file)
if [ -n "${SKAT_KEEP_SHEET:-}" ]; then cp "$sheet" "$SKAT_KEEP_SHEET"; fi
python3 "$root/scripts/check-sheet.py" "$sheet" --not-entered "$free_copy" || fail "the sheet is not as it must be"
played=${#deals[@]}
found=$(skat_sheet_rows)
[ "$found" -eq 3 ] || fail "$found games in the sheet, 3 expected"
echo "free game: $played games played, $found in the sheet, free game not entered"

#!/usr/bin/env bash
# A game of the list made free on its way stays off the score sheet: under
# Xvfb, with an empty home folder and a fixed seed, it starts a new list and
# plays its first game with keys, turns the second into a free game (the
# "Punktekonten" aid of the Darstellung menu, "Weiter" to the question),
# plays it out and two more games of the list, quits, and checks the sheet
# with check-sheet.py: the three games of the list are in it, the free game
# is not. The last line says so:
#   free game: N games played, M in the sheet, free game not entered
# SKAT_SEED sets the seed (default 11), SKAT_PLAY_SECONDS the time limit
# (default 600), SKAT_WAIT_SECONDS of each wait for a window (default 180),
# SKAT_DISPLAY the Xvfb display number (default a free one);
# SKAT_KEEP_SHEET copies the sheet there at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/skat-session.sh"
source "$root/scripts/skat-play.sh"
skat_rerun_in_xvfb "$0" "$@"
limit=${SKAT_PLAY_SECONDS:-600}

# The running game's state index, then its dealt skat and forehand (the
# state alone before the deal).
running_state() {
  local file
  file=$(running_game)
  [ -n "$file" ] || return 0
  python3 - "$file" <<'PY' 2>/dev/null || true
import sys, xml.etree.ElementTree as ET
running = ET.parse(sys.argv[1]).getroot().find('./Laufend')
core = running.find('SPIELKARTEN_CORE') if running is not None else None
skat = core.find('SKAT') if core is not None else None
pile = core.find('STAPEL') if core is not None else None
deal = ''
if skat is not None and pile is not None and skat.get('s0', 'LL') != 'LL':
    deal = ' '.join(sorted((skat.get('s0'), skat.get('s1')))) + ' ' + pile.get('VH')
print(running.get('ZUSTANDINDEX', '0') if running is not None else '0', deal)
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
dealt() { [ "$(running_state | cut -d' ' -f1)" -gt 0 ] 2>/dev/null; }

skat_session_prepare
trap 'skat_session_end; [ -n "${SKAT_KEEP_SESSION:-}" ] || rm -rf "$SESSION_DIR"' EXIT
skat_session_start || fail "Skat did not start"
skat_key ctrl+n
skat_wait dealt || fail "no game dealt after a new list"

start=$SECONDS
rows=0
held=0
deals=()     # every deal seen, in order
free_deal="" # the deal of the game made free
free_copy=$SESSION_DIR/free-game.skt
while [ "$rows" -lt 3 ]; do
  skat_alive || fail "Skat ended early"
  [ $((SECONDS - start)) -le "$limit" ] || fail "no 3 games in the sheet within $limit s (sheet: $rows)"
  read -r state deal <<<"$(running_state)"
  # A game is known by its dealt skat and forehand, read while it is bid
  # (the user is always asked; the skat changes once it is taken).
  if [ "${state:-0}" -le 4 ] && [ -n "${deal:-}" ] \
    && { [ ${#deals[@]} -eq 0 ] || [ "${deals[-1]}" != "$deal" ]; }; then
    deals+=("$deal")
    held=0
  fi
  # The second game becomes a free game while it is bid, when the aids are
  # offered and the running game still holds the dealt skat.
  if [ -z "$free_deal" ] && [ "$rows" -eq 1 ] && [ ${#deals[@]} -ge 2 ] && [ "${state:-}" = 4 ]; then
    if make_free; then
      free_deal=${deals[-1]}
      cp "$(running_game)" "$free_copy"
      echo "game 2 made free (deal $free_deal)"
    fi
  fi
  # In the card play each try takes another card, so that one the rules
  # refuse is followed by the next.
  if [[ "${state:-0}" =~ ^(8|9)$ ]]; then
    play_card
  else
    if [ "$held" -lt 2 ]; then skat_key Up Return; else skat_key Down Return; fi
    held=$((held + 1))
    skat_key Left Return
  fi
  now=$(skat_sheet_rows)
  if [ "$now" != "$rows" ]; then
    echo "game $now of the sheet entered after $((SECONDS - start)) s"
    rows=$now
  fi
done
skat_session_quit

[ -n "$free_deal" ] || fail "no game was made free"
sheet=$(skat_sheet_file)
if [ -n "${SKAT_KEEP_SHEET:-}" ]; then cp "$sheet" "$SKAT_KEEP_SHEET"; fi
python3 "$root/scripts/check-sheet.py" "$sheet" --not-entered "$free_copy" || fail "the sheet is not as it must be"
played=${#deals[@]}
found=$(skat_sheet_rows)
[ "$found" -eq 3 ] || fail "$found games in the sheet, 3 expected"
[ "$played" -eq 4 ] || fail "$played games played, 4 expected"
echo "free game: $played games played, $found in the sheet, free game not entered"

#!/usr/bin/env bash
# A full list ends once, however Skat stopped at its last settlement: under
# Xvfb, with an empty home folder and a fixed seed, makes "Aktuell.skt" a
# list of 35 games (the sample list the project's generator writes, its last
# game left out), starts Skat, plays the 36th game ("Fortsetzen") to its
# settlement and quits there through the menu; starts Skat again: the list
# must end (the list-end notice, closed with Enter) with 36 games, no game
# dealt past it, and its result in the high scores; a further start changes
# neither. Then the same with a fresh home and a SIGKILL at the settlement
# instead of the quit. The last line:
#   list end: quit and kill at the last settlement, the list ends at 36 games both times, high scores entered once
# SKAT_SEED sets the first seed (default 11), SKAT_PLAY_SECONDS the time
# limit of each step (default 180), SKAT_WAIT_SECONDS of each wait for a
# window or a file (default 180), SKAT_DISPLAY the Xvfb display number
# (default a free one); with SKAT_LIST_END_SHOTS naming a folder, a picture
# of each list end is saved there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/skat-session.sh"
source "$root/scripts/skat-play.sh"
skat_rerun_in_xvfb "$0" "$@"
limit=${SKAT_PLAY_SECONDS:-180}
shots=${SKAT_LIST_END_SHOTS:-}
first_seed=$SKAT_SEED
build=${SKAT_BUILD_DIR:-$root/build}
sample=$build/skat/windows/Ressourcen/Spiellisten/Beispielliste.skt
[ -f "$sample" ] || cmake --build "$build" --target sample_files >/dev/null

sessions=()
trap 'skat_session_end; [ -n "${SKAT_KEEP_SESSION:-}" ] || rm -rf "${sessions[@]}"' EXIT

fail() {
  if [ -n "$shots" ]; then skat_session_shot "$shots/list-end-failed.png"; fi
  skat_fail "list end: $1" "Skat=$SESSION_DIR/skat.out"
}

high_scores() {
  local file
  file=$(find "$HOME" -name bestenliste 2>/dev/null | head -n1)
  if [ -z "$file" ]; then echo 0; return; fi
  { grep -o '<Spieler ' "$file" || true; } | wc -l
}
high_scores_are() { [ "$(high_scores)" -eq "$1" ]; }

# A window of the program over the game window: the list-end notice.
notice_open() { skat_over_table >/dev/null; }

# Starts Skat again: the first time the list-end notice must show (it is
# closed with Enter), the second time nothing; either time no game may be
# dealt past the list's end.
start_and_check() {
  local round=$1 start=$2 sheet=$3 notice
  start_skat
  if [ "$start" = first ]; then
    notice=$(skat_question) || fail "$round: no list end at the start after the last settlement"
    settle
    if [ -n "$shots" ]; then skat_session_shot "$shots/list-end-$round.png"; fi
    skat_close "$notice" Return || fail "$round: the list-end notice did not close with Enter"
    skat_focus "$SKAT_WIN" || true
  fi
  # Nothing tells that a notice will not come: the program has had its
  # time once its running game's file stays the same.
  settle
  ! notice_open || fail "$round, $start start: the list ends again"
  [ "$(rows_of "$sheet")" -eq 36 ] || fail "$round, $start start: the list holds $(rows_of "$sheet") games, not 36"
  [ "$(state)" = 0 ] || fail "$round, $start start: a game was dealt past the list's end (state $(state))"
  skat_wait high_scores_are 3 || fail "$round, $start start: $(high_scores) high scores, not the list's 3"
  skat_session_quit
}

for round in quit kill; do
  skat_session_prepare
  sessions+=("$SESSION_DIR")
  folder=$HOME/.local/share/SKAT/Spiellisten
  mkdir -p "$folder"
  sheet=$folder/Aktuell.skt
  # The sample list without its last game.
  python3 - "$sample" "$sheet" <<'PY'
import sys, xml.etree.ElementTree as ET
tree = ET.parse(sys.argv[1])
games = tree.getroot().find('Spiele')
games.remove(games.findall('Spiel')[-1])
tree.write(sys.argv[2], encoding='utf-8', xml_declaration=True)
PY
  [ "$(rows_of "$sheet")" -eq 35 ] || fail "the list to start from holds $(rows_of "$sheet") games, not 35"

  start_skat
  skat_key ctrl+w
  play_until '5|10' 0
  skat_wait rows_are "$sheet" 36 || fail "$round: the 36th game was not entered"
  settle
  [ "$(high_scores)" -eq 0 ] || fail "$round: high scores before the list's end"
  if [ "$round" = quit ]; then
    skat_session_quit
  else
    kill -KILL "$SKAT_PID"
    wait "$SKAT_PID" 2>/dev/null || true
  fi
  start_and_check "$round" first "$sheet"
  start_and_check "$round" second "$sheet"
  echo "$round at the last settlement: the list ended at 36 games, its result in the high scores once"
done
echo "list end: quit and kill at the last settlement, the list ends at 36 games both times, high scores entered once"

#!/usr/bin/env bash
# A network game between three Skat programs on this machine, set up as a
# user would: each runs in an X server of its own (Xvfb) with a private home
# folder and the fixed seed SKAT_SEED. The host (Hanna) has a list of games
# of her own (SKAT_LAN_HOST_ROWS, default 3) and opens "Netzwerkspiel
# einleiten" from the game menu, first to set a seat to the computer and
# cancel, then again to host; the two guests (Anna, Bert) open
# "Netzwerkspiel teilnehmen", connect to the address the dialog offers
# (127.0.0.1, the port all three take from SKAT_NETWORK_PORT) and take their
# seats: Anna takes hers, cancels and joins again through the dialog opened
# anew; Bert waits a minute after "Verbinden" before "Teilnehmen". The host
# starts the game from its dialog once both sit. All three
# are played by the keys play-keys.sh sends, until the hosted table's sheet
# holds the games asked for, played by two declarers at least; then Hanna and
# Anna outbid each other up to 361, the highest value of the bidding, and
# the declarer announces a game, lost as overbid; the host then saves the network sheet through
# its sheet window (titled as the network game's, under a name of its own);
# then one guest is killed with SIGKILL in the middle of the next game, and
# the host must report the lost seat, which closes the table, tell the host
# and the other guest where the network game's games are kept, stay up and
# end normally through its menu.
# Checked: every program names the same player forehand, middlehand and
# rearhand in every game (their "Roles:" lines); every frame the host sends
# is recorded (SKAT_FRAME_LOG) and checked by scripts/check-frames.py: no
# frame to a seat shows another seat's hidden cards; every score sheet holds
# the games played; the saved network sheet holds them; the host's own
# list is back byte for byte as it was; for every game each program's
# settlement panel showed the declarer, the game, the value and won or lost
# of that game's row in the host's sheet (a network game's log notes what
# the panel shows: "Settlement shown:"); and on every seat, the killed
# guest's too, the network sheet's own file beside the user's lists (the one
# the program named when the table closed) holds every game. The last line
# sums it up:
#   LAN game: 3 processes, N complete games on every score sheet, frames checked F, hidden cards sent 0, roles agree, host's list kept (R rows), rejoined after a cancel, dialogs fresh, user's list untouched by the network sheet, settlements agree on every seat, network sheet kept (N games), the highest bid settled
#   scripts/lan-game.sh [games, default 2]
# SKAT_LAN_DISPLAYS gives the three X display numbers to use (else the first
# free ones from 90 on), SKAT_LAN_SCREENS their sizes, the host's, Anna's and
# Bert's (default "1024x768 1024x768 1024x768"), SKAT_NETWORK_PORT the port (else a free one);
# SKAT_LANGUAGE=English plays in English.
# SKAT_PLAY_SECONDS limits the play (default 1800: a busy machine plays slowly), SKAT_WAIT_SECONDS each
# wait for a window, a file or a line of a program (default 180); SKAT_LAN_KEEP keeps the
# run's folder (homes, outputs, frame logs) there; SKAT_LAN_SHOTS saves
# there the host's and a guest's screen at the same moment of the first
# game's bidding (lan-roles-host.png, lan-roles-guest.png), the host's
# dialog telling where to connect (lan-host-dialog.png), each program's
# screen just before the kill (lan-NAME.png), the host's after it
# (lan-host-seat-lost.png), a guest's (Anna's) settlement panel after the
# second game (lan-guest-settlement-second-game-de.png, -en in English; the
# ones in docs/screenshots were taken with SKAT_SEED=13), Anna's screen once
# she answered her panel of the first game before the host did
# (lan-guest-first-settlement-answered-de.png, -en) and the host's and
# Anna's message telling where the network game's games are kept
# (lan-host-sheet-kept.png, lan-guest-sheet-kept.png).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
games=${1:-2}
limit=${SKAT_PLAY_SECONDS:-1800}
host_rows=${SKAT_LAN_HOST_ROWS:-3}
export SKAT_SEED=${SKAT_SEED:-11}
source "$root/scripts/skat-session.sh"
[ -x "$SKAT_BIN" ] || bash "$root/scripts/build.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/skat-Jürgen-XXXXXX")
cleanup_pids=()
xvfb_pids=()
cleanup() {
  local pid
  # Waited for, so that the shell does not report them as killed; the X
  # servers end on their own signal, which takes their lock files along.
  for pid in "${cleanup_pids[@]}"; do { kill -KILL "$pid" && wait "$pid"; } 2> /dev/null || true; done
  for pid in "${xvfb_pids[@]}"; do { kill -TERM "$pid" && wait "$pid"; } 2> /dev/null || true; done
  if [ -n "${SKAT_LAN_KEEP:-}" ]; then rm -rf "$SKAT_LAN_KEEP"; cp -r "$work" "$SKAT_LAN_KEEP"; fi
  rm -rf "$work"
}
trap cleanup EXIT
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_DOCUMENTS_DIR

fail() { skat_fail "lan-game: $*" host="$work/host/out" anna="$work/anna/out" bert="$work/bert/out"; }

# The menu's entries and the dialogs' titles in the language played.
if [ "${SKAT_LANGUAGE:-}" = English ]; then
  language=en
  menu_key=alt+g host_key=h join_key=j host_title="Start a new network game" join_title="Join a network game"
  quit_keys="alt+g x"
  sheet_key=s network_sheet_title="Score sheet of the network game" save_title="Save score sheet"
else
  language=de
  menu_key=alt+s host_key=w join_key=n host_title="Neues Netzwerkspiel starten" join_title="An Netzwerkspiel teilnehmen"
  quit_keys="alt+s e"
  sheet_key=z network_sheet_title="Spielliste des Netzwerkspiels" save_title="Spielliste speichern"
fi

# A free TCP port on the loopback interface.
port=${SKAT_NETWORK_PORT:-$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')}
export SKAT_NETWORK_PORT=$port

declare -A display pid win held screen
read -r 'screen[host]' 'screen[anna]' 'screen[bert]' <<< "${SKAT_LAN_SCREENS:-1024x768 1024x768 1024x768}"
read -r -a wanted_displays <<< "${SKAT_LAN_DISPLAYS:-}"
# An X server of its own: the next display asked for, or the first free one from 90 on.
start_display() {
  local n candidates
  if [ ${#wanted_displays[@]} -gt 0 ]; then
    candidates=${wanted_displays[0]}
    wanted_displays=("${wanted_displays[@]:1}")
  else
    candidates=$(seq 90 189)
  fi
  for n in $candidates; do
    # Taken: a server answers, or one is starting (a lock of a live process).
    xdpyinfo -display ":$n" > /dev/null 2>&1 && continue
    [ -e "/tmp/.X$n-lock" ] && kill -0 "$(tr -dc '0-9' < "/tmp/.X$n-lock")" 2> /dev/null && continue
    Xvfb ":$n" -screen 0 "${screen[$1]}x24" -nolisten tcp > /dev/null 2>&1 &
    local xpid=$!
    skat_wait display_up ":$n" "$xpid" || true
    # Ours only while our server lives: one that lost the display to another
    # started at the same moment has ended, and that other one answers.
    if kill -0 "$xpid" 2> /dev/null && DISPLAY=":$n" xdotool getdisplaygeometry > /dev/null 2>&1; then
      xvfb_pids+=("$xpid")
      display[$1]=":$n"
      return 0
    fi
    kill "$xpid" 2> /dev/null || true
  done
  return 1
}

# The X server answers, or it ended (another took the display meanwhile).
display_up() { DISPLAY=$1 xdotool getdisplaygeometry > /dev/null 2>&1 || ! kill -0 "$2" 2> /dev/null; }

# Starts one program: its home (the host's with its own list), its X server;
# waits for its window.
start_skat() {
  local name=$1 user=$2
  mkdir -p "$work/$name"
  skat_home "$work/$name/home" "$user"
  start_display "$name" || fail "no X display for $name"
  HOME="$work/$name/home" DISPLAY="${display[$name]}" SKAT_FIXED_SEED=$SKAT_SEED \
    SKAT_FRAME_LOG="$work/$name/frames" SKAT_LAYOUT_DUMP="$work/$name/drawn" "$SKAT_BIN" > "$work/$name/out" 2>&1 &
  pid[$name]=$!
  cleanup_pids+=("${pid[$name]}")
  win[$name]=$(DISPLAY="${display[$name]}" skat_window '^Skat') || fail "no game window of $name"
  # It takes keys and clicks once it has drawn its table.
  skat_wait skat_table_drawn "$work/$name/drawn" || fail "$name's window drew no table"
  focus "$name"
  held[$name]=0
}

# The helpers of skat-session.sh on one program's display (and its window,
# its process).
on() {
  local name=$1
  shift
  DISPLAY="${display[$name]}" SKAT_WIN="${win[$name]:-}" SKAT_PID="${pid[$name]:-}" "$@"
}
focus() { on "$1" skat_focus "${win[$1]}" || true; }
keys() {
  local name=$1
  shift
  on "$name" skat_key "$@"
}
alive() { kill -0 "${pid[$1]}" 2> /dev/null; }

# Waits for a line of the program's output; false when it ended first.
output_or_end() { grep -q -- "$2" "$work/$1/out" 2> /dev/null || ! alive "$1"; }
wait_for_output() {
  skat_wait output_or_end "$1" "$2" || true
  grep -q -- "$2" "$work/$1/out" 2> /dev/null
}

# The window of the game menu's entry KEY, titled PATTERN: the menu key
# and the entry's key, pressed again while the window has not come (a key
# that a busy program or a window still coming up swallowed is lost for
# good). A menu already open gets only the entry's key.
menu_window() {
  local name=$1 key=$2 pattern=$3
  skat_key_step="menu_entry $name" skat_press_until "$key" on "$name" skat_shown "$pattern"
}
menu_entry() {
  local name=$1 key=$2
  if on "$name" menu_open; then
    keys "$name" "$key"
  else
    focus "$name"
    keys "$name" "$menu_key" "$key"
  fi
}
# A menu of the program stands open.
menu_open() {
  local w
  for w in $(xdotool search --onlyvisible --class skat 2> /dev/null || true); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2> /dev/null | grep -q '_MENU' && return 0
  done
  return 1
}

# The program's game menu, then the entry's key: the dialog's window (in
# `dialog`), waited for and given the keys.
dialog=
open_dialog() {
  local name=$1 key=$2 title=$3
  dialog=$(menu_window "$name" "$key" "^$title\$") || fail "$name's game menu opened no \"$title\""
  on "$name" skat_focus "$dialog" || fail "$name's \"$title\" does not take the keys"
}
# A key at a window of the program, which gets the keys first.
key_at() {
  on "$1" skat_focus "$2" || true
  keys "$1" "$3"
}
# A click at x y of a window of the program; the pointer then leaves it.
click() {
  on "$1" skat_click "$2" "$3" "$4" || fail "$1's window to click in is gone"
  DISPLAY="${display[$1]}" xdotool mousemove $((${screen[$1]%x*} - 1)) $((${screen[$1]#*x} - 1))
}
# The notice or question over a program's game window, waited for.
notice_of() { on "$1" skat_question || fail "$1 shows no notice"; }
# Return on a program's notice, which must close.
confirm() {
  local name=$1 notice=$2
  on "$name" skat_focus "$notice" || true
  keys "$name" Return
  on "$name" skat_gone "$notice" || fail "$name's notice did not close with Return"
  focus "$name"
}

sheet_of() { find "$work/$1/home" -name Aktuell.skt 2> /dev/null | head -n1; }
rows_in() { { grep -o '<Spiel[ >/]' "$1" 2> /dev/null || true; } | wc -l; }
shot() { [ -z "${SKAT_LAN_SHOTS:-}" ] || DISPLAY="${display[$1]}" import -window root "$SKAT_LAN_SHOTS/$2"; }
[ -z "${SKAT_LAN_SHOTS:-}" ] || mkdir -p "$SKAT_LAN_SHOTS"

# The host's own list, the first games of the shipped sample list.
mkdir -p "$work/host/home/.local/share/SKAT/Spiellisten"
python3 - "$(dirname "$SKAT_BIN")/Ressourcen/Spiellisten/Beispielliste.skt" "$host_rows" \
  "$work/host/home/.local/share/SKAT/Spiellisten/Aktuell.skt" << 'PY' || fail "no list to start the host with"
import sys, xml.etree.ElementTree as ET
sample, rows, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
tree = ET.parse(sample)
games = tree.getroot().find('Spiele')
for game in list(games)[rows:]:
    games.remove(game)
tree.write(out, encoding='utf-8', xml_declaration=True)
PY
host_list=$(sha256sum < "$work/host/home/.local/share/SKAT/Spiellisten/Aktuell.skt")

# The host opens its table through the game menu: first it sets the second
# guest's seat to the computer and cancels; the dialog opened again shows
# the new table, whose both seats wait for guests.
start_skat host Hanna
open_dialog host "$host_key" "$host_title"
click host "$dialog" 425 81 # seat 2's box
keys host Down Return
click host "$dialog" 330 222 # "Abbrechen"
on host skat_gone "$dialog" || fail "the host's dialog did not close with \"Abbrechen\""
alive host || fail "the host ended when its dialog was cancelled"
open_dialog host "$host_key" "$host_title"
host_dialog=$dialog
DISPLAY="${display[host]}" xdotool windowmove --sync "$host_dialog" 257 200
if [ -n "${SKAT_LAN_SHOTS:-}" ]; then
  eval "$(DISPLAY="${display[host]}" xdotool getwindowgeometry --shell "$host_dialog" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  DISPLAY="${display[host]}" import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$SKAT_LAN_SHOTS/lan-host-dialog.png"
fi

# Each guest joins through its own dialog: "Verbinden" to the address it
# offers, then, once the host's table has come in (and after a pause, if
# given), "Teilnehmen".
seated_at() { grep -c "joined at slot $1\$" "$work/host/out" || true; }
is_seated() { [ "$(seated_at "$2")" -gt "$1" ]; }
frames_in() {
  if [ -f "$work/$1/frames" ]; then grep -a -c '^in ' "$work/$1/frames" || true; else echo 0; fi
}
frames_came() { [ "$(frames_in "$1")" -gt "$2" ]; }
join_dialog() {
  local name=$1 user=$2 slot=$3 pause=${4:-} before came
  before=$(seated_at "$slot")
  open_dialog "$name" "$join_key" "$join_title"
  came=$(frames_in "$name")
  # A click while the dialog is still being filled in finds no address
  # and connects nowhere: then it is clicked again.
  for try in 1 2 3; do
    click "$name" "$dialog" 430 181 # "Verbinden"
    SKAT_WAIT_SECONDS=60 skat_wait frames_came "$name" "$came" && break
    [ "$try" -lt 3 ] || fail "$user's \"Verbinden\" brought nothing from the host"
  done
  [ -z "$pause" ] || sleep "$pause"
  click "$name" "$dialog" 440 382
  skat_wait is_seated "$before" "$slot" || fail "$user was not seated"
}
# Anna takes her seat, cancels and joins again through the dialog opened anew.
start_skat anna Anna
join_dialog anna Anna 1
click anna "$dialog" 330 382 # "Abbrechen"
wait_for_output host 'left before the game' || fail "the host did not free Anna's seat after her cancel"
on anna skat_gone "$dialog" || fail "Anna's dialog did not close with \"Abbrechen\""
join_dialog anna Anna 1
echo "Anna took her seat, cancelled and joined again"
# Bert looks at the seats for a minute before he takes his.
start_skat bert Bert
join_dialog bert Bert 2 60
alive bert || fail "Bert ended while he looked at the seats"
! grep -q 'did not join in time' "$work/host/out" || fail "the host closed Bert's connection while he looked"
echo "Bert joined a minute after connecting"
click host "$host_dialog" 439 222 # "Spiel starten"
wait_for_output host 'Roles:' || fail "the host's game did not begin"
echo "host on port $port, guests seated at slots 1 and 2 through the dialogs"
for name in host anna bert; do focus "$name"; done

# Every program's roles line of the first game, then both screens at once.
for name in anna bert; do wait_for_output "$name" 'Roles:' || fail "$name shows no roles"; done
# (For the pictures: the deal has flown; the bidding waits for the first key.)
[ -z "${SKAT_LAN_SHOTS:-}" ] || sleep 3
shot host lan-roles-host.png
shot anna lan-roles-guest.png

# What each program's settlement panels showed, one line per panel.
settlements_shown() { { grep -a '^Settlement shown: ' "$work/$1/out" || true; } | wc -l; }
# Anna's screen while her panel of the second game is open: taken before
# a Return of hers could close it.
guest_shot=
guest_settlement_shot() {
  [ -n "${SKAT_LAN_SHOTS:-}" ] && [ -z "$guest_shot" ] && [ "$1" = anna ] && [ "$(settlements_shown anna)" = 2 ] || return 0
  sleep 1
  shot anna "lan-guest-settlement-second-game-$language.png"
  guest_shot=1
}

# Anna answers her panel of the first game before the host does (her table
# then waits for the host's next game): her screen then
# (lan-guest-first-settlement-answered-LANG.png), the game line whole again
# beside where the panel stood.
answered_shot=
guest_answered_shot() {
  [ -n "${SKAT_LAN_SHOTS:-}" ] && [ -z "$answered_shot" ] && [ "$(settlements_shown anna)" = 1 ] || return 0
  focus anna
  keys anna Return
  sleep 1
  shot anna "lan-guest-first-settlement-answered-$language.png"
  answered_shot=1
}

# The play: each program in turn gets the keys of play-keys.sh; a player
# named in outbid holds every offer of the bidding.
declare -A outbid
play_round() {
  local name
  guest_answered_shot
  for name in host anna bert; do
    alive "$name" || continue
    if [ "${held[$name]}" -lt 2 ] || [ -n "${outbid[$name]:-}" ]; then keys "$name" Up; else keys "$name" Down; fi
    guest_settlement_shot "$name"
    keys "$name" Return
    held[$name]=$((held[$name] + 1))
    keys "$name" Left
    guest_settlement_shot "$name"
    keys "$name" Return
  done
}

# The hosted table's sheet as the host last sent it, and as each guest last
# took it (its games are in neither program's own file).
sheet_rows() {
  python3 "$root/scripts/check-frames.py" --last-sheet "$work/$1/frames" "$work/$1/sheet.skt" > /dev/null || { echo 0; return; }
  rows_in "$work/$1/sheet.skt"
}

# The declarers of the games in a sheet (passed-in games have none).
declarers_in() {
  python3 - "$1" << 'PY' 2> /dev/null || echo 0
import sys, xml.etree.ElementTree as ET
rows = ET.parse(sys.argv[1]).getroot().findall('./Spiele/Spiel')
print(len({row.get('STR').split()[0] for row in rows if 1 <= int(row.get('TR', '0')) <= 7}))
PY
}

start=$SECONDS
rows=0
while [ "$rows" -lt "$games" ] || [ "$(declarers_in "$work/host/sheet.skt")" -lt 2 ]; do
  for name in host anna bert; do alive "$name" || fail "$name ended early"; done
  [ $((SECONDS - start)) -le "$limit" ] || fail "no $games games of two declarers within $limit s (host's sheet: $rows)"
  play_round
  now=$(sheet_rows host)
  if [ "$now" != "$rows" ]; then
    echo "game $now entered after $((SECONDS - start)) s"
    rows=$now
    for name in host anna bert; do held[$name]=0; done
  fi
done

# The guests take the sheet with the next game, which is played into; a
# game that ends meanwhile counts too.
new_games() { { grep -a -o '<BNF TYP="3"' "$work/host/frames" || true; } | wc -l; }
guests_take_the_sheet() {
  while :; do
    rows=$(sheet_rows host)
    [ "$(sheet_rows anna)" -ge "$rows" ] && [ "$(sheet_rows bert)" -ge "$rows" ] \
      && [ "$(new_games)" -ge $((2 * (rows + 1))) ] && break
    [ $((SECONDS - start)) -le "$limit" ] || fail "the guests did not get the sheet of $rows games"
    play_round
  done
}
guests_take_the_sheet
# Hanna and Anna outbid each other up to the highest value the bidding
# offers (361, above what any game reaches); Bert passes. The declarer
# still announces a game (the keys choose null), which is played, lost as
# overbid and booked on every seat (checked below with the other games).
top_bid=361
top_bid_games() {
  python3 - "$1" "$top_bid" << 'PY' 2> /dev/null || echo 0
import sys, xml.etree.ElementTree as ET
rows = ET.parse(sys.argv[1]).getroot().findall('./Spiele/Spiel')
print(sum(1 for row in rows if max(int(v) for v in row.get('R', '0').split()) == int(sys.argv[2])))
PY
}
outbid[host]=1 outbid[anna]=1
top_before=$(top_bid_games "$work/host/sheet.skt")
# The 38 steps of the bidding take their time at the table's pace: this
# game, and what follows it, has the time limit anew.
start=$SECONDS
until [ "$(top_bid_games "$work/host/sheet.skt")" -gt "$top_before" ]; do
  for name in host anna bert; do alive "$name" || fail "$name ended in the game bid to $top_bid"; done
  [ $((SECONDS - start)) -le "$limit" ] || fail "no game bid to $top_bid was settled within $limit s"
  play_round
  now=$(sheet_rows host)
  if [ "$now" != "$rows" ]; then
    rows=$now
    for name in host anna bert; do held[$name]=0; done
  fi
done
outbid=()
python3 - "$work/host/sheet.skt" "$top_bid" << 'PY' || fail "the game bid to $top_bid was not lost as overbid"
import sys, xml.etree.ElementTree as ET
rows = ET.parse(sys.argv[1]).getroot().findall('./Spiele/Spiel')
row = [row for row in rows if max(int(v) for v in row.get('R', '0').split()) == int(sys.argv[2])][-1]
declarer, value = int(row.get('STR').split()[0]), int(row.get('STR').split()[3])
sys.exit(0 if 0 <= declarer <= 2 and int(row.get('TR', '0')) != 0 and value < 0 else 1)
PY
echo "game $rows bid to $top_bid: announced, lost as overbid"
guests_take_the_sheet

# After the games the host saves the network sheet through its sheet
# window: the window is the network game's, and the sheet goes under a
# name of its own, not over the host's list.
# (The title names the file the sheet is kept in once it holds a game.)
sheet_window=$(menu_window host "$sheet_key" "^$network_sheet_title( - .*)?\$") ||
  fail "the host's sheet window is not titled \"$network_sheet_title\""
on host skat_focus "$sheet_window" || true
click host "$sheet_window" 240 40 # into the window, so that it has the keys
save_dialog=$(skat_key_step="key_at host $sheet_window" skat_press_until ctrl+s on host skat_shown "^$save_title\$") ||
  fail "no \"$save_title\" from the sheet window"
on host skat_focus "$save_dialog" || fail "the host's \"$save_title\" does not take the keys"
DISPLAY="${display[host]}" xdotool type --delay 60 Netzwerk.skt
keys host Return
saved_sheet() { find "$work/host/home" -name Netzwerk.skt 2> /dev/null | head -n1 | grep .; }
saved=$(skat_wait saved_sheet) || fail "the network sheet was not saved"
[ "$(rows_in "$saved")" -ge "$rows" ] || fail "the saved network sheet holds $(rows_in "$saved") games, not $rows"
grep -q '<Netzwerkspiel' "$saved" || fail "the saved sheet is not marked as the network game's"
[ "$(sha256sum < "$work/host/home/.local/share/SKAT/Spiellisten/Aktuell.skt")" = "$host_list" ] ||
  fail "saving the network sheet wrote over the host's list"
on host skat_focus "$sheet_window" || true
keys host Escape
on host skat_gone "$sheet_window" || fail "the host's sheet window did not close with Escape"
focus host
echo "host saved the network sheet ($(rows_in "$saved") games) through its sheet window"

# Bert is killed once his game is in the bidding or the card play.
bert_connection=$(sed -n 's/^Connection \([0-9]*\) joined at slot 2$/\1/p' "$work/host/out" | tail -n1)
bert_state() {
  grep -a -A1 "^out $bert_connection " "$work/host/frames" | grep -a -o ' ZI="[0-9]*"' | tail -n1 | tr -dc '0-9'
}
until [[ "$(bert_state)" =~ ^(4|6|8|9)$ ]]; do
  [ $((SECONDS - start)) -le "$limit" ] || fail "the next game did not begin"
  play_round
done

# One guest dies in the middle of the game: the host tells of the lost
# seat, closes the table and goes on working at its own list.
for name in host anna bert; do shot "$name" "lan-$name.png"; done
state=$(bert_state)
{ kill -KILL "${pid[bert]}" && wait "${pid[bert]}"; } 2> /dev/null || true
case $state in 4) phase=bidding ;; 6) phase="the game's announcement" ;; *) phase="card play" ;; esac
echo "Bert (pid ${pid[bert]}) killed with SIGKILL in game $((rows + 1)), during the $phase"
wait_for_output host 'left the network table' || fail "the host did not report the lost seat"
rows=$(sheet_rows host)
echo "host: $(grep -m1 'left the network table' "$work/host/out")"
# The host's and Anna's notices of the table's end are confirmed; then each
# is told where the network game's games are kept, and confirms that too.
host_notice=$(notice_of host)
anna_notice=$(notice_of anna)
shot host lan-host-seat-lost.png
confirm host "$host_notice"
confirm anna "$anna_notice"
for name in host anna; do
  wait_for_output "$name" "sheet is kept in" || fail "$name was not told where the network game's games are kept"
done
host_notice=$(notice_of host)
anna_notice=$(notice_of anna)
shot host lan-host-sheet-kept.png
shot anna lan-guest-sheet-kept.png
confirm host "$host_notice"
confirm anna "$anna_notice"
for name in host anna; do
  alive "$name" || fail "$name ended before quitting"
  SKAT_QUIT_KEYS=$quit_keys on "$name" skat_quit_by_menu || fail "$name did not end through its menu"
  status=0
  wait "${pid[$name]}" || status=$?
  [ "$status" = 0 ] || fail "$name ended with status $status"
  echo "$name quit through its menu"
done

# Every program named the same player forehand, middlehand and rearhand.
roles_of() { grep -a '^Roles: ' "$work/$1/out" || true; }
played=$(roles_of bert | wc -l)
[ "$played" -ge "$rows" ] || fail "Bert showed roles in $played games, not in $rows"
for name in host anna; do
  [ "$(roles_of "$name" | head -n "$played")" = "$(roles_of bert)" ] || {
    diff <(roles_of "$name") <(roles_of bert) >&2 || true
    fail "$name and Bert do not name the same roles"
  }
done

# Every score sheet: the hosted table's, and the last one each guest took.
python3 "$root/scripts/check-sheet.py" "$work/host/sheet.skt" > /dev/null || fail "the hosted table's sheet has faulty rows"
for name in anna bert; do
  [ "$(sheet_rows "$name")" = "$rows" ] || fail "$name's sheet holds $(sheet_rows "$name") games, not $rows"
  python3 "$root/scripts/check-sheet.py" "$work/$name/sheet.skt" > /dev/null || fail "$name's sheet has faulty rows"
done

# The host's own list is back and kept as it was.
host_sheet=$(sheet_of host)
[ -n "$host_sheet" ] || fail "the host's own list is gone"
kept=$(rows_in "$host_sheet")
[ "$kept" = "$host_rows" ] || fail "the host's own list holds $kept games, not its $host_rows"
[ "$(sha256sum < "$host_sheet")" = "$host_list" ] || fail "the host's own list was written over"
python3 "$root/scripts/check-sheet.py" "$host_sheet" > /dev/null || fail "the host's own list has faulty rows"

# Every program's settlement panel of every game showed that game of the
# host's sheet: who played (the user's own game as such), the game, its
# value, won or lost. Passed-in games have no settlement.
python3 - "$work/host/sheet.skt" "$(dirname "$SKAT_BIN")/Ressourcen/Skat_Text.xml" "$language" \
  Hanna="$work/host/out" Anna="$work/anna/out" Bert="$work/bert/out" << 'PY' || fail "a seat's settlement showed another game"
import sys, xml.etree.ElementTree as ET
sheet, texts, language = sys.argv[1:4]
text = {}
for entry in ET.parse(texts).getroot().iter('Text'):
    text[entry.get('Name')] = entry.get(language) if entry.get('language') == 'multi' else entry.get('all')
suits = ['Kreuz', 'Pik', 'Herz', 'Karo']
names_of_type = {t + 1: {text['Farbe_' + s], text['Farbe_' + s + '_deutsch']} for t, s in enumerate(suits)}
names_of_type.update({5: {text['Spieltyp_Grand']}, 6: {text['Spieltyp_Grand']}, 7: {text['Spieltyp_Null']}})
won = {text[k] for k in ('Dialog_Abr_Gewonnen', 'Dialog_Abr_Gewonnen_61', 'Dialog_Abr_Gewonnen_61_b',
                         'Dialog_Abr_Gewonnen_schneider')}
lost = {text[k] for k in ('Dialog_Abr_Verloren', 'Dialog_Abr_Verloren_60', 'Dialog_Abr_Verloren_bis45',
                          'Dialog_Abr_Verloren_bis35')}
root = ET.parse(sheet).getroot()
# The sheet names the players by slot; a row names its declarer by seat
# (slot k plays seat k + 1).
slots = [root.find('Namen').get('Spieler%d' % n) for n in (1, 2, 3)]
players = [slots[(seat + 2) % 3] for seat in range(3)]
games = []
for row in root.findall('./Spiele/Spiel'):
    kind = int(row.get('TR', '0'))
    fields = row.get('STR').split()
    if kind:
        games.append((kind, int(fields[0]), int(fields[3]), row.get('ALSP_AUFGEGEBEN') == '1'))
faults = []
for seat in sys.argv[4:]:
    user, out = seat.split('=', 1)
    with open(out, encoding='utf-8', errors='replace') as log:
        shown = [line.rstrip('\n').split('|')[1:] for line in log if line.startswith('Settlement shown: ')]
    if len(shown) < len(games):
        faults.append('%s: %d settlements shown, %d games' % (user, len(shown), len(games)))
    for n, ((kind, declarer, value, given_up), panel) in enumerate(zip(games, shown), 1):
        who, game, result, verdict = (part.strip() for part in panel)
        if kind == 8:
            expected = who == text['Spieltyp_Ramsch']
        else:
            name = players[declarer]
            says = text['Dialog_Abr_Du_hast_gespielt'] if name == user else name + ' ' + text['Dialog_Abr_spielte']
            gone = value < 0 or (value == 0 and given_up)
            expected = (who == says and game in names_of_type[kind] and result == str(value)
                        and verdict in (lost if gone else won))
        if not expected:
            faults.append('%s, game %d: the panel showed "%s" "%s" "%s" "%s"; the sheet: %s' %
                          (user, n, who, game, result, verdict, (kind, players[declarer], value)))
if len({declarer for kind, declarer, value, given_up in games if kind != 8}) < 2:
    faults.append('every game had the same declarer')
for fault in faults:
    print(fault, file=sys.stderr)
if not faults:
    print('settlements of %d games agree on %d seats' % (len(games), len(sys.argv) - 4))
sys.exit(1 if faults else 0)
PY

# Every seat keeps the network game's games in a file of their own beside
# its user's lists: the host and Anna where they were told when the table
# closed, Bert (killed in the middle of a game) where his program wrote it.
# Bert's is known by what it holds (its name is in the language played),
# apart from the sheet the host saved under a name of its own.
kept_sheet_of() {
  local name=$1 file
  file=$(sed -n "s/^The network game's sheet is kept in //p" "$work/$name/out" | tail -n1)
  [ -n "$file" ] || file=$(grep -l -s '<Netzwerkspiel' "$work/$name/home/.local/share/SKAT/Spiellisten/"*.skt |
    grep -v '/Netzwerk\.skt$' | head -n1 || true)
  echo "$file"
}
for name in host anna bert; do
  kept_file=$(kept_sheet_of "$name")
  [ -n "$kept_file" ] && [ -f "$kept_file" ] || fail "$name kept no network sheet"
  [ "$(dirname "$kept_file")" = "$work/$name/home/.local/share/SKAT/Spiellisten" ] ||
    fail "$name's network sheet $kept_file is not beside the user's lists"
  case $(basename "$kept_file") in Aktuell.skt | LfdSpiel.skt) fail "$name's network sheet went into $kept_file" ;; esac
  [ "$(rows_in "$kept_file")" = "$rows" ] || fail "$name's network sheet holds $(rows_in "$kept_file") games, not $rows"
  grep -q '<Netzwerkspiel' "$kept_file" || fail "$name's kept sheet is not marked as the network game's"
  python3 "$root/scripts/check-sheet.py" "$kept_file" > /dev/null || fail "$name's network sheet has faulty rows"
done

report=$(python3 "$root/scripts/check-frames.py" "$work/host/frames" "$work/host/sheet.skt") || {
  echo "$report"
  fail "frames to a seat showed hidden cards"
}
frames=$(echo "$report" | sed -n 's/.*frames checked \([0-9]*\),.*/\1/p' | tail -n1)
hidden=$(echo "$report" | sed -n 's/.*hidden cards sent \([0-9]*\).*/\1/p' | tail -n1)
echo "LAN game: 3 processes, $rows complete games on every score sheet, frames checked $frames, hidden cards sent $hidden, roles agree, host's list kept ($kept rows), rejoined after a cancel, dialogs fresh, user's list untouched by the network sheet, settlements agree on every seat, network sheet kept ($rows games), the highest bid settled"

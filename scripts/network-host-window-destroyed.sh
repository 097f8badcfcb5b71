#!/usr/bin/env bash
# Whatever ends the host dialog, the host is never left waiting on it: two
# Skat programs, each in an Xvfb of its own at 1024x768 with a home of its
# own; Anna opens "Neues Netzwerkspiel starten", Bert connects to
# 127.0.0.1 and takes a seat; then another program destroys Anna's dialog
# window ("xdotool windowclose", XDestroyWindow). Anna must be asked as
# after "Abbrechen" (network-host-window-destroyed-asked-<de|en>.png): "Nein"
# brings the dialog back, destroyed again and answered "Ja" the table
# closes, Bert is told (network-host-window-destroyed-guest-<de|en>.png),
# and Anna's game window takes keys again (Ctrl+E opens the settings) and
# ends through its menu. Pictures go to the given folder (default: a
# scratch folder). SKAT_DISPLAYS gives the two X display numbers (default
# 250 251); SKAT_LANGUAGE=English runs in English. The last line:
#   host dialog destroyed: asked, came back, table closed, guest told, host takes keys
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$(mktemp -d)}
mkdir -p "$out"
source "$root/scripts/skat-session.sh"
[ -x "$SKAT_BIN" ] || bash "$root/scripts/build.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/skat-Jürgen-XXXXXX")
pids=()
xvfb_pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do { kill -KILL "$p" && wait "$p"; } 2> /dev/null || true; done
  # The X servers end on their own signal, which takes their lock files along.
  for p in "${xvfb_pids[@]}"; do { kill -TERM "$p" && wait "$p"; } 2> /dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_DOCUMENTS_DIR
fail() { skat_fail "host dialog destroyed: $*" anna="$work/anna/out" bert="$work/bert/out"; }

if [ "${SKAT_LANGUAGE:-}" = English ]; then
  language=en menu=alt+g host_key=h join_key=j host_title="Start a new network game" join_title="Join a network game"
  quit="alt+g x" settings_title="Settings" yes=alt+y no=alt+n
else
  language=de menu=alt+s host_key=w join_key=n host_title="Neues Netzwerkspiel starten" join_title="An Netzwerkspiel teilnehmen"
  quit="alt+s e" settings_title="Einstellungen" yes=alt+j no=alt+n
fi
SKAT_NETWORK_PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
export SKAT_NETWORK_PORT
read -r -a displays <<< "${SKAT_DISPLAYS:-250 251}"
declare -A display pid win

start() { # name user display
  local name=$1
  mkdir -p "$work/$name"
  skat_home "$work/$name/home" "$2"
  Xvfb ":$3" -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
  xvfb_pids+=($!)
  display[$name]=":$3"
  skat_wait env DISPLAY=":$3" xdotool getdisplaygeometry > /dev/null 2>&1 || fail "no X display :$3"
  HOME="$work/$name/home" DISPLAY=":$3" SKAT_FIXED_SEED=11 SKAT_LAYOUT_DUMP="$work/$name/drawn" \
    "$SKAT_BIN" > "$work/$name/out" 2>&1 &
  pid[$name]=$!
  pids+=("${pid[$name]}")
  win[$name]=$(on "$name" skat_window '^Skat') || fail "no game window of $name"
  skat_wait skat_table_drawn "$work/$name/drawn" || fail "$name's window drew no table"
  on "$name" skat_focus "${win[$name]}" || true
}
on() {
  local name=$1
  shift
  DISPLAY="${display[$name]}" SKAT_WIN="${win[$name]:-}" SKAT_PID="${pid[$name]:-}" "$@"
}
shot() { DISPLAY="${display[$1]}" import -window root "$out/$2"; }
# The game menu's entry KEY: pressed again while its window TITLE has not
# come (a busy program or a window still coming up swallows a key for good);
# a menu already open gets only the entry's key. Prints the window.
open_dialog() { # name key title
  skat_key_step=menu_entry on "$1" skat_press_until "$2" skat_shown "^$3\$" || fail "$1's game menu opened no \"$3\""
}
menu_entry() {
  local w
  for w in $(xdotool search --onlyvisible --class skat 2> /dev/null || true); do
    if xprop -id "$w" _NET_WM_WINDOW_TYPE 2> /dev/null | grep -q '_MENU'; then
      skat_key "$1"
      return
    fi
  done
  skat_focus "$SKAT_WIN" || true
  skat_key "$menu" "$1"
}
click() { on "$1" skat_click "$2" "$3" "$4" || fail "$1's window to click in is gone"; }

start anna Anna "${displays[0]}"
host=$(open_dialog anna "$host_key" "$host_title")
start bert Bert "${displays[1]}"
join=$(open_dialog bert "$join_key" "$join_title")
on bert skat_focus "$join" || true
sleep 1
click bert "$join" 430 181 # "Verbinden" to the address offered
seated() { grep -q "joined at slot 1\$" "$work/anna/out"; }
for try in 1 2 3; do
  sleep 2
  click bert "$join" 440 382 # "Teilnehmen"
  SKAT_WAIT_SECONDS=20 skat_wait seated && break
  [ "$try" -lt 3 ] || fail "Bert was not seated"
done

# Another program destroys the host dialog's window: Anna is asked.
asked() { # the question over Anna's game window, the dialog gone
  local w
  w=$(on anna skat_over_table) || return 1
  [ "$w" != "$host" ] && echo "$w"
}
on anna xdotool windowclose "$host"
question=$(skat_wait asked) || fail "nothing was asked after the dialog's window was destroyed"
shot anna "network-host-window-destroyed-asked-$language.png"
on anna skat_focus "$question" || true
on anna skat_key "$no"
host=$(on anna skat_window "^$host_title\$") || fail "the dialog did not come back after \"Nein\""
kill -0 "${pid[bert]}" || fail "Bert ended"
on anna xdotool windowclose "$host"
question=$(skat_wait asked) || fail "nothing was asked the second time"
on anna skat_focus "$question" || true
on anna skat_key "$yes"
told=$(on bert skat_question) || fail "Bert was not told that the table closed"
shot bert "network-host-window-destroyed-guest-$language.png"
on bert skat_focus "$told" || true
on bert skat_key Return
# Anna's game window takes keys again.
on anna skat_focus "${win[anna]}" || fail "Anna's game window does not take the keys"
on anna skat_key ctrl+e
settings=$(on anna skat_window "^$settings_title") || fail "Anna's game window took no key"
on anna skat_close "$settings" Escape || fail "Anna's settings stay open"
SKAT_QUIT_KEYS=$quit on anna skat_quit_by_menu || fail "Anna did not end through her menu"
echo "host dialog destroyed: asked, came back, table closed, guest told, host takes keys"

#!/usr/bin/env bash
# What the network dialogs say to input they cannot use, under Xvfb at
# 1024x768, in German and English; each picture is one start of Skat with a
# fresh home, driven by xdotool:
#   network-join-no-table-<de|en>.png   "Verbinden" to 127.0.0.1 where another
#       program takes the connection but no Skat table answers: the message
#       over the join dialog once the connection was closed, and
#       network-join-no-table-status-<de|en>.png the dialog after "OK"
#   network-join-port-typed-<de|en>.png "127.0.0.1:39371" typed into the
#       address field: the status line says the field takes no port
#   network-host-port-taken-<de|en>.png the game's port is held by another
#       program: the message instead of the host dialog
#   network-host-bad-port-<de|en>.png   SKAT_NETWORK_PORT=70000: the message
# in docs/screenshots/ or the given folder. SKAT_XVFB_SERVERNUM picks the X
# display's number (else the first free one).
#   scripts/network-input-screenshots.sh [output folder]
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs/screenshots}
build=${SKAT_BUILD_DIR:-$root/build}
skat=$build/skat/windows/Skat
mkdir -p "$out"
cmake --build "$build" --target Skat > /dev/null

# shellcheck source=fresh-home.sh
source "$root/scripts/fresh-home.sh"

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# shot LANGUAGE NAME PORT KEYS-KIND [SILENT-LISTENER] [TYPED ADDRESS] [WAIT]
#   KEYS-KIND: join (opens the join dialog, types the address, "Verbinden")
#   or host (opens the host dialog); a listener that accepts and says
#   nothing holds PORT while Skat runs when SILENT-LISTENER is 1.
shot() {
  local language=$1 name=$2 port=$3 kind=$4 listen=${5:-0} address=${6:-127.0.0.1} wait=${7:-2}
  local home fb listener=
  home=$(fresh_home "$language" Bert)
  fb=$(mktemp -d)
  if [ "$listen" = 1 ]; then
    python3 -c '
import socket, sys, time
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("0.0.0.0", int(sys.argv[1]))); s.listen(4)
held = []
while True:
    c, _ = s.accept(); held.append(c)
' "$port" &
    listener=$!
    sleep 0.5
  fi
  local keys title
  if [ "$kind" = join ]; then
    keys="alt+s n" title="An Netzwerkspiel teilnehmen"
    [ "$language" = en ] && keys="alt+g j" title="Join a network game"
  else
    keys="alt+s w" title="Neues Netzwerkspiel starten"
    [ "$language" = en ] && keys="alt+g h" title="Start a new network game"
  fi
  local display=(-a)
  [ -z "${SKAT_XVFB_SERVERNUM:-}" ] || display=(-n "$SKAT_XVFB_SERVERNUM")
  xvfb-run "${display[@]}" -s "-screen 0 1024x768x24 -fbdir $fb" bash -c '
    skat=$1 fb=$2 home=$3 kind=$4 keys=$5 title=$6 address=$7 wait=$8
    HOME=$home/home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data SKAT_FIXED_SEED=11 "$skat" &
    pid=$!
    trap "kill -KILL $pid 2>/dev/null || true" EXIT
    xdotool mousemove 1023 767
    sleep 4
    win=$(xdotool search --sync --onlyvisible --name "^Skat" | head -n1)
    xdotool windowfocus "$win" 2>/dev/null || true
    xdotool key $keys
    if [ "$kind" = join ]; then
      dialog=$(timeout 10 xdotool search --sync --onlyvisible --name "^$title\$" | head -n1)
      [ -n "$dialog" ] || { echo "no join dialog" >&2; exit 1; }
      xdotool windowmove "$dialog" 256 180
      sleep 1
      eval "$(xdotool getwindowgeometry --shell "$dialog")"
      # The address field, then "Verbinden".
      xdotool mousemove $((X + 290)) $((Y + 181)) click --repeat 3 1
      xdotool key ctrl+a BackSpace
      xdotool type "$address"
      xdotool mousemove $((X + 430)) $((Y + 181)) click 1
      xdotool mousemove 1023 767
    fi
    sleep "$wait"
    cp "$fb/Xvfb_screen0" "$fb/shot.xwd"
    # The message closed: what the dialog says then.
    if [ "$kind" = join ]; then
      xdotool key Return
      sleep 1
      cp "$fb/Xvfb_screen0" "$fb/after.xwd"
    fi
  ' _ "$skat" "$fb" "$home" "$kind" "$keys" "$title" "$address" "$wait"
  [ -z "$listener" ] || kill "$listener" 2> /dev/null || true
  python3 "$root/scripts/xwd-to-png.py" "$fb/shot.xwd" "$out/network-$name-$language.png"
  if [ "$name" = join-no-table ]; then
    python3 "$root/scripts/xwd-to-png.py" "$fb/after.xwd" "$out/network-$name-status-$language.png"
  fi
  rm -rf "$home" "$fb"
}

for language in ${SKAT_SCREENSHOT_LANGUAGES:-de en}; do
  port=$(free_port)
  SKAT_NETWORK_PORT=$port shot "$language" join-no-table "$port" join 1 127.0.0.1 8
  port=$(free_port)
  SKAT_NETWORK_PORT=$port shot "$language" join-port-typed "$port" join 0 127.0.0.1:39371 2
  port=$(free_port)
  SKAT_NETWORK_PORT=$port shot "$language" host-port-taken "$port" host 1
  SKAT_NETWORK_PORT=70000 shot "$language" host-bad-port 0 host 0
done
echo "saved $out/network-{join-no-table,join-no-table-status,join-port-typed,host-port-taken,host-bad-port}-*.png"

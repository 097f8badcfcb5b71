#!/usr/bin/env bash
# What the network dialogs say to input they cannot use, under Xvfb at
# 1024x768, in German and English; each picture is one start of Skat with a
# fresh home, driven by xdotool:
#   network-join-no-table-<de|en>.png   "Verbinden" to 127.0.0.1 where another
#       program takes the connection but no Skat table answers: the message
#       over the join dialog once the connection was closed, and
#       network-join-no-table-status-<de|en>.png the dialog after "OK"
#   network-join-web-server-<de|en>.png, network-join-ssh-<de|en>.png (and
#       their -status pictures) the same where a web server answers with its
#       reply, or an SSH server with its banner, and closes the connection
#   network-join-waiting-<de|en>.png    the silent program a second after
#       "Verbinden": connected, waiting for the host's answer, "Teilnehmen"
#       disabled
#   network-join-port-typed-<de|en>.png "127.0.0.1:39371" typed into the
#       address field: the status line says the field takes no port
#   network-join-ipv6-<de|en>.png       "::1" typed: the status line says
#       that the program speaks IPv4 only
#   network-host-port-taken-<de|en>.png the game's port is held by another
#       program: the message instead of the host dialog
#   network-start-host-port-taken-<de|en>.png the same port held at a start
#       with SKAT_NETWORK_START=host: the message over the game window
#   network-host-bad-port-<de|en>.png   SKAT_NETWORK_PORT=70000: the message
# in docs/screenshots/ or the given folder. SKAT_XVFB_SERVERNUM picks the X
# display's number (else the first free one), SKAT_SCREENSHOT_PORT the first
# port the runs take (else free ones).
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

# A free port, or with SKAT_SCREENSHOT_PORT set the next one from there on
# (for machines where each user has a range of ports of their own).
# Sets port.
next_port=${SKAT_SCREENSHOT_PORT:-}
take_port() {
  if [ -n "$next_port" ]; then
    port=$next_port
    next_port=$((next_port + 1))
    return
  fi
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
}

# shot LANGUAGE NAME PORT KEYS-KIND [LISTENER] [TYPED ADDRESS] [WAIT] [AFTER]
#   KEYS-KIND: join (opens the join dialog, types the address, "Verbinden"),
#   host (opens the host dialog) or none (the start itself, as
#   SKAT_NETWORK_START says); LISTENER holds PORT while Skat runs: 1 takes
#   connections and says nothing, web answers as a web server, ssh as an SSH
#   server (each then closes the connection), 0 none. AFTER 1: a second
#   picture once the message was closed with Return.
shot() {
  local language=$1 name=$2 port=$3 kind=$4 listen=${5:-0} address=${6:-127.0.0.1} wait=${7:-2} after=${8:-0}
  local home fb listener=
  home=$(fresh_home "$language" Bert)
  fb=$(mktemp -d)
  if [ "$listen" != 0 ]; then
    python3 -c '
import socket, sys
kind = sys.argv[2]
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("0.0.0.0", int(sys.argv[1]))); s.listen(4)
held = []
while True:
    c, _ = s.accept()
    if kind == "1":
        held.append(c)
        continue
    if kind == "ssh":
        c.sendall(b"SSH-2.0-OpenSSH_9.2p1 Debian-2+deb12u3\r\n")
    c.recv(4096)
    c.sendall(b"HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
              if kind == "web" else b"Invalid SSH identification string.\r\n")
    c.close()
' "$port" "$listen" &
    listener=$!
    sleep 0.5
  fi
  local keys title
  if [ "$kind" = join ]; then
    keys="alt+s n" title="An Netzwerkspiel teilnehmen"
    [ "$language" = en ] && keys="alt+g j" title="Join a network game"
  elif [ "$kind" = none ]; then
    keys="" title=""
  else
    keys="alt+s w" title="Neues Netzwerkspiel starten"
    [ "$language" = en ] && keys="alt+g h" title="Start a new network game"
  fi
  local display=(-a)
  [ -z "${SKAT_XVFB_SERVERNUM:-}" ] || display=(-n "$SKAT_XVFB_SERVERNUM")
  xvfb-run "${display[@]}" -s "-screen 0 1024x768x24 -fbdir $fb" bash -c '
    skat=$1 fb=$2 home=$3 kind=$4 keys=$5 title=$6 address=$7 wait=$8 after=$9
    HOME=$home/home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data SKAT_FIXED_SEED=11 "$skat" &
    pid=$!
    trap "kill -KILL $pid 2>/dev/null || true" EXIT
    xdotool mousemove 1023 767
    sleep 4
    win=$(xdotool search --sync --onlyvisible --name "^Skat" | head -n1)
    xdotool windowfocus "$win" 2>/dev/null || true
    [ -z "$keys" ] || xdotool key $keys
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
    if [ "$after" = 1 ]; then
      xdotool key Return
      sleep 1
      cp "$fb/Xvfb_screen0" "$fb/after.xwd"
    fi
  ' _ "$skat" "$fb" "$home" "$kind" "$keys" "$title" "$address" "$wait" "$after"
  [ -z "$listener" ] || kill "$listener" 2> /dev/null || true
  python3 "$root/scripts/xwd-to-png.py" "$fb/shot.xwd" "$out/network-$name-$language.png"
  if [ "$after" = 1 ]; then
    python3 "$root/scripts/xwd-to-png.py" "$fb/after.xwd" "$out/network-$name-status-$language.png"
  fi
  rm -rf "$home" "$fb"
}

for language in ${SKAT_SCREENSHOT_LANGUAGES:-de en}; do
  take_port
  SKAT_NETWORK_PORT=$port shot "$language" join-no-table "$port" join 1 127.0.0.1 8 1
  take_port
  SKAT_NETWORK_PORT=$port shot "$language" join-web-server "$port" join web 127.0.0.1 2 1
  take_port
  SKAT_NETWORK_PORT=$port shot "$language" join-ssh "$port" join ssh 127.0.0.1 2 1
  take_port
  SKAT_NETWORK_PORT=$port shot "$language" join-waiting "$port" join 1 127.0.0.1 1
  take_port
  SKAT_NETWORK_PORT=$port shot "$language" join-port-typed "$port" join 0 127.0.0.1:39371 2
  take_port
  SKAT_NETWORK_PORT=$port shot "$language" join-ipv6 "$port" join 0 ::1 2
  take_port
  SKAT_NETWORK_PORT=$port shot "$language" host-port-taken "$port" host 1
  take_port
  SKAT_NETWORK_PORT=$port SKAT_NETWORK_START=host shot "$language" start-host-port-taken "$port" none 1 127.0.0.1 3
  SKAT_NETWORK_PORT=70000 shot "$language" host-bad-port 0 host 0
done
echo "saved $out/network-{join-no-table,join-no-table-status,join-web-server,join-web-server-status,join-ssh,join-ssh-status,join-waiting,join-port-typed,join-ipv6,host-port-taken,start-host-port-taken,host-bad-port}-*.png"

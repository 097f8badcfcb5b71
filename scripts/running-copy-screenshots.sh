#!/usr/bin/env bash
# The one copy per home, as users on one machine meet it, under Xvfb at
# 1024x768; run as root (the user is uid 65534 with setpriv, whose home ends
# in "Jürgen"):
#   1. another account listens on the running copy's old name before the
#      user's first start; a list started later must reach the user's copy
#      and nothing the other account;
#   2. a lock file of root's (a start under sudo): two starts of the user
#      give one table;
#   3. root's copy runs with the user's home: the user's start says so
#      (German) and ends with 1;
#   4. the user's copy is stopped and the home is English: a later start
#      answers within some 15 s, in English, and ends with 1.
# The boxes of 3 and 4 are pictured (running-copy-*.png in docs/screenshots/
# or the given folder). The last line:
#   running copy: nothing to the other account, one table on root's lock, root's copy named, stopped copy told in N s
# SKAT_DISPLAY sets the Xvfb display number (default a free one).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs/screenshots}
build=${SKAT_BUILD_DIR:-$root/build}
[ -x "$build/skat/windows/Skat" ] || cmake --build "$build" --target Skat
[ "$(id -u)" = 0 ] || { echo "running copy: run as root (another account, root's lock file)" >&2; exit 1; }
mkdir -p "$out"
display=(-a)
[ -n "${SKAT_DISPLAY:-}" ] && display=(-n "$SKAT_DISPLAY")

xvfb-run "${display[@]}" -s "-screen 0 1024x768x24" bash -c '
set -euo pipefail
root=$1 out=$2 build=$3
source "$root/scripts/skat-session.sh"
SESSION_DIR=$(mktemp -d)
chmod 755 "$SESSION_DIR"
pids=()
trap "kill -CONT \${pids[*]} 2>/dev/null; kill -9 \${pids[*]} 2>/dev/null; rm -rf \"\$SESSION_DIR\"" EXIT
fail() { skat_fail "running copy: $1" "first=$SESSION_DIR/first.out" "later=$SESSION_DIR/later.out"; }
skat=$build/skat/windows/Skat
list=$build/skat/windows/Ressourcen/Spiellisten/Beispielliste.skt

# A fresh home of the user (language as given), its data folder made.
home() {
  HOME=$SESSION_DIR/$1/Jürgen
  SKAT_LANGUAGE=${2:-}
  skat_home "$HOME"
  mkdir -p "$HOME/.local/share/SKAT"
  cp "$list" "$HOME/Abend.skt"
  [ -z "${XAUTHORITY:-}" ] || cp "$XAUTHORITY" "$HOME/.Xauthority"
  chown -R 65534:65534 "$SESSION_DIR/$1"
  data=$HOME/.local/share/SKAT
}
# The commands that run a program as the user or as root in that home.
as() {
  if [ "$1" = user ]; then
    who=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$HOME" XAUTHORITY="$HOME/.Xauthority")
  else
    who=(env HOME="$HOME")
  fi
}
# Starts the program in the background as "user" or "root": sets pid.
start() {
  local log=$2
  as "$1"
  shift 2
  "${who[@]}" "$skat" "$@" >"$SESSION_DIR/$log.out" 2>&1 &
  pid=$!
  pids+=("$pid")
}
# The window of the process, once it shows one; false at once when it ended.
shown() {
  xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n1 | grep . && return 0
  kill -0 "$1" 2>/dev/null || exit 1
  return 1
}
tables() { xdotool search --onlyvisible --name "^SKAT Quorvenel" 2>/dev/null | wc -l; }
ended() { ! kill -0 "$1" 2>/dev/null; }
stop() { kill -CONT "$1" 2>/dev/null || true; kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }

# 1. Another account on the old name, then the first start and a list.
home listener
name=$(python3 -c "
import os, sys
p = os.path.realpath(sys.argv[1]).encode()
h = 14695981039346656037
for b in p: h = ((h ^ b) * 1099511628211) & 0xffffffffffffffff
print(\"skat-65534-%016x\" % h)" "$data")
setpriv --reuid=65533 --regid=65533 --clear-groups /usr/bin/python3 -c "
import socket, sys
s = socket.socket(socket.AF_UNIX); s.bind(\"\\0\" + sys.argv[1]); s.listen(8)
print(\"listening\", flush=True)
while True:
    c, _ = s.accept(); c.settimeout(1); n = 0
    try:
        while True:
            b = c.recv(4096)
            if not b: break
            n += len(b)
    except socket.timeout: pass
    print(\"received\", n, flush=True)
    try: c.send(b\"1\")
    except OSError: pass
    c.close()" "$name" >"$SESSION_DIR/other.out" 2>&1 &
pids+=("$!")
disown "$!" # ended by the trap, without a word
skat_wait grep -q listening "$SESSION_DIR/other.out" || fail "the other account does not listen"
start user first
first=$pid
skat_wait shown "$first" >/dev/null || fail "the first start shows no window"
as user
"${who[@]}" "$skat" --OPEN "$HOME/Abend.skt" >"$SESSION_DIR/later.out" 2>&1 || fail "the later start with a list ended with $?"
if grep -q "received [1-9]" "$SESSION_DIR/other.out"; then fail "the other account received the request"; fi
stop "$first"

# 2. Root'"'"'s lock file: two starts, one table.
home lockfile
touch "$data/Skat.lock"
chmod 600 "$data/Skat.lock"
start user first
first=$pid
skat_wait shown "$first" >/dev/null || fail "the first start shows no window"
start user later
later=$pid
skat_wait ended "$later" || fail "the second start on root'"'"'s lock file runs on"
[ "$(tables)" = 1 ] || fail "$(tables) tables on one home"
stop "$first"

# 3. Root'"'"'s copy holds the home; the user starts.
home rootcopy
start root first
first=$pid
skat_wait shown "$first" >/dev/null || fail "root'"'"'s copy shows no window"
start user later
later=$pid
box=$(skat_wait shown "$later") || fail "the user'"'"'s start says nothing"
sleep 1
skat_session_shot "$out/running-copy-other-account-de.png"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key --window "$box" Return 2>/dev/null || true
wait "$later" && fail "the user'"'"'s start ended with 0" || true
stop "$first"

# 4. A stopped copy and an English home.
home stopped English
start user first
first=$pid
skat_wait shown "$first" >/dev/null || fail "the first start shows no window"
kill -STOP "$first"
began=$SECONDS
start user later
later=$pid
box=$(SKAT_WAIT_SECONDS=60 skat_wait shown "$later") || fail "the later start says nothing within a minute"
told=$((SECONDS - began))
[ "$told" -le 25 ] || fail "the later start was told only after $told s"
sleep 1
skat_session_shot "$out/running-copy-not-answering-en.png"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key --window "$box" Return 2>/dev/null || true
wait "$later" && fail "the later start ended with 0 though nothing started" || true
stop "$first"

echo "running copy: nothing to the other account, one table on root'"'"'s lock, root'"'"'s copy named, stopped copy told in $told s"
' bash "$root" "$out" "$build"

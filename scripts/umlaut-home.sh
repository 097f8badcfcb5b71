#!/usr/bin/env bash
# A German user's home with umlauts in its path, from the install to the
# removal: under Xvfb with a German keyboard, with a fixed seed, as an
# ordinary user (uid 65534 with setpriv when run as root, else the caller)
# whose private home ends in "Jürgen Müller". A lone copy of Setup
# installs the game, the installed game starts, plays a game, saves the
# list as "Spieleabend in München" ("Sichern..."), is quit in the next
# game's card play, starts again (the list and its game must come back)
# and plays that game out; the list is checked with check-sheet.py, and
# the removal must leave nothing of the program. The last line:
#   umlaut home: installed, started, 2 games in "Spieleabend in München.skt", resumed after a restart, removed
# SKAT_SEED sets the first seed (each start takes the next one; default 11),
# SKAT_PLAY_SECONDS the time limit of each step (default 180),
# SKAT_WAIT_SECONDS of each wait for a window or a file (default 180), SKAT_DISPLAY
# the Xvfb display number (default a free one), SKAT_BUILD_DIR the build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
setup=${SKAT_BUILD_DIR:-$root/build}/setup/Setup
source "$root/scripts/skat-session.sh"
source "$root/scripts/skat-play.sh"
skat_rerun_in_xvfb "$0" "$@"
# A German keyboard, as the user's: "ü" has a key of its own, so xdotool
# types it without remapping a spare key while the program reads keys.
setxkbmap de
[ -f "$setup" ] || cmake --build "${SKAT_BUILD_DIR:-$root/build}" --target setup_file >/dev/null
limit=${SKAT_PLAY_SECONDS:-180}
first_seed=$SKAT_SEED

SESSION_DIR=$(mktemp -d)
trap 'skat_session_end; [ -n "${SKAT_KEEP_SESSION:-}" ] || rm -rf "$SESSION_DIR"' EXIT
chmod 755 "$SESSION_DIR"
export HOME="$SESSION_DIR/Jürgen Müller"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_DOCUMENTS_DIR XDG_RUNTIME_DIR
skat_home "$HOME"
mkdir -p "$HOME/Downloads"
cp "$setup" "$HOME/Downloads/Setup" # alone in a folder of its own
# The display's key, readable by the user.
[ -z "${XAUTHORITY:-}" ] || cp "$XAUTHORITY" "$HOME/.Xauthority"
as_user=()
if [ "$(id -u)" = 0 ]; then
  chown -R 65534:65534 "$HOME"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi

fail() { skat_fail "umlaut home: $1" "Skat=$SESSION_DIR/skat.out"; }

# A program of the user's, in the user's environment; without a display
# unless asked (Setup's notices then go to standard output).
run_as_user() {
  local display=()
  if [ "$1" = --display ]; then
    display=(DISPLAY="$DISPLAY" XAUTHORITY="$HOME/.Xauthority")
    shift
  fi
  (cd "$HOME/Downloads" && "${as_user[@]}" env -i HOME="$HOME" PATH=/usr/bin:/bin LANG=de_DE.UTF-8 \
    "${display[@]}" "$@")
}

# 1. The install.
installed=$HOME/.local/opt/skat
run_as_user ./Setup >"$SESSION_DIR/setup.out" 2>&1 || fail "Setup: $(cat "$SESSION_DIR/setup.out")"
grep -qF "Skat ist installiert in $installed." "$SESSION_DIR/setup.out" \
  || fail "Setup said: $(cat "$SESSION_DIR/setup.out")"
echo "Setup: $(cat "$SESSION_DIR/setup.out")"

# 2. The installed game is what skat-session.sh starts, as the user.
SKAT_BIN=$SESSION_DIR/installed-skat
{
  echo '#!/bin/sh'
  printf 'cd %q && exec %s env -i HOME=%q PATH=/usr/bin:/bin LANG=de_DE.UTF-8 DISPLAY=%q XAUTHORITY=%q' \
    "$HOME" "${as_user[*]:-}" "$HOME" "$DISPLAY" "$HOME/.Xauthority"
  printf ' SKAT_FIXED_SEED="$SKAT_FIXED_SEED" SKAT_LAYOUT_DUMP="$SKAT_LAYOUT_DUMP" %q "$@"\n' "$installed/bin/skat"
} >"$SKAT_BIN"
chmod 755 "$SKAT_BIN"
# What the window drew (skat-session.sh waits for it), where the user may write.
export SKAT_LAYOUT_DUMP="$HOME/.cache/skat-drawn.txt"
mkdir -p "$HOME/.cache"
[ -z "${as_user[*]}" ] || chown 65534:65534 "$HOME/.cache"

start_skat
folder=$(find "$HOME" -type d -name Spiellisten 2>/dev/null | head -n1)
[ -d "$folder" ] || fail "no lists folder"
current=$folder/Aktuell.skt
list="$folder/Spieleabend in München.skt"

# Game 1 goes into the current list, which is saved under its name once
# the next game is dealt.
play_one_and_save_as "$current" "Spieleabend in München"
[ "$(rows_of "$list")" -eq 1 ] || fail "\"$(basename "$list")\" was not saved with the first game"

# Game 2: quit in its card play, resumed after a restart, played out.
play_until 8 99
quit_and_resume "$list"
play_out "$list"
skat_session_quit
python3 "$root/scripts/check-sheet.py" "$list" || fail "$(basename "$list") is not as it must be"
games=$(rows_of "$list")
[ "$games" -eq 2 ] || fail "$(basename "$list") holds $games games, not 2"

# 3. The removal: nothing of the program is left, the user's lists and
# settings stay.
run_as_user "$installed/deinstallieren" >"$SESSION_DIR/removal.out" 2>&1 \
  || fail "the removal: $(cat "$SESSION_DIR/removal.out")"
[ "$(cat "$SESSION_DIR/removal.out")" = "Skat ist deinstalliert." ] \
  || fail "the removal said: $(cat "$SESSION_DIR/removal.out")"
left=$(cd "$HOME" && find . -mindepth 1 ! -path ./Downloads ! -path ./Downloads/Setup ! -path ./Documents \
  ! -path ./.Xauthority ! -path ./.config ! -path './.config/*' ! -path ./.local ! -path ./.local/share \
  ! -path ./.local/share/SKAT ! -path './.local/share/SKAT/*' ! -path ./.cache ! -path './.cache/*')
[ -z "$left" ] || fail "the removal left: $left"
[ -z "$(find "$HOME" -name Skat.dmp)" ] || fail "a crash report: $(find "$HOME" -name Skat.dmp)"
echo "umlaut home: installed, started, $games games in \"$(basename "$list")\", resumed after a restart, removed"

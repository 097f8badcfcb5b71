#!/usr/bin/env bash
# Files the user may not read or write, as a user meets them: under Xvfb at
# 1024x768, in German and English, the program runs as an ordinary user
# (uid 65534 with setpriv when run as root, else the caller; root is needed
# for the full disk, a small tmpfs) in a private home ending in
# "Jürgen Müller".
#  1. Aktuell.skt with two games, owned by root with mode 600 (as after a run
#     under sudo): the start must say the list cannot be read and is kept,
#     and keep it byte for byte as Aktuell.skt.unlesbar
#     (file-rights-list-not-readable-<de|en>.png).
#  2. "Sichern..." into a read-only folder and onto a full disk: each says
#     why, and nothing changes: no file is made, the running game keeps
#     naming Aktuell.skt, and the next start goes on with it without a word
#     (file-rights-save-read-only-folder-<de|en>.png,
#     file-rights-save-disk-full-<de|en>.png).
#  3. The bug report of the list's first game, saved into the read-only
#     folder: it must say where and why and ask again; saved then in the
#     documents folder (file-rights-bug-report-read-only-folder-<de|en>.png).
#  4. A damaged SKAT.ini in a settings folder closed to new files: the start
#     must say why it cannot be set aside, and leave it as it is
#     (file-rights-settings-damaged-read-only-folder-<de|en>.png).
#  5. SKAT.ini owned by root with mode 600: the start must say it was set
#     aside unread, and keep it byte for byte as SKAT.ini.unlesbar
#     (file-rights-settings-not-readable-de.png; German only: the language
#     is one of the settings that cannot be read).
# Pictures go to docs/screenshots/ or the given folder. The last line:
#   file rights: lists and settings kept aside, failed saves changed nothing, in de and en
# SKAT_DISPLAY sets the first Xvfb display number (the English run takes the
# next one; default free ones).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs/screenshots}
build=${SKAT_BUILD_DIR:-$root/build}
[ -x "$build/skat/windows/Skat" ] || cmake --build "$build" --target Skat
[ "$(id -u)" = 0 ] || { echo "file rights: run as root (another user's files, a full disk)" >&2; exit 1; }
mkdir -p "$out"
sample=$build/skat/windows/Ressourcen/Spiellisten/Beispielliste.skt

run() {
  local language=$1 display=(-a)
  [ -n "${SKAT_DISPLAY:-}" ] && display=(-n "$((SKAT_DISPLAY + $2))")
  xvfb-run "${display[@]}" -s "-screen 0 1024x768x24" bash -c '
    set -euo pipefail
    root=$1 out=$2 language=$3 sample=$4 build=$5
    source "$root/scripts/skat-session.sh"
    # A German keyboard, as the user has: "ü" has a key of its own.
    setxkbmap de
    SESSION_DIR=$(mktemp -d)
    chmod 755 "$SESSION_DIR"
    export HOME="$SESSION_DIR/Jürgen Müller"
    full="$HOME/Stick"
    cleanup() {
      skat_alive 2>/dev/null && { kill -TERM "$SKAT_PID"; sleep 2; kill -KILL "$SKAT_PID" 2>/dev/null || true; }
      umount "$full" 2>/dev/null || true
      rm -rf "$SESSION_DIR"
    }
    trap cleanup EXIT
    fail() { echo "file rights ($language): $1" >&2; exit 1; }
    if [ "$language" = en ]; then SKAT_LANGUAGE=English; save_title="Save score sheet"; else
      unset SKAT_LANGUAGE; save_title="Spielliste speichern"; fi
    skat_home "$HOME" "Jürgen"
    lists="$HOME/.local/share/SKAT/Spiellisten"
    mkdir -p "$lists" "$HOME/Nur lesen" "$full" "$HOME/.cache"
    # What the game window drew (that it is up), where the user may write.
    export SKAT_LAYOUT_DUMP="$HOME/.cache/drawn.txt"
    python3 - "$sample" "$lists/Aktuell.skt" <<EOF
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
for extra in re.findall(r"\s*<Spiel .*?/>", text)[2:]:
    text = text.replace(extra, "", 1)
open(sys.argv[2], "w", encoding="utf-8").write(text)
EOF
    # A stick that is full: a small tmpfs with no room left.
    mount -t tmpfs -o size=64k tmpfs "$full"
    dd if=/dev/zero of="$full/voll" bs=4k count=64 2>/dev/null || true
    [ -z "${XAUTHORITY:-}" ] || cp "$XAUTHORITY" "$HOME/.Xauthority"
    chown -R 65534:65534 "$HOME"
    chmod 555 "$HOME/Nur lesen"
    chown root:root "$lists/Aktuell.skt"
    chmod 600 "$lists/Aktuell.skt"
    cp -p "$lists/Aktuell.skt" "$SESSION_DIR/list.before"
    SKAT_BIN=$SESSION_DIR/as-user
    {
      echo "#!/bin/sh"
      printf "cd %q && exec setpriv --reuid=65534 --regid=65534 --clear-groups env -i HOME=%q PATH=/usr/bin:/bin" \
        "$HOME" "$HOME"
      printf " LANG=de_DE.UTF-8 DISPLAY=%q XAUTHORITY=%q SKAT_LAYOUT_DUMP=%q" "$DISPLAY" "$HOME/.Xauthority" \
        "$SKAT_LAYOUT_DUMP"
      printf " SKAT_FIXED_SEED=\"\$SKAT_FIXED_SEED\" %q \"\$@\"\n" "$build/skat/windows/Skat"
    } >"$SKAT_BIN"
    chmod 755 "$SKAT_BIN"
    other() { for w in $(xdotool search --onlyvisible --name "^Skat\$" 2>/dev/null || true); do [ "$w" = "$SKAT_WIN" ] || echo "$w"; done; }
    # The message in front is pictured and answered.
    message_shot() {
      local message=""
      for _ in $(seq 1 20); do message=$(other | head -n1); [ -n "$message" ] && break; sleep 0.5; done
      [ -n "$message" ] || fail "no message for $1"
      sleep 1
      skat_session_shot "$out/$1"
      xdotool windowfocus "$message" 2>/dev/null || true
      skat_key Return
      sleep 1
      xdotool windowfocus "$SKAT_WIN" 2>/dev/null || true
    }
    # Ended as a session end ends it: it saves and asks nothing.
    quit() {
      kill -TERM "$SKAT_PID"
      for _ in $(seq 1 30); do skat_alive || return 0; sleep 0.5; done
      fail "Skat did not end"
    }
    # A start that tells something before the game window shows: the
    # message is pictured and answered, then the game window is the one in
    # front.
    start_told() {
      SKAT_FIXED_SEED=$SKAT_SEED "$SKAT_BIN" >"$SESSION_DIR/skat.out" 2>&1 &
      SKAT_PID=$!
      local message
      message=$(timeout 30 xdotool search --sync --onlyvisible --name "^Skat" | head -n1 || true)
      [ -n "$message" ] || fail "no message at the start for $1"
      sleep 1
      skat_session_shot "$out/$1"
      xdotool windowfocus "$message" 2>/dev/null || true
      skat_key Return
      SKAT_WIN=""
      for _ in $(seq 1 40); do
        SKAT_WIN=$(xdotool search --onlyvisible --name "^Skat" 2>/dev/null | grep -vx "$message" | head -n1 || true)
        [ -n "$SKAT_WIN" ] && break
        sleep 0.5
      done
      [ -n "$SKAT_WIN" ] || fail "no game window after the message"
      sleep 2
      xdotool windowfocus "$SKAT_WIN" 2>/dev/null || true
    }
    # A start that tells nothing: the first window is the game window.
    start_untold() {
      skat_session_start
      local width
      width=$(xdotool getwindowgeometry --shell "$SKAT_WIN" | sed -n "s/^WIDTH=//p")
      [ "$width" -ge 800 ] || { skat_session_shot "$out/file-rights-unexpected-$language.png"; fail "a message at the start $1"; }
    }
    in_play() { grep -o "LISTE=\"[^\"]*\"" "$lists/LfdSpiel.skt" 2>/dev/null || true; }

    # 1. The start with a list the user may not read.
    start_told "file-rights-list-not-readable-$language.png"
    cmp -s "$lists/Aktuell.skt.unlesbar" "$SESSION_DIR/list.before" || fail "Aktuell.skt was not kept as it was"
    [ "$(grep -c "<Spiel " "$lists/Aktuell.skt")" = 0 ] || fail "no new list began"

    quit

    # 2. The list readable again (root gave it back), with its two games:
    # "Sichern..." into a read-only folder and onto a full disk.
    cp "$SESSION_DIR/list.before" "$lists/Aktuell.skt"
    chown 65534:65534 "$lists/Aktuell.skt"
    start_untold "after the list was given back"
    before=$(in_play)
    for target in "read-only-folder:$HOME/Nur lesen/Abend in München.skt" "disk-full:$full/Abend in München.skt"; do
      skat_key ctrl+s
      dialog=$(timeout 10 xdotool search --sync --onlyvisible --name "$save_title" | head -n1 || true)
      [ -n "$dialog" ] || fail "no dialog \"$save_title\""
      sleep 1
      xdotool windowfocus "$dialog" 2>/dev/null || true
      xdotool key ctrl+a
      skat_type "${target#*:}"
      skat_key Return
      message_shot "file-rights-save-${target%%:*}-$language.png"
      [ ! -e "${target#*:}" ] || fail "a file was made: ${target#*:}"
      [ "$(in_play)" = "$before" ] || fail "the running game names $(in_play) after a failed save"
    done
    quit
    start_untold "after the failed saves"
    [ "$(in_play)" = "$before" ] || fail "the next start goes on with $(in_play)"
    quit

    # 3. The bug report of the first game of the list: the score sheet (the
    # button at the top left), its first game, the history, "Fehler melden".
    if [ "$language" = en ]; then
      titles=("Game 1 of the score sheet" "Send fault report" "Save the bug report") history_at=276 report_at=330
    else
      titles=("Spiel 1 der Liste" "Fehlerbericht senden" "Fehlerbericht speichern") history_at=320 report_at=392
    fi
    shown() {
      local w
      w=$(timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -n1 || true)
      [ -n "$w" ] || fail "no window \"$1\""
      # Without a window manager a window opened from another may stay
      # behind it.
      xdotool windowraise "$w"
      sleep 1
      xdotool windowfocus "$w" 2>/dev/null || true
    }
    start_untold "before the bug report"
    xdotool mousemove 12 40 click 1
    sleep 1
    xdotool mousemove 100 161 click 1
    xdotool mousemove "$history_at" 50 click 1
    shown "${titles[0]}"
    xdotool mousemove "$report_at" 65 click 1
    shown "${titles[1]}"
    xdotool type --delay 30 "Der Kreuz-Bube fehlt."
    xdotool key alt+s
    refused="$HOME/Nur lesen/Fehlerbericht.txt" saved="$HOME/Documents/Fehlerbericht.txt"
    for place in "$refused" "$saved"; do
      shown "${titles[2]}"
      xdotool key ctrl+a
      skat_type "$place"
      skat_key Return
      if [ "$place" = "$refused" ]; then message_shot "file-rights-bug-report-read-only-folder-$language.png"; fi
    done
    [ ! -e "$refused" ] || fail "a bug report was made in the read-only folder"
    for _ in $(seq 1 20); do [ -s "$saved" ] && break; sleep 0.5; done
    grep -q "Der Kreuz-Bube fehlt." "$saved" || fail "the bug report was not saved in the second place"
    quit

    # 4. A damaged SKAT.ini in a settings folder closed to new files.
    ini="$HOME/.config/Quorvenel/SKAT.ini"
    cp -p "$ini" "$SESSION_DIR/ini.healthy"
    printf "\001 kaputt\n" >>"$ini"
    cp -p "$ini" "$SESSION_DIR/ini.damaged"
    chmod 555 "$HOME/.config/Quorvenel"
    start_told "file-rights-settings-damaged-read-only-folder-$language.png"
    quit
    cmp -s "$ini" "$SESSION_DIR/ini.damaged" || fail "the damaged SKAT.ini was written over"
    chmod 755 "$HOME/.config/Quorvenel"
    cat "$SESSION_DIR/ini.healthy" >"$ini"

    # 5. The start with settings the user may not read.
    if [ "$language" = de ]; then
      ini="$HOME/.config/Quorvenel/SKAT.ini"
      chown root:root "$ini"
      chmod 600 "$ini"
      cp -p "$ini" "$SESSION_DIR/ini.before"
      start_told "file-rights-settings-not-readable-$language.png"
      cmp -s "$ini.unlesbar" "$SESSION_DIR/ini.before" || fail "SKAT.ini was not kept as it was"
      quit
    fi
  ' bash "$root" "$out" "$language" "$sample" "$build"
}

run de 0
run en 1
echo "file rights: lists and settings kept aside, failed saves changed nothing, in de and en"

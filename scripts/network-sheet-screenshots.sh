#!/usr/bin/env bash
# A network evening's kept sheet is not played on: under Xvfb at 1024x768, in
# German and English, a network table's sheet of three games ("Netzwerk
# <date time>.skt", "Network …" in English) lies in the lists folder; at the
# first start the sheet is opened ("Spiel", "Öffnen") with no message and
# must be shown in its window, then its next game is asked for ("Fortsetzen") and the
# program's refusal is saved as network-sheet-not-played-on-<de|en>.png; the
# network sheet must stay byte for byte as it was. Pictures go to
# docs/screenshots/ or the given folder. The last line:
#   network sheet: shown, playing on refused in de and en, the evening's file unchanged
# SKAT_DISPLAY sets the first Xvfb display number (the English run takes the
# next one; default free ones).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs/screenshots}
build=${SKAT_BUILD_DIR:-$root/build}
[ -x "$build/skat/windows/Skat" ] || cmake --build "$build" --target Skat
mkdir -p "$out"
sample=$build/skat/windows/Ressourcen/Spiellisten/Beispielliste.skt

run() {
  local language=$1 display=(-a)
  [ -n "${SKAT_DISPLAY:-}" ] && display=(-n "$((SKAT_DISPLAY + $2))")
  SKAT_LANGUAGE=$([ "$language" = en ] && echo English || echo "") \
    xvfb-run "${display[@]}" -s "-screen 0 1024x768x24" bash -c '
    set -euo pipefail
    source "$1/scripts/skat-session.sh"
    out=$2 language=$3 sample=$4
    [ -n "$SKAT_LANGUAGE" ] || unset SKAT_LANGUAGE
    skat_session_prepare
    trap "skat_session_quit; rm -rf \"\$SESSION_DIR\"" EXIT
    fail() { echo "network sheet ($language): $1" >&2; exit 1; }
    if [ "$language" = en ]; then
      menu=alt+g word=Network title="Open score sheet" shown="Score sheet of the network game"
    else
      menu=alt+s word=Netzwerk title="Spielliste laden" shown="Spielliste des Netzwerkspiels"
    fi
    skat_session_start
    folder=$(find "$HOME" -type d -name Spiellisten | head -n1)
    [ -d "$folder" ] || fail "no lists folder"
    evening="$folder/$word 2026-12-14 20.15.skt"
    # The sample sheet'\''s first three games under the names of a network table.
    python3 - "$sample" "$evening" <<EOF
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
text = re.sub(r"<Namen [^>]*/>", "<Namen Plaetze=\"3\" Spieler1=\"Jürgen\" Spieler2=\"Anna-Lena\" Spieler3=\"Zoë\" Spieler4=\"\"/>\n    <Netzwerkspiel/>", text, count=1)
games = re.findall(r"\s*<Spiel .*?/>", text)
for extra in games[3:]:
    text = text.replace(extra, "", 1)
open(sys.argv[2], "w", encoding="utf-8").write(text)
EOF
    cp "$evening" "$SESSION_DIR/evening.before"
    other() { for w in $(xdotool search --onlyvisible --name "^Skat\$" 2>/dev/null || true); do [ "$w" = "$SKAT_WIN" ] || echo "$w"; done; }
    # At the first start no game runs: "Öffnen" (second in the menu) and the
    # network sheet chosen.
    skat_key "$menu" Down Return
    dialog=$(timeout 10 xdotool search --sync --onlyvisible --name "$title" | head -n1 || true)
    [ -n "$dialog" ] || fail "no dialog \"$title\""
    sleep 1
    xdotool windowfocus "$dialog" 2>/dev/null || true
    xdotool key ctrl+a
    xdotool type --delay 30 "$(basename "$evening")"
    skat_key Return
    sleep 2
    other | grep -q . && fail "a message at opening"
    # The sheet window (the list button at the top left) shows the network
    # sheet.
    xdotool mousemove --window "$SKAT_WIN" 12 40 click 1
    timeout 10 xdotool search --sync --onlyvisible --name "^$shown( - .*)?\$" >/dev/null \
      || fail "the sheet is not shown"
    xdotool windowfocus "$SKAT_WIN" 2>/dev/null || true
    skat_key ctrl+w
    sleep 2
    message=$(other | head -n1)
    [ -n "$message" ] || fail "no message"
    skat_session_shot "$out/network-sheet-not-played-on-$language.png"
    xdotool windowfocus "$message" 2>/dev/null || true
    skat_key Return
    sleep 1
    cmp -s "$evening" "$SESSION_DIR/evening.before" || fail "the network sheet changed"
  ' bash "$root" "$out" "$language" "$sample"
}

run de 0
run en 1
echo "network sheet: shown, playing on refused in de and en, the evening's file unchanged"

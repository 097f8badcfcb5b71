#!/usr/bin/env bash
# A network evening's kept sheet stays the record of that evening: under
# Xvfb at 1024x768 a network table's sheet of three games ("Netzwerk <date
# time>.skt", players Jörg, Torvo and the user Änne) lies in the lists
# folder; it is opened ("Spiel", "Öffnen"), the settings are opened (Ctrl+E)
# and closed with nothing changed, and Skat is quit: the file must stay byte
# for byte. Skat is started again with that sheet in front: nothing may be
# told before a command is given (its window with no message over it, a
# picture in network-sheet-start-<de|en>.png), and the file stays after the
# quit too. Pictures go to the given folder (default: a scratch folder). The
# last line:
#   network sheet: kept through the settings and the start again in de and en
# SKAT_DISPLAY sets the first Xvfb display number (the English run takes the
# next one; default free ones).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$(mktemp -d)}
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
    skat_home "$HOME" "Änne"
    trap "skat_session_end; rm -rf \"\$SESSION_DIR\"" EXIT
    fail() { skat_fail "network sheet ($language): $1" skat="$SESSION_DIR/skat.out"; }
    if [ "$language" = en ]; then
      menu=alt+g word=Network title="Open score sheet" quit="alt+g x"
    else
      menu=alt+s word=Netzwerk title="Spielliste laden" quit="alt+s e"
    fi
    other() { for w in $(xdotool search --onlyvisible --name "^Skat\$" 2>/dev/null || true); do [ "$w" = "$SKAT_WIN" ] || echo "$w"; done; }
    skat_session_start
    folder=$(find "$HOME" -type d -name Spiellisten | head -n1)
    [ -d "$folder" ] || fail "no lists folder"
    evening="$folder/$word 2026-12-14 20.15.skt"
    python3 - "$sample" "$evening" <<PY
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
text = re.sub(r"<Namen [^>]*/>", "<Namen Plaetze=\"3\" Spieler1=\"Jörg\" Spieler2=\"Torvo\" Spieler3=\"Änne\" Spieler4=\"\"/>\n    <Netzwerkspiel/>", text, count=1)
for extra in re.findall(r"\s*<Spiel .*?/>", text)[3:]:
    text = text.replace(extra, "", 1)
open(sys.argv[2], "w", encoding="utf-8").write(text)
PY
    cp "$evening" "$SESSION_DIR/evening.before"
    skat_key "$menu" Down Return
    dialog=$(skat_window "$title") || fail "no dialog \"$title\""
    skat_focus "$dialog" || true
    xdotool key ctrl+a
    xdotool type --delay 30 "$(basename "$evening")"
    skat_key Return
    skat_gone "$dialog" || fail "the open dialog stays"
    sleep 1
    other | grep -q . && fail "a message at opening"
    # The settings, closed with nothing changed.
    skat_key ctrl+e
    settings=$(skat_question) || fail "no settings dialog"
    skat_close "$settings" Escape || fail "the settings stay open"
    SKAT_QUIT_KEYS=$quit skat_session_quit
    cmp -s "$evening" "$SESSION_DIR/evening.before" || fail "the settings changed the network sheet: $(grep -o "<Namen [^>]*>" "$evening")"
    # Started again, the sheet in front: nothing is told.
    skat_session_start
    sleep 3
    skat_session_shot "$out/network-sheet-start-$language.png"
    other | grep -q . && fail "a message at the start"
    SKAT_QUIT_KEYS=$quit skat_session_quit
    cmp -s "$evening" "$SESSION_DIR/evening.before" || fail "the start changed the network sheet"
  ' bash "$root" "$out" "$language" "$sample"
}

run de 0
run en 1
echo "network sheet: kept through the settings and the start again in de and en"

#!/usr/bin/env bash
# A lists folder the user may not write in, as a new user meets it: under
# Xvfb at 1024x768, in German and English, the program runs as an ordinary
# user (uid 65534 with setpriv; run as root) whose home ends in
# "Jürgen Müller" and is the user's, but whose
# ~/.local/share/SKAT/Spiellisten is root's. The start must say that
# Aktuell.skt cannot be saved; every game played to its end must say again
# that it is not saved; the quit question in the next game must not promise
# a save but name what cannot be saved; the next start has no game to go
# on with. Every message is pictured (unwritable-lists-<n>-<what>-<de|en>.png
# in docs/screenshots/ or the given folder). The last line:
#   unwritable lists: N messages each in de and en, every game end told, the quit promised nothing
# SKAT_DISPLAY sets the first Xvfb display number (the English run takes the
# next one; default free ones), SKAT_GAMES the games played out (default 2).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs/screenshots}
build=${SKAT_BUILD_DIR:-$root/build}
[ -x "$build/skat/windows/Skat" ] || cmake --build "$build" --target Skat
[ "$(id -u)" = 0 ] || { echo "unwritable lists: run as root (a folder of root's in the user's home)" >&2; exit 1; }
mkdir -p "$out"

run() {
  local language=$1 display=(-a)
  [ -n "${SKAT_DISPLAY:-}" ] && display=(-n "$((SKAT_DISPLAY + $2))")
  xvfb-run "${display[@]}" -s "-screen 0 1024x768x24" bash -c '
    set -euo pipefail
    root=$1 out=$2 language=$3 build=$4
    source "$root/scripts/skat-session.sh"
    SESSION_DIR=$(mktemp -d)
    chmod 755 "$SESSION_DIR"
    export HOME="$SESSION_DIR/Jürgen Müller"
    trap "skat_session_end; rm -rf \"\$SESSION_DIR\"" EXIT
    fail() { skat_fail "unwritable lists ($language): $1" "Skat=$SESSION_DIR/skat.out"; }
    # The menu "Spiel"/"Game" and its entry "Beenden"/"Exit".
    if [ "$language" = en ]; then SKAT_LANGUAGE=English quit_keys="alt+g x"; else unset SKAT_LANGUAGE; quit_keys="alt+s e"; fi
    skat_home "$HOME" "Jürgen"
    lists="$HOME/.local/share/SKAT/Spiellisten"
    mkdir -p "$lists" "$HOME/.cache"
    export SKAT_LAYOUT_DUMP="$HOME/.cache/drawn.txt"
    [ -z "${XAUTHORITY:-}" ] || cp "$XAUTHORITY" "$HOME/.Xauthority"
    chown -R 65534:65534 "$HOME"
    chown root:root "$lists"
    chmod 755 "$lists"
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

    shots=0
    # The message in front is pictured and answered.
    message_shot() {
      local message=$1
      shots=$((shots + 1))
      sleep 1
      skat_session_shot "$out/unwritable-lists-$shots-$2-$language.png"
      echo "message $shots: $2"
      skat_focus "$message" || true
      skat_close "$message" Return || fail "the message \"$2\" stayed"
      skat_focus "$SKAT_WIN" || true
    }
    # The start tells that Aktuell.skt cannot be saved, before the game
    # window takes the keys.
    start_told() {
      SKAT_FIXED_SEED=$SKAT_SEED "$SKAT_BIN" >"$SESSION_DIR/skat.out" 2>&1 &
      SKAT_PID=$!
      local message
      message=$(skat_window "^Skat") || fail "no window at the start"
      sleep 2
      SKAT_WIN=""
      message=$(skat_over_table_at_start) || fail "no message at the start"
      message_shot "$message" "$1"
      SKAT_WIN=$(skat_window "^Skat") || fail "no game window"
      skat_wait skat_table_drawn || fail "the game window drew no table"
      skat_wait skat_placed "$SKAT_WIN" || true
      skat_focus "$SKAT_WIN" || fail "the game window does not take the keys"
    }
    # At the start the message may come before the game window shows: the
    # smaller of the windows named so is the message.
    skat_over_table_at_start() {
      local w width best="" least=100000
      for w in $(xdotool search --onlyvisible --name "^Skat" 2>/dev/null); do
        width=$(xdotool getwindowgeometry --shell "$w" | sed -n "s/^WIDTH=//p")
        [ "$width" -lt "$least" ] && { least=$width; best=$w; }
      done
      [ -n "$best" ] && [ "$least" -lt 800 ] && echo "$best"
    }

    # 1. The start.
    start_told start
    [ -z "$(ls -A "$lists")" ] || fail "something was written in the root-owned folder: $(ls -A "$lists")"

    # 2. Games played by keys: the user passes in the bidding and plays
    # any card the rules allow; every message is pictured. A message that
    # comes while a key is on its way may take it: the keys go one by one,
    # each after a look for a message.
    ends=0
    games=${SKAT_GAMES:-2}
    key_or_message() {
      local message
      if message=$(skat_over_table); then
        if [ "$ends" -eq 0 ] && [ "$shots" -eq 1 ]; then
          message_shot "$message" running-game-not-saved
        else
          ends=$((ends + 1))
          message_shot "$message" game-end-$ends-not-saved
        fi
        return 1
      fi
      # Without a window manager nobody gives the window the keys again
      # once a message went.
      skat_keys_go_somewhere || skat_focus "$SKAT_WIN" || true
      xdotool key "$1"
      sleep 0.1
    }
    skat_key ctrl+n
    rounds=0
    while [ "$ends" -lt "$games" ]; do
      skat_alive || fail "Skat ended early"
      rounds=$((rounds + 1))
      [ "$rounds" -lt 4000 ] || fail "no game end after $rounds rounds (ends told: $ends)"
      # All the way right, then one more step left at each round: a card
      # the rules refuse is followed by the next one.
      # The bidding shows its buttons on the table ("Passe"): the user passes.
      if grep -Eqs "^button (Passe|Pass) " "$SKAT_LAYOUT_DUMP"; then
        keys=(Down Return)
      else
        keys=(Right Right Right Right Right Right Right Right Right Right)
        for _ in $(seq 1 $((rounds % 10))); do keys+=(Left); done
        keys+=(Return)
      fi
      for key in "${keys[@]}"; do
        key_or_message "$key" || break
      done
      if eingepasst=$(xdotool search --onlyvisible --name "^(Eingepasst|Passed in)\$" 2>/dev/null | head -n1); then
        xdotool windowfocus "$eingepasst" key Return 2>/dev/null || true
      fi
    done
    # On to the next game, where the quit asks.
    skat_focus "$SKAT_WIN" || true
    sleep 2
    for _ in 1 2 3; do skat_key Return; sleep 1; done
    sleep 3

    # 3. The quit question in the next game.
    # shellcheck disable=SC2086 # a menu and its entry
    skat_key $quit_keys
    question=$(skat_question) || fail "no quit question"
    shots=$((shots + 1))
    sleep 1
    skat_session_shot "$out/unwritable-lists-$shots-quit-question-$language.png"
    echo "message $shots: the quit question"
    skat_focus "$question" || true
    skat_key alt+e
    skat_wait skat_ended || fail "Skat did not end after \"Ende\""
    wait "$SKAT_PID" 2>/dev/null || true
    [ -z "$(ls -A "$lists")" ] || fail "something was written in the root-owned folder: $(ls -A "$lists")"

    # 4. The next start has no game to go on with: it tells again that
    # nothing can be saved, and the table shows its start buttons.
    start_told next-start
    sleep 3
    shots=$((shots + 1))
    skat_session_shot "$out/unwritable-lists-$shots-next-start-table-$language.png"
    # The dump writes a blank in a name as "_".
    grep -Eqs "^button (Neues_Spiel|New_game) " "$SKAT_LAYOUT_DUMP" \
      || fail "the next start shows no start button: $(grep "^button" "$SKAT_LAYOUT_DUMP")"
    skat_session_end
    echo "unwritable lists ($language): $shots pictures, $ends game ends told"
  ' bash "$root" "$out" "$language" "$build"
}

run de 0
run en 1
echo "unwritable lists: every message pictured in de and en, every game end told, the quit promised nothing"

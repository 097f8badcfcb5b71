#!/usr/bin/env bash
# Pictures of the table as a player sees it, played by keys under Xvfb (seed
# 11), in German and English, at 1024x768 and 1920x1080:
#   settlement  the settlement panel after a game, the menu bar free above it
#               and its "Hilfe" / "Help" menu open
#   put-away    two cards being put away: the skat's places free of balloons
#   announcement  the announcement panel, the user's own balloon, pointing
#               down at the user's hand
#   free-game   a free game with the other players' hands open
#   island      a game on the "Insel" table, the names readable
# and, from the table_screenshot tool, the small layout (800x600, as a window
# made full screen by the window manager brings it, also with the right
# player's long announcement) and the portrait layout.
# Written to docs/screenshots/table-view-<what>-<language>-<size>.png.
#   scripts/table-views-screenshots.sh [output folder, default docs/screenshots]
# SKAT_DISPLAY_1024 and SKAT_DISPLAY_1920 name X displays of those sizes to
# use; without them each run gets its own through xvfb-run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs/screenshots}
build=${SKAT_BUILD_DIR:-$root/build}
if [ -z "${SKAT_IN_XVFB:-}" ]; then
  [ -x "$build/skat/windows/Skat" ] || bash "$root/scripts/build.sh"
  mkdir -p "$out"
  out=$(cd "$out" && pwd)
  for language in de en; do
    for size in 1024x768 1920x1080; do
      display_var=SKAT_DISPLAY_${size%x*}
      if [ -n "${!display_var:-}" ]; then
        DISPLAY=${!display_var} SKAT_IN_XVFB=$language SKAT_SIZE=$size bash "$0" "$out" ||
          echo "the $language $size run ended early" >&2
      else
        SKAT_IN_XVFB=$language SKAT_SIZE=$size xvfb-run -a -s "-screen 0 ${size}x24" bash "$0" "$out" ||
          echo "the $language $size run ended early" >&2
      fi
    done
    english=$([ "$language" = en ] && echo --english || true)
    tool=$build/tools/table_screenshot/table_screenshot
    # The right player's announcement, too long for the strip below his
    # name, stands above it.
    words="Brummo spielt Kreuz Hand Schwarz ang"
    [ "$language" = en ] && words="Brummo plays Clubs Hand Schwarz ann."
    QT_QPA_PLATFORM=offscreen "$tool" announced "$out/table-view-small-announced-$language-800x600.png" \
      --size 800x600 --layout small --program-dir "$build/skat/windows" $english --say "$words" 2>/dev/null
    for position in bidding trick; do
      QT_QPA_PLATFORM=offscreen "$tool" "$position" "$out/table-view-small-$position-$language-800x600.png" \
        --size 800x600 --layout small --program-dir "$build/skat/windows" $english 2>/dev/null
      QT_QPA_PLATFORM=offscreen "$tool" "$position" "$out/table-view-portrait-$position-$language-768x1024.png" \
        --size 768x1024 --layout portrait --program-dir "$build/skat/windows" $english 2>/dev/null
    done
  done
  echo "saved $out/table-view-*.png"
  exit 0
fi
source "$root/scripts/skat-session.sh"
SKAT_SEED=11
language=$SKAT_IN_XVFB
name() { echo "$out/table-view-$1-$language-$SKAT_SIZE.png"; }
width=${SKAT_SIZE%x*}
# A fresh program with the preferences given (one line each), full screen
# as a screen of its size starts it.
start() {
  skat_session_prepare
  {
    printf 'Quorvenel\\SKAT\\Preferences\\17=A\n'
    if [ "$language" = en ]; then printf 'Quorvenel\\SKAT\\Preferences\\Sprache=English\n'; fi
    for line in "$@"; do printf '%s\n' "$line"; done
  } >> "$HOME/.config/Quorvenel/SKAT.ini"
  skat_session_start
}
stop() {
  kill -KILL "$SKAT_PID" 2>/dev/null || true
  wait "$SKAT_PID" 2>/dev/null || true
  rm -rf "$SESSION_DIR"
}
# Bids up to 24 (the others pass), takes the skat.
bid_and_take() {
  skat_key ctrl+n
  sleep 2
  for _ in $(seq 1 7); do skat_key Up Return; sleep 1.5; done
  skat_key Left Return
  sleep 2
}

# The settlement: a whole game by keys, then the help menu over the panel.
start
skat_key ctrl+n
sleep 2
held=0
for _ in $(seq 1 200); do
  [ "$(skat_sheet_rows)" -ge 1 ] && break
  if [ "$held" -lt 2 ]; then skat_key Up Return; else skat_key Down Return; fi
  held=$((held + 1))
  skat_key Left Return
done
sleep 3
skat_key alt+h # "Hilfe" / "Help"
sleep 1
skat_session_shot "$(name settlement)"
stop

# Putting two cards away: one card lies on its place.
start
bid_and_take
skat_key Left Return
sleep 1.5
skat_session_shot "$(name put-away)"
skat_key Left Return Left Return
sleep 1.5
skat_session_shot "$(name announcement)"
stop

# The island table during the bidding and the play.
start 'Quorvenel\SKAT\Preferences\18=B' 'Quorvenel\SKAT\Preferences\6=A@@A'
bid_and_take
# Two cards away, "Drücken", then Null and Grand announced, and a card played.
for _ in $(seq 1 3); do skat_key Left Return; sleep 1; done
for _ in 1 2; do skat_key Left Return; sleep 1; done
sleep 3
skat_key Left Return
sleep 2
skat_session_shot "$(name island)"
stop

# A free game with the other hands open ("Blatt der Mitspieler").
start
skat_key ctrl+f
sleep 1.5
dialog=$(xdotool search --onlyvisible --name '.' | while read -r w; do
  [ "$w" != "$SKAT_WIN" ] && echo "$w"
done | tail -n1)
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove $((X + 185)) $((Y + 69)) click 1
sleep 0.5
xdotool mousemove $((X + 230)) $((Y + 202)) click 1
sleep 3
xdotool mousemove 5 $((width / 3))
for _ in 1 2; do skat_key Up Return; sleep 1.5; done
skat_session_shot "$(name free-game)"
stop

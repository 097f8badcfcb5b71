#!/usr/bin/env bash
# Starts the real program under Xvfb at 800x600, 1024x768, 1280x1024 and
# 1920x1080, windowed and in full screen, in German and English, plays by
# keys into the bidding, the putting away, card play with a full trick and a
# settlement, and at each moment reads what the game window drew where
# (SKAT_LAYOUT_DUMP) and checks it against the screen with
# scripts/check-layout.py: every element inside the screen and the client
# area, the menu bar visible, each card of the own hand at least to its
# corner's index, nothing overlapping.
#   scripts/layout-check.sh
# SKAT_LAYOUT_SIZES, SKAT_LAYOUT_MODES (windowed full) and
# SKAT_LAYOUT_LANGUAGES (de en) narrow the runs; SKAT_LAYOUT_SHOTS names a
# folder for a picture of each moment. SKAT_SEED (default 5) deals a game
# whose declarer (the user, who holds every bid) takes eight tricks.
# The last line reads
#   layouts: S sizes × M moments, E elements checked, 0 outside, 0 overlapping
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SKAT_BUILD_DIR:-$root/build}
skat=$build/skat/windows/Skat
[ -x "$skat" ] || bash "$root/scripts/build.sh"
sizes=${SKAT_LAYOUT_SIZES:-800x600 1024x768 1280x1024 1920x1080}
modes=${SKAT_LAYOUT_MODES:-windowed full}
languages=${SKAT_LAYOUT_LANGUAGES:-de en}
seed=${SKAT_SEED:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
summary=$work/summary

# One run: a program at one screen size, mode and language, four moments.
run() {
  local size=$1 mode=$2 language=$3
  local tmp=$work/$size-$mode-$language
  mkdir -p "$tmp/config/Quorvenel" "$tmp/home"
  {
    printf '[Software]\n'
    [ "$language" = en ] && printf 'Quorvenel\\SKAT\\Preferences\\Sprache=English\n'
    # Play delay 0 (id 8), no sound (7); full screen (17) as asked.
    printf 'Quorvenel\\SKAT\\Preferences\\8=@\n'
    printf 'Quorvenel\\SKAT\\Preferences\\7=@\n'
    if [ "$mode" = full ]; then printf 'Quorvenel\\SKAT\\Preferences\\17=A\n'; else printf 'Quorvenel\\SKAT\\Preferences\\17=@\n'; fi
  } > "$tmp/config/Quorvenel/SKAT.ini"
  HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config SKAT_LAYOUT_DUMP=$tmp/drawn.txt SKAT_FIXED_SEED=$seed \
    LAYOUT_LABEL="$size $mode $language" LAYOUT_SHOTS=${SKAT_LAYOUT_SHOTS:-} ROOT=$root MODE=$mode \
    xvfb-run -a -s "-screen 0 ${size}x24 -fbdir $tmp" bash -c '
    skat=$1 tmp=$2 summary=$3
    "$skat" > "$tmp/skat.out" 2>&1 &
    pid=$!
    win=$(timeout 30 xdotool search --sync --onlyvisible --name "^Skat" | head -n1)
    sleep 3
    xdotool windowfocus "$win" 2>/dev/null || true
    keys() { for k in "$@"; do xdotool key "$k"; sleep 0.25; done; }
    drawn() { cat "$tmp/drawn.txt" 2>/dev/null || true; }
    # A program that starts in full screen on a small screen is made
    # windowed with Escape.
    if [ "$MODE" = windowed ] && grep -q "^menu" <(drawn) && [ "$(drawn | awk "/^client/{print \$4}")" -ge 0 ] \
       && drawn | awk "/^window/{w=\$5} /^screen/{s=\$5} END{exit !(w==s)}"; then
      keys Escape
      sleep 2
    fi
    moment() {
      local name=$1
      sleep 1.5
      cp "$tmp/drawn.txt" "$tmp/$name.txt"
      if [ -n "$LAYOUT_SHOTS" ]; then
        mkdir -p "$LAYOUT_SHOTS"
        python3 "$ROOT/scripts/xwd-to-png.py" "$tmp/Xvfb_screen0" \
          "$LAYOUT_SHOTS/$(echo "$LAYOUT_LABEL" | tr " " -)-$name.png"
      fi
      python3 "$ROOT/scripts/check-layout.py" "$tmp/$name.txt" "$LAYOUT_LABEL $name" >> "$summary" || true
    }
    # Waits (at most n rounds of the keys given) until the drawing shows it.
    until_drawn() {
      local pattern=$1 rounds=$2
      shift 2
      for _ in $(seq 1 "$rounds"); do
        grep -Eq "$pattern" "$tmp/drawn.txt" 2>/dev/null && return 0
        [ $# -gt 0 ] && keys "$@"
        sleep 0.5
      done
      grep -Eq "$pattern" "$tmp/drawn.txt" 2>/dev/null
    }
    keys ctrl+n
    # The bidding panel: its bid and pass buttons.
    until_drawn "^button (Passe|Pass) " 20 && moment bidding
    # Hold every bid until the skat is the user'"'"'s, take it.
    until_drawn "^button (Skataufnahme|Skat_aufnehmen|Take_skat|Pick_up_skat)" 30 Up Return
    keys Left Return
    until_drawn "^skat " 20 && moment put-away
    # Put the two cards away, announce, then play the first card allowed
    # until a full trick lies on the table.
    until_drawn "^trick 2 " 40 Left Return && moment trick
    until_drawn "^row " 120 Left Return && moment settlement
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  ' _ "$skat" "$tmp" "$summary"
}

for size in $sizes; do
  for mode in $modes; do
    for language in $languages; do
      run "$size" "$mode" "$language"
    done
  done
done
cat "$summary"
python3 - "$summary" "$(echo $sizes | wc -w)" <<'EOF'
import re, sys
lines = [l for l in open(sys.argv[1], encoding="utf-8") if re.match(r"\S.*: \d+ elements", l)]
total = [0, 0, 0]
for l in lines:
    n, out, over = map(int, re.search(r": (\d+) elements, (\d+) outside, (\d+) overlapping", l).groups())
    total = [total[0] + n, total[1] + out, total[2] + over]
sizes = int(sys.argv[2])
moments = len(lines) // max(1, sizes)
print(f"layouts: {sizes} sizes \u00d7 {moments} moments, {total[0]} elements checked, "
      f"{total[1]} outside, {total[2]} overlapping")
sys.exit(1 if total[1] or total[2] else 0)
EOF

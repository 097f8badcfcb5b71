#!/usr/bin/env bash
# Starts the real program under Xvfb at 800x600, 1024x768, 1280x1024 and
# 1920x1080, windowed and in full screen, in German and English, plays a
# game by keys (bidding, taking the skat, putting it away, card play, the
# settlement) and checks what the game window drew where at eight moments
# of it against the screen with scripts/check-layout.py: every element
# inside the screen and the client area, the menu bar visible, each card of
# the own hand at least to its corner's index, nothing overlapping.
#   scripts/layout-check.sh
# The window writes every record of what it drew to a folder
# (SKAT_LAYOUT_DUMP ending in '/'), so the moments are taken from them after
# the game, none missed between two looks: the bidding, the bidding with
# the other hands shown ("Blatt der Mitspieler", on from the bidding to the
# fourth trick), the skat put away (the hand of twelve with the skat's
# places), card play with the other hands shown, a full trick without
# them, card play with the game's course ("Spielverlauf", on from the
# seventh trick) and at least two earlier tricks stacked above the trick,
# the game's last trick under the course of those before it,
# and the settlement with its panel and the row of taken cards. The game
# is a deal of the card editor (the file it opens with, written into the
# run's own home), so that the user's side takes eight tricks.
# SKAT_LAYOUT_SIZES, SKAT_LAYOUT_MODES (windowed full) and
# SKAT_LAYOUT_LANGUAGES (de en) narrow the runs; SKAT_LAYOUT_JOBS (default
# 4) runs that many side by side, each on its own display from
# SKAT_LAYOUT_DISPLAY on (default: the first free ones from 140);
# SKAT_LAYOUT_SHOTS names a folder for pictures of the screen at the last
# trick (with the course) and at the settlement. The keys wait for what the window draws, not for a time; a
# configuration whose game missed a moment is played again (twice at most).
# SKAT_SEED (default 7) seeds the computer players; the user
# holds every bid. A settlement row shorter than eight tricks is reported
# as not as asked.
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
jobs=${SKAT_LAYOUT_JOBS:-4}
seed=${SKAT_SEED:-7}
work=$(mktemp -d "${TMPDIR:-/tmp}/skat-Jürgen-XXXXXX")
[ -n "${SKAT_LAYOUT_KEEP:-}" ] || trap 'rm -rf "$work"' EXIT

# A free display for each job slot.
displays=()
next=${SKAT_LAYOUT_DISPLAY:-140}
while [ "${#displays[@]}" -lt "$jobs" ]; do
  if [ ! -e "/tmp/.X$next-lock" ] && [ ! -e "/tmp/.X11-unix/X$next" ]; then displays+=("$next"); fi
  next=$((next + 1))
done

# One run: the program at one screen size, mode and language on a display.
# A run whose game did not reach every moment (a key lost on a busy
# machine) is played again, up to three times in all.
run() {
  local attempt
  for attempt in 1 2 3; do
    run_once "$@"
    ! grep -Eq "not reached$|a row of ([0-9]|1[0-9]|2[0-3]) cards$" "$work/$1-$2-$3/result" && break
    [ "$attempt" = 3 ] || echo "$1 $2 $3: a moment not reached, played again" >&2
  done
}

run_once() {
  local size=$1 mode=$2 language=$3 display=$4
  local label="$size $mode $language"
  local tmp=$work/$size-$mode-$language
  local dumps=$tmp/drawn/
  rm -rf "$tmp"
  mkdir -p "$tmp/config/Quorvenel" "$tmp/home" "$dumps"
  {
    printf '[Software]\n'
    [ "$language" = en ] && printf 'Quorvenel\\SKAT\\Preferences\\Sprache=English\n'
    # Play delay 0 (id 8), no sound (7); full screen (17) as asked.
    printf 'Quorvenel\\SKAT\\Preferences\\8=@\n'
    printf 'Quorvenel\\SKAT\\Preferences\\7=@\n'
    if [ "$mode" = full ]; then printf 'Quorvenel\\SKAT\\Preferences\\17=A\n'; else printf 'Quorvenel\\SKAT\\Preferences\\17=@\n'; fi
  } > "$tmp/config/Quorvenel/SKAT.ini"
  # The deal the card editor opens with (in the file C is diamonds, K
  # clubs): the user, in forehand, holds the four jacks, the four highest
  # clubs and the sevens of spades and hearts; the skat is the eight and
  # seven of diamonds. The keys put away the two cards furthest right and
  # announce clubs, which the panel offers; its eight trumps take eight
  # tricks whatever their order (the others hold only the three low clubs)
  # and the two cards left lose theirs: a row of the skat and eight tricks.
  mkdir -p "$tmp/home/.local/share/SKAT/Kartenverteilungen"
  cat > "$tmp/home/.local/share/SKAT/Kartenverteilungen/Demo.krt" <<'KRT'
<?xml version="1.0" encoding="utf-8"?>
<Kartenverteilung DokumentVersion="1">
    <Blatt1>
        <EINBLATT k1="K9" k2="K8" k3="P8" k4="P9" k5="PD" k6="PK" k7="P1" k8="PA" k9="H8" k10="H9"/>
    </Blatt1>
    <Blatt2>
        <EINBLATT k1="KB" k2="PB" k3="HB" k4="CB" k5="KA" k6="K1" k7="KK" k8="KD" k9="P7" k10="H7"/>
    </Blatt2>
    <Blatt3>
        <EINBLATT k1="K7" k2="HD" k3="HK" k4="H1" k5="HA" k6="C9" k7="CD" k8="CK" k9="C1" k10="CA"/>
    </Blatt3>
    <VH_POS>1</VH_POS>
    <Kommentar>layout check</Kommentar>
</Kartenverteilung>
KRT
  Xvfb ":$display" -screen 0 "${size}x24" -nolisten tcp > "$tmp/xvfb.log" 2>&1 &
  local xvfb=$!
  for _ in $(seq 1 50); do xdpyinfo -display ":$display" > /dev/null 2>&1 && break; sleep 0.1; done
  DISPLAY=:$display HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/home/.local/share \
    SKAT_LAYOUT_DUMP=$dumps SKAT_FIXED_SEED=$seed "$skat" > "$tmp/skat.out" 2>&1 &
  local pid=$!
  export DISPLAY=:$display
  latest() { local last; last=$(ls "$dumps" | grep -v part | tail -n1); [ -n "$last" ] && cat "$dumps/$last"; }
  shows() { latest 2> /dev/null | grep -Eq "$1"; }
  # Waits up to n tenths of a second for the drawing to show the pattern.
  until_shows() { for _ in $(seq 1 "$2"); do shows "$1" && return 0; sleep 0.1; done; return 1; }
  keys() { local key; for key in "$@"; do xdotool key "$key"; sleep 0.1; done; }
  if until_shows "^menu" 300; then
    local win
    win=$(xdotool search --onlyvisible --name "^Skat" | head -n1)
    xdotool windowfocus "$win" 2> /dev/null || true
    # The program starts in full screen on a small screen: Escape leaves it
    # (once the drawing shows a window smaller than the screen).
    full_window() { latest | awk '/^window/{w=$5" "$6} /^screen/{s=$5" "$6} END{exit !(w==s)}'; }
    if [ "$mode" = windowed ] && full_window; then
      for _ in $(seq 1 5); do
        keys Escape
        for _ in $(seq 1 30); do full_window || break; sleep 0.1; done
        full_window || break
      done
      win=$(xdotool search --onlyvisible --name "^Skat" | head -n1)
      xdotool windowfocus "$win" 2> /dev/null || true
    fi
    # The card editor (Spiel > Karteneditor), its deal played ("Spielen"
    # in its tool bar, further right under the German texts); the click is
    # given again while the editor still shows.
    if [ "$language" = en ]; then keys alt+g d; else keys alt+s k; fi
    local editor
    editor=$(timeout 20 xdotool search --sync --onlyvisible --name '^(Karteneditor|Card deal editor)$' | head -n1 || true)
    for _ in $(seq 1 5); do
      [ -n "$editor" ] || break
      xdotool search --onlyvisible --name '^(Karteneditor|Card deal editor)$' > /dev/null 2>&1 || break
      eval "$(xdotool getwindowgeometry --shell "$editor")"
      xdotool mousemove $((X + $([ "$language" = en ] && echo 424 || echo 537))) $((Y + 30)) click 1
      until_shows "^button (Passe|Pass) " 30 && break
    done
    xdotool windowfocus "$win" 2> /dev/null || true
    # How many elements of a kind the last drawing holds.
    drawn() { latest 2> /dev/null | grep -c "^$1 " || true; }
    # An aid of the View menu ("Darstellung"), by its key there; the game
    # goes on as a free game where the program asks ("Weiter").
    aid() {
      if [ "$language" = en ]; then keys alt+v "$2"; else keys alt+d "$1"; fi
      local question
      question=$(timeout 2 xdotool search --sync --onlyvisible --name '^(Spielstatus ändern|Change the game state)$' | head -n1 || true)
      if [ -n "$question" ]; then
        eval "$(xdotool getwindowgeometry --shell "$question")"
        xdotool mousemove $((X + 200)) $((Y + 172)) click 1
        sleep 0.3
      fi
      xdotool windowfocus "$win" 2> /dev/null || true
    }
    # Switches an aid on (off) until the drawing shows (no longer shows)
    # what it draws; once more when a key was lost, never twice in a row
    # before the drawing was looked at.
    aid_until() {
      local attempt
      for attempt in 1 2 3; do
        aid "$1" "$2"
        for _ in $(seq 1 30); do
          if [ "$4" = on ]; then shows "$3" && return 0; else shows "$3" || return 0; fi
          sleep 0.1
        done
      done
      return 1
    }
    if until_shows "^button (Passe|Pass) " 100; then
      # The other hands shown from the bidding on.
      aid_until b o "^side [a-z]+_open " on || true
      # Hold every bid until the skat is the user's, take it, then put the
      # first cards away, announce and play the first card allowed until
      # the settlement shows.
      for _ in $(seq 1 40); do
        shows "^button (Skat_aufnehmen|Take_the_skat) " && break
        keys Up Return
        sleep 0.2
      done
      keys Left Return
      # Put the two cards furthest right away (the low diamonds of the
      # skat) and confirm, while the button for it shows.
      until_shows "^button (Drücken|Discard) " 50 || true
      for _ in $(seq 1 10); do
        shows "^button (Drücken|Discard) " || break
        keys Left Return
        sleep 0.2
      done
      # Announce the game the panel offers (Return again while it still
      # shows: a key that came before the panel took the focus is lost),
      # then play the card furthest left that the rules allow (the next one
      # right when one is refused) until the settlement shows.
      if until_shows "^dialog " 100; then
        for _ in $(seq 1 10); do
          shows "^dialog " || break
          xdotool windowfocus "$win" 2> /dev/null || true
          keys Return
          for _ in $(seq 1 20); do shows "^dialog " || break; sleep 0.1; done
        done
      fi
      # The aids change between two tricks (a key while a full trick lies
      # takes it away, the menu's too), by the cards left in the own hand:
      # the other hands stay shown for the first three tricks, the next
      # three are played without aids, the last four with the game's course
      # (the tricks taken so far stacked above the trick). Not every trick
      # is drawn full before it is taken: each part has several.
      local aids=open
      for _ in $(seq 1 150); do
        shows "^row " && break
        # A trick with two cards: its third comes (the window draws the
        # full trick) before the next key, which would take it away.
        if [ "$(drawn trick)" = 2 ]; then
          for _ in $(seq 1 10); do
            [ "$(drawn trick)" = 2 ] || break
            sleep 0.1
          done
        fi
        local left
        left=$(drawn hand)
        if [ -n "${SKAT_LAYOUT_SHOTS:-}" ] && [ "$aids" = course ] && [ "$left" = 1 ] \
          && [ ! -e "$SKAT_LAYOUT_SHOTS/$size-$mode-$language-last-trick.png" ]; then
          mkdir -p "$SKAT_LAYOUT_SHOTS"
          import -window root "$SKAT_LAYOUT_SHOTS/$size-$mode-$language-last-trick.png" 2> /dev/null || true
        fi
        if [ "$(drawn trick)" != 3 ]; then
          if [ "$aids" = open ] && [ "$left" -le 7 ]; then
            aid_until b o "^side [a-z]+_open " off && aids=closed
          elif [ "$aids" = closed ] && [ "$left" -le 4 ]; then
            aid_until s h "^taken " on && aids=course
          fi
        fi
        keys Right Return
        sleep 0.2
      done
      # The settlement's panel comes a moment after its row.
      until_shows "^dialog " 100 || true
      sleep 0.5
      if [ -n "${SKAT_LAYOUT_SHOTS:-}" ]; then
        mkdir -p "$SKAT_LAYOUT_SHOTS"
        import -window root "$SKAT_LAYOUT_SHOTS/$size-$mode-$language-settlement.png" 2> /dev/null || true
      fi
    fi
  fi
  kill "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true
  kill "$xvfb" 2> /dev/null || true
  wait "$xvfb" 2> /dev/null || true
  # The moments, from the records the window wrote in order.
  python3 - "$dumps" "$label" "$root/scripts/check-layout.py" > "$tmp/result" <<'EOF'
import os, re, subprocess, sys
folder, label, checker = sys.argv[1:4]
files = sorted(f for f in os.listdir(folder) if f.endswith(".txt"))
def lines(name):
    with open(os.path.join(folder, name), encoding="utf-8") as f:
        return f.read().splitlines()
def count(text, kind):
    return sum(1 for l in text if l.split(" ", 1)[0] == kind)
def first(test):
    return next((f for f in files if test(lines(f))), None)
def last(test):
    return next((f for f in reversed(files) if test(lines(f))), None)
def open_sides(text):
    return any(re.match(r"side [a-z]+_open ", l) for l in text)
def bidding(text):
    return any(re.match(r"button (Passe|Pass) ", l) for l in text)
moments = [
    ("bidding", first(lambda t: bidding(t) and not open_sides(t))),
    ("bidding with the other hands", first(lambda t: bidding(t) and open_sides(t))),
    ("put-away", first(lambda t: count(t, "skat") == 2 and count(t, "hand") == 12)),
    ("card play with the other hands",
     first(lambda t: count(t, "trick") > 0 and count(t, "hand") < 10 and open_sides(t))),
    ("trick", first(lambda t: count(t, "trick") == 3 and not open_sides(t))),
    ("card play with the course", first(lambda t: count(t, "trick") > 0 and count(t, "taken") >= 6)),
    ("the last trick with the course", last(lambda t: count(t, "trick") > 0 and count(t, "taken") > 0)),
    ("settlement", last(lambda t: count(t, "row") > 0 and count(t, "dialog") > 0)),
]
for name, found in moments:
    if found is None:
        print(f"{label} {name}: not reached")
        continue
    out = subprocess.run([sys.executable, checker, os.path.join(folder, found), f"{label} {name}"],
                         capture_output=True, text=True).stdout
    print(out, end="")
    if name == "settlement":
        print(f"{label} settlement: a row of {count(lines(found), 'row')} cards")
EOF
}

configurations=()
for size in $sizes; do
  for mode in $modes; do
    for language in $languages; do configurations+=("$size $mode $language"); done
  done
done
# Each job runs its share of the configurations one after the other on its
# own display.
for ((slot = 0; slot < jobs; slot++)); do
  (
    for ((k = slot; k < ${#configurations[@]}; k += jobs)); do
      # shellcheck disable=SC2086
      run ${configurations[$k]} "${displays[$slot]}"
    done
  ) &
done
wait
cat "$work"/*/result | tee "$work/summary"
python3 - "$work/summary" "$(echo $sizes | wc -w)" "${#configurations[@]}" <<'EOF'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read().splitlines()
checked = [l for l in text if re.match(r"\S.*: \d+ elements", l)]
missed = [l for l in text if l.endswith("not reached")]
short = [l for l in text if re.search(r"a row of (\d+) cards", l) and int(re.search(r"(\d+) cards", l).group(1)) < 24]
total = [0, 0, 0]
for l in checked:
    n, out, over = map(int, re.search(r": (\d+) elements, (\d+) outside, (\d+) overlapping", l).groups())
    total = [total[0] + n, total[1] + out, total[2] + over]
sizes, runs = int(sys.argv[2]), int(sys.argv[3])
for l in missed + short:
    print("not as asked: " + l)
moments = len(checked) // max(1, runs)
print(f"layouts: {sizes} sizes \u00d7 {moments} moments, {total[0]} elements checked, "
      f"{total[1]} outside, {total[2]} overlapping")
sys.exit(1 if total[1] or total[2] or missed or short else 0)
EOF

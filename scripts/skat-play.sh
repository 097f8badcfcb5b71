# Sourced by resume-kinds.sh, named-list.sh and umlaut-home.sh: a game at the table played
# by keys, read from the running game's file ("LfdSpiel.skt"). The caller
# defines `fail MESSAGE`, `limit` (seconds each step may take) and
# `first_seed`.
#
#   start_skat            starts Skat with the next seed from first_seed
#   running_game          the running game's file
#   state                 its state (5 while a passed-in game's panel is open)
#   settle                waits until the running game's file stays the same
#   window_named NAME     the visible window of that name, waited for
#   answer_yes            "Ja" to a question over the game window
#   play_card             plays a card of the own hand
#   play_until STATES [HOLDS]  keys until the state is one of STATES
#   rows_of FILE          games in a list file (0 when there is none)
#   list_in_play          the list the running game names
#   choose_file TITLE NAME  types NAME into the file dialog TITLE and takes it
#   play_out LIST         plays the game in front out into LIST
#   next_game             goes on from the settlement to the next game
#   play_one_and_save_as CURRENT NAME  a first game into the current list,
#                         then the list saved under NAME once the next is dealt
#   quit_and_resume LIST [PICTURE]  quits mid-game, starts again, checks that
#                         the game came back with LIST (counted in `resumed`)

# Each start takes the next seed: a deal after a restart is not the first
# deal of the run again.
starts=0
start_skat() {
  SKAT_SEED=$((first_seed + starts))
  starts=$((starts + 1))
  skat_session_start
}

running_game() { find "$HOME" -name LfdSpiel.skt 2>/dev/null | head -n1; }

# The game's state; 5 while the panel of a game passed in is open (the
# file keeps the bidding's state then).
state() {
  local file
  if [ -n "$(xdotool search --onlyvisible --name '^Eingepasst$' 2>/dev/null || true)" ]; then
    echo 5
    return
  fi
  file=$(running_game)
  [ -n "$file" ] || { echo 0; return; }
  grep -o 'ZUSTANDINDEX="[0-9]*"' "$file" 2>/dev/null | grep -o '[0-9]*' || echo 0
}

# Waits until the running game's file stays the same for two seconds.
settle() {
  local last="" now
  for _ in $(seq 1 30); do
    now=$(md5sum < "$(running_game)" 2>/dev/null || true)
    [ -n "$now" ] && [ "$now" = "$last" ] && return 0
    last=$now
    sleep 2
  done
}

# The visible window of that name, waited for.
window_named() { timeout 10 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n1 || true; }

# "Ja" to a question of the program over the game window, when one is open.
answer_yes() {
  sleep 1
  local w
  for w in $(xdotool search --onlyvisible --name '^Skat$' 2>/dev/null || true); do
    [ "$w" = "$SKAT_WIN" ] && continue
    xdotool windowfocus "$w" 2>/dev/null || true
    skat_key alt+j
  done
  sleep 1
  xdotool windowfocus "$SKAT_WIN" 2>/dev/null || true
}

# Plays a card of the own hand: all the way right, then one more step left
# at each try, so that a card the rules refuse is followed by the next one.
sweep=0
play_card() {
  local keys=(Right Right Right Right Right Right Right Right Right Right)
  sweep=$((sweep % 10 + 1))
  for _ in $(seq 2 "$sweep"); do keys+=(Left); done
  xdotool key --delay 15 "${keys[@]}" Return
  sleep 0.15
}

# Keys until the state is one of the given ones ("5|10": either);
# bidding: hold this many times, then pass. Anything else goes on with
# Left and Enter (take the skat, put two cards away, announce, go on after
# the settlement).
play_until() {
  local wanted=$1 holds=${2:-0} start=$SECONDS held=0 now
  while :; do
    skat_alive || fail "Skat ended early"
    now=$(state)
    [[ "$now" =~ ^($wanted)$ ]] && return 0
    [ $((SECONDS - start)) -le "$limit" ] || fail "state $now, not $wanted within $limit s"
    case "$now" in
      # No game yet: a key would press a start button.
      0) sleep 0.5 ;;
      1 | 2 | 3 | 4)
        if [ "$held" -lt "$holds" ]; then
          skat_key Up Return
        else
          skat_key Down Return
          # The last pass opens the panel of a game passed in: it is seen
          # before the next key would close it.
          sleep 0.8
        fi
        held=$((held + 1))
        ;;
      8 | 9) play_card ;;
      *) skat_key Left Return ;;
    esac
  done
}

rows_of() {
  if [ ! -f "$1" ]; then echo 0; return; fi
  { grep -o '<Spiel[ >/]' "$1" || true; } | wc -l
}
# The sheet the running game names: the list in play.
list_in_play() { grep -o 'LISTE="[^"]*"' "$(running_game)" 2>/dev/null | sed 's/^LISTE="//; s/"$//' || true; }

# Types a file name into the file dialog in front and takes it.
choose_file() {
  local dialog
  dialog=$(window_named "$1")
  [ -n "$dialog" ] || fail "no dialog \"$1\""
  sleep 1
  xdotool windowfocus "$dialog" 2>/dev/null || true
  xdotool key ctrl+a
  xdotool type --delay 30 "$2"
  sleep 0.5
  skat_key Return
  sleep 2
  xdotool windowfocus "$SKAT_WIN" 2>/dev/null || true
}

# Plays the game in front out; it must add one row to the list given.
play_out() {
  local list=$1 rows
  rows=$(rows_of "$list")
  play_until '5|10' 0
  sleep 2
  [ "$(rows_of "$list")" -eq $((rows + 1)) ] || fail "the game did not go into $(basename "$list")"
}

next_game() {
  skat_key Return
  sleep 2
}

play_one_and_save_as() {
  skat_key ctrl+n
  play_until 4 0
  play_out "$1"
  next_game
  play_until '1|2|3|4' 0
  skat_key ctrl+s
  choose_file 'Spielliste speichern' "$2"
}

# Quits in the middle of the game, starts again and checks that the game
# came back with its list (a picture of it saved as PICTURE when given).
resumed=0
quit_and_resume() {
  local list=$1 picture=${2:-} before
  settle
  before=$(state)
  [ "$(list_in_play)" = "$list" ] || fail "the running game names $(list_in_play), not $list"
  skat_session_quit
  start_skat
  settle
  if [ -n "$picture" ]; then skat_session_shot "$picture"; fi
  [ "$(state)" = "$before" ] || fail "the game quit in state $before came back in state $(state)"
  [ "$(list_in_play)" = "$list" ] || fail "after the restart the list in play is $(list_in_play), not $list"
  echo "$(basename "$list"): quit in state $before, came back with its list"
  resumed=$((resumed + 1))
}

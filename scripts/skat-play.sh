# Sourced by resume-kinds.sh and named-list.sh: a game at the table played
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

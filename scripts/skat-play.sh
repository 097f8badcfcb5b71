# Sourced by resume-kinds.sh, free-game.sh, named-list.sh, list-end.sh and umlaut-home.sh: a game at the table played
# by keys, read from the running game's file ("LfdSpiel.skt"). The caller
# defines `fail MESSAGE`, `limit` (seconds each step may take) and
# `first_seed`.
#
#   start_skat            starts Skat with the next seed from first_seed
#   running_game          the running game's file
#   state                 its state (5 while a passed-in game's panel is open)
#   settle                waits until the running game's file stays the same
#   window_named NAME     the visible window of that name, waited for
#   answer_yes            "Ja" to the question over the game window, waited for
#   window_after_yes NAME the window of that name, after "Ja" where the
#                         program asks first
#   play_card             plays a card of the own hand
#   play_until STATES [HOLDS]  keys until the state is one of STATES (fails
#                         once the game stood still for `limit` seconds)
#   rows_of FILE          games in a list file (0 when there is none)
#   rows_are FILE N       true when the list file holds N games
#   list_in_play          the list the running game names
#   choose_file TITLE NAME  types NAME into the file dialog TITLE and takes it
#   play_out LIST         plays the game in front out into LIST
#   next_game [COMMAND...]  goes on from the settlement to the next game (or
#                         until COMMAND holds)
#   stop_game             stops the game in front, waited for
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
  skat_session_start || fail "Skat did not start: $SKAT_NOT_STARTED"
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

# Waits until the running game's file has stayed the same for two seconds
# (the program has done what it does by itself); `unchanged [SECONDS]` is
# true once it has for that long since settled_sum was emptied (no file
# yet stays the same too).
settled_sum="" settled_since=0
unchanged() {
  local now file
  file=$(running_game)
  now=none
  if [ -n "$file" ]; then now=$(md5sum < "$file" 2>/dev/null) || now=unread; fi
  if [ -z "$settled_sum" ] || [ "$now" != "$settled_sum" ]; then
    settled_sum=$now settled_since=$SECONDS
    return 1
  fi
  [ $((SECONDS - settled_since)) -ge "${1:-2}" ]
}
settle() {
  settled_sum=""
  skat_wait unchanged || true
}

# The visible window of that name, waited for (nothing when it did not show).
window_named() { skat_window "$1" || true; }

# "Ja" to the program's question over the game window, waited for; then
# the game window has the keys again.
answer_yes() {
  local question
  question=$(skat_question) || fail "no question to answer with \"Ja\""
  skat_focus "$question" || true
  skat_key alt+j
  skat_gone "$question" || fail "the question was not answered"
  skat_focus "$SKAT_WIN" || true
}

# The window of that name (printed), after "Ja" to the question the program
# asks before it where it does (leaving the game in front).
window_after_yes() {
  local shown
  skat_wait shown_or_asked "$1" > /dev/null || fail "neither \"$1\" nor a question showed"
  if ! shown=$(skat_shown "$1"); then
    answer_yes
    shown=$(skat_window "$1") || fail "no \"$1\" after \"Ja\""
  fi
  echo "$shown"
}
shown_or_asked() { skat_shown "$1" || skat_over_table; }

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

# The user's turn in the card play: the cards in the user's hand (the
# user sits in seat 1), or nothing when another seat is to play.
own_turn_cards() {
  python3 - "$(running_game)" <<'PY' 2>/dev/null
import sys, xml.etree.ElementTree as ET
core = ET.parse(sys.argv[1]).getroot().find('./Laufend/SPIELKARTEN_CORE')
trick = core.find('STICH')
in_trick = len(trick.get('S', '').split()) if trick is not None else 0
if in_trick < 3 and (int(core.get('AUSP', '0')) + in_trick) % 3 == 1:
    print(len(core.findall('EINBLATT')[1].attrib))
PY
}
# The running game has moved on from what `before` held.
moved_on() { [ "$(running_game_sum)" != "$1" ]; }
running_game_sum() { md5sum < "$(running_game)" 2>/dev/null || echo none; }

# Plays a card where it is the user's turn, and waits until the program
# took it: keys sent again to a busy program that had not yet read the
# first ones would play on (into the next trick, or into the settlement
# after the last one, whose Return closes it). A card the rules refuse
# changes nothing, and the next one is tried after a while; the last card
# is always taken.
play_own_card() {
  local cards before
  cards=$(own_turn_cards)
  if [ -z "$cards" ] || [ "$cards" -eq 0 ]; then
    sleep 0.2
    return
  fi
  before=$(running_game_sum)
  play_card
  if [ "$cards" -eq 1 ]; then
    skat_wait moved_on "$before" || true
  else
    SKAT_WAIT_SECONDS=${SKAT_KEY_TAKEN_SECONDS:-5} skat_wait moved_on "$before" || true
  fi
}

# Keys until the state is one of the given ones ("5|10": either);
# bidding: hold this many times, then pass. Anything else goes on with
# Left and Enter (take the skat, put two cards away, announce, go on after
# the settlement). A game played out takes as long as the machine lets it:
# it fails once the running game stood still for `limit` seconds.
play_until() {
  local wanted=$1 holds=${2:-0} held=0 now
  settled_sum=""
  while :; do
    skat_alive || fail "Skat ended early"
    now=$(state)
    [[ "$now" =~ ^($wanted)$ ]] && return 0
    ! unchanged "$limit" || fail "state $now, not $wanted: the game stood still for $limit s"
    case "$now" in
      # No game yet: a key would press a start button.
      0) sleep 0.5 ;;
      1 | 2 | 3 | 4)
        if [ "$held" -lt "$holds" ]; then
          skat_key Up Return
        else
          skat_key Down Return
          # The user is out of the bidding: the others end it without a
          # key, and a game passed in shows its panel before the next key
          # could close it.
          skat_wait bidding_over || true
        fi
        held=$((held + 1))
        ;;
      8) play_own_card ;;
      # A finished trick goes with any key: one that does nothing else, for
      # after the last trick the settlement comes up and takes Return.
      9) skat_key Right ;;
      *) skat_key Left Return ;;
    esac
  done
}

bidding_over() { [[ ! "$(state)" =~ ^(1|2|3|4)$ ]]; }

rows_of() {
  if [ ! -f "$1" ]; then echo 0; return; fi
  { grep -o '<Spiel[ >/]' "$1" || true; } | wc -l
}
rows_are() { [ "$(rows_of "$1")" -eq "$2" ]; }
# The sheet the running game names: the list in play.
list_in_play() { grep -o 'LISTE="[^"]*"' "$(running_game)" 2>/dev/null | sed 's/^LISTE="//; s/"$//' || true; }

# Types a file name into the file dialog in front and takes it. The name
# field is chosen by its key ("File name", Alt+N): a dialog that has just
# opened may not have put the keys there yet.
choose_file() {
  local dialog
  dialog=$(skat_window "$1") || fail "no dialog \"$1\""
  skat_focus "$dialog" || fail "the dialog \"$1\" does not take the keys"
  xdotool key alt+n ctrl+a
  skat_type "$2"
  skat_key Return
  skat_gone "$dialog" || fail "the dialog \"$1\" did not take \"$2\""
  skat_focus "$SKAT_WIN" || true
}

# Plays the game in front out; it must add one row to the list given.
play_out() {
  local list=$1 rows
  rows=$(rows_of "$list")
  play_until '5|10' 0
  skat_wait rows_are "$list" $((rows + 1)) || fail "the game did not go into $(basename "$list")"
}

# Goes on from the settlement (or a game passed in) to the next game, or
# until the command given holds (what the settlement's end opens), Return
# pressed again while the settlement stays (skat_press_until).
next_game() {
  [ $# -gt 0 ] || set -- past_settlement
  skat_press_until Return "$@" > /dev/null || fail "the settlement stayed open after Return"
}
past_settlement() { [[ ! "$(state)" =~ ^(5|10)$ ]]; }

# Stops the game in front ("Spiel", "Abbrechen", sixth from the menu's end)
# and waits until the table shows its start buttons. A game already in the
# list stops without a question; but a Return of the card play that came
# as the settlement showed goes on to the next game, which, in no list yet,
# asks first and is stopped ("Ja").
stop_game() {
  skat_focus "$SKAT_WIN" || true
  skat_key alt+s Up Up Up Up Up Up Return
  skat_wait stopped_or_asked || fail "the game in front did not stop"
  if skat_over_table >/dev/null; then answer_yes; fi
  skat_wait stopped || fail "the game in front did not stop"
}
# The start buttons are drawn ("Übungspartien" below "Neues Spiel" or
# "Fortsetzen") once the stop has cleared the table.
stopped() { [ "$(state)" = 0 ] && grep -Eqs '^button (Übungspartien|Exercise_games) ' "$SKAT_LAYOUT_DUMP"; }
stopped_or_asked() { stopped || skat_over_table >/dev/null; }

play_one_and_save_as() {
  skat_key ctrl+n
  play_until 4 0
  play_out "$1"
  next_game
  play_until '1|2|3|4' 0
  skat_key ctrl+s
  choose_file 'Spielliste speichern' "$2"
  skat_wait rows_are "$(dirname "$1")/$2.skt" 1 || fail "\"$2.skt\" was not saved with the first game"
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

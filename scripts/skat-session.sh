# Sourced by the scripts that drive Skat under a virtual X display: an
# empty home folder, a fixed seed and the game window focused, so that keys
# and clicks from xdotool reach it.
#
#   skat_rerun_in_xvfb SCRIPT [args]  runs the script again inside a virtual X
#                                 display (building Skat first if needed), once
#   skat_session_prepare          empty home, preferences (window, no sound)
#   skat_home DIR [NAME]          such a home in DIR (the user called NAME)
#   skat_session_start [args]     starts Skat (inside Xvfb), sets SKAT_PID and SKAT_WIN,
#                                 waits until its table is drawn, its window stands
#                                 in full screen and has the keys
#   skat_table_drawn [FILE]       true once the window noted something drawn on
#                                 its table (in SKAT_LAYOUT_DUMP, or FILE)
#   skat_wait COMMAND...          runs COMMAND until it succeeds, within SKAT_WAIT_SECONDS
#   skat_window PATTERN           the visible window of that name, waited for
#   skat_gone WINDOW              waits until the window is no longer shown
#   skat_focus WINDOW             gives the window the keys, waited for
#   skat_question                 the program's window over the game window
#                                 (a question, a notice), waited for
#   skat_click WINDOW X Y         a click at X Y of the window (false when it is gone)
#   skat_key KEY...               key presses through XTEST (a pause after each)
#   skat_press_until KEY COMMAND...  presses KEY until COMMAND succeeds, again
#                                 while it does not (false when it has not
#                                 within SKAT_WAIT_SECONDS)
#   skat_close WINDOW KEY         presses KEY at the window until it is gone
#   skat_type TEXT                types the text into the window with the keys
#   skat_sheet_rows               games in the current score sheet (0 when none yet)
#   skat_sheet_file               the current score sheet's path
#   skat_session_quit             quits through the menu, waits for the end
#                                 (stops Skat when it does not end)
#   skat_quit_by_menu             quits through the menu (SKAT_QUIT_KEYS, default
#                                 "Spiel", "Beenden"), answers "Ende"; false
#                                 when Skat did not end
#   skat_session_end              stops a Skat still running (for a trap on EXIT)
#   skat_session_shot FILE        saves the screen as a PNG (ImageMagick)
#   skat_fail REASON [[NAME=]FILE...]  the files (the programs' output, each
#                                 under its name) and then the reason on
#                                 standard error; exit status 1
#
# The scripts wait for what they need (a window, a state, a file, a line of
# the program's output) and never for a fixed time: a machine busy with
# other work may take many seconds for a step. SKAT_WAIT_SECONDS bounds each
# wait (default 180).

SESSION_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SKAT_BIN=${SKAT_BIN:-${SKAT_BUILD_DIR:-$SESSION_ROOT/build}/skat/windows/Skat}
SKAT_SEED=${SKAT_SEED:-11}
SKAT_KEY_PAUSE=${SKAT_KEY_PAUSE:-0.25}
SKAT_WAIT_SECONDS=${SKAT_WAIT_SECONDS:-180}

# Runs the command until it succeeds; false when it has not within
# SKAT_WAIT_SECONDS (a caller may set its own for one wait:
# SKAT_WAIT_SECONDS=N skat_wait ...). What the command prints on its
# successful run is what skat_wait prints.
skat_wait() {
  local end=$((SECONDS + SKAT_WAIT_SECONDS))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.2
  done
}

# The programs' output first, the reason last: the last line of a failed
# run says why it failed.
skat_fail() {
  local reason=$1 output name file
  shift
  for output in "$@"; do
    name=${output%%=/*} file=${output#"$name"=}
    [ -s "$file" ] || continue
    echo "--- $name:" >&2
    tail -n "${SKAT_FAIL_LINES:-40}" "$file" >&2
    [ -z "$(tail -c 1 "$file")" ] || echo >&2
  done
  echo "$reason" >&2
  exit 1
}

skat_shown() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 | grep .; }
skat_window() { skat_wait skat_shown "$1"; }
skat_hidden() { ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
skat_gone() { skat_wait skat_hidden "$1"; }

skat_focused() {
  xdotool windowfocus "$1" 2>/dev/null || return 1
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}
# Without a window manager nobody gives a window the focus.
skat_focus() { skat_wait skat_focused "$1"; }

# A window of the program over the game window: a notice bearing the
# program's name, or a question (a dialog of its own title) that took the
# keys when it opened.
skat_over_table() {
  local w
  for w in $(xdotool search --onlyvisible --name '^Skat$' 2>/dev/null || true); do
    [ "$w" = "$SKAT_WIN" ] || { echo "$w"; return 0; }
  done
  w=$(xdotool getwindowfocus 2>/dev/null) || return 1
  [ "$w" != "$SKAT_WIN" ] && ! skat_hidden "$w" || return 1
  xprop -id "$w" WM_CLASS _NET_WM_WINDOW_TYPE 2>/dev/null | tr '\n' ' ' | grep -qi '"skat".*_NET_WM_WINDOW_TYPE_DIALOG' || return 1
  echo "$w"
}
skat_question() { skat_wait skat_over_table; }

skat_click() {
  local origin
  origin=$(xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { print x, $4 }')
  [ -n "$origin" ] || return 1
  xdotool mousemove $((${origin% *} + $2)) $((${origin#* } + $3)) click 1
}

skat_rerun_in_xvfb() {
  [ -n "${SKAT_IN_XVFB:-}" ] && return 0
  [ -x "$SKAT_BIN" ] || bash "$SESSION_ROOT/scripts/build.sh"
  local display=(-a)
  [ -n "${SKAT_DISPLAY:-}" ] && display=(-n "$SKAT_DISPLAY")
  exec xvfb-run "${display[@]}" -s "-screen 0 1024x768x24" env SKAT_IN_XVFB=1 bash "$@"
}

skat_session_prepare() {
  # The session's folder has an umlaut in its name, as real users' homes do.
  SESSION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/skat-Jürgen-XXXXXX")
  export HOME=$SESSION_DIR/home
  unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_DOCUMENTS_DIR
  skat_home "$HOME"
}

# An empty home folder with the preferences of a scripted run (and, as a
# second argument, the user's name).
skat_home() {
  mkdir -p "$1/.config/Quorvenel" "$1/Documents"
  # Preferences are one character each, "@" plus the value: 17 full
  # screen off (the sliding menu would cover the top row), 7 sound off,
  # 8 the play delay in steps of 500 ms, and the language when asked for.
  {
    printf '[Software]\n'
    printf 'Quorvenel\\SKAT\\Preferences\\17=@\n'
    printf 'Quorvenel\\SKAT\\Preferences\\7=@\n'
    printf 'Quorvenel\\SKAT\\Preferences\\8=%s\n' "${SKAT_SPEED_CHAR:-@}"
    if [ -n "${SKAT_LANGUAGE:-}" ]; then printf 'Quorvenel\\SKAT\\Preferences\\Sprache=%s\n' "$SKAT_LANGUAGE"; fi
    if [ -n "${2:-}" ]; then printf 'Quorvenel\\SKAT\\Preferences\\1=%s\n' "$2"; fi
  } > "$1/.config/Quorvenel/SKAT.ini"
}

# The window shows before Skat takes keys: a key in its first seconds may
# be lost. Once the window has drawn its table (buttons, cards), it does;
# the window notes what it drew in SKAT_LAYOUT_DUMP.
skat_session_start() {
  export SKAT_LAYOUT_DUMP=${SKAT_LAYOUT_DUMP:-$SESSION_DIR/drawn.txt}
  rm -f "$SKAT_LAYOUT_DUMP"
  SKAT_FIXED_SEED=$SKAT_SEED "$SKAT_BIN" "$@" > "$SESSION_DIR/skat.out" 2>&1 &
  SKAT_PID=$!
  SKAT_WIN=$(skat_window '^Skat') || { skat_not_started "no game window"; return 1; }
  skat_wait skat_table_drawn || { skat_not_started "the game window drew no table"; return 1; }
  skat_wait skat_placed "$SKAT_WIN" || { skat_not_started "the game window did not go to full screen"; return 1; }
  skat_focus "$SKAT_WIN" || { skat_not_started "the game window does not take the keys"; return 1; }
}
# Why Skat did not start, in SKAT_NOT_STARTED and as the last line: Skat
# is stopped and reaped first (bash tells of a program that died by a
# signal, "Aborted", once it reaps it).
skat_not_started() {
  SKAT_NOT_STARTED=$1
  skat_session_end
  wait "$SKAT_PID" 2>/dev/null || true
  echo "$1" >&2
}
skat_table_drawn() { grep -qsv '^client ' "${1:-$SKAT_LAYOUT_DUMP}"; }

# On a screen no higher than 768 (the scripts' 1024x768) Skat plays in full
# screen: its window slides there after it showed and is then shown anew
# without a frame; a key sent while it is away goes to nobody. It stands
# where it stays once it is shown frameless (no decorations in its Motif hints).
skat_placed() {
  local height
  height=$(xwininfo -root 2>/dev/null | awk '/Height:/ { print $2 }')
  [ "${height:-0}" -le 768 ] || return 0
  ! skat_hidden "$1" && xprop -notype -id "$1" _MOTIF_WM_HINTS 2>/dev/null | grep -Eq '= 0x[0-9a-f]+, 0x[0-9a-f]+, 0x0\b'
}

skat_alive() { kill -0 "$SKAT_PID" 2>/dev/null; }
skat_ended() { ! skat_alive; }
skat_asked_or_ended() { skat_ended || skat_over_table > /dev/null; }

# Keys go to the window with the focus. Where a window of the program that
# had it went away and nobody has it, the game window gets it first.
skat_keys_go_somewhere() {
  local focused
  focused=$(xdotool getwindowfocus 2>/dev/null) || return 1
  xprop -id "$focused" WM_CLASS 2>/dev/null | grep -qi '"skat"'
}
skat_key() {
  local key
  for key in "$@"; do
    skat_keys_go_somewhere || skat_focus "$SKAT_WIN" || true
    # A menu's "Ü" (udiaeresis) is a letter the US keyboard lacks, as in
    # skat_type below.
    case $key in *diaeresis | *ssharp) skat_german_keyboard ;; esac
    xdotool key "$key"
    sleep "$SKAT_KEY_PAUSE"
  done
}

# A key that comes while what it answers is still coming up is lost: the
# table swallows a Return meant for a settlement not yet shown, and a
# notice that has not yet taken the keys from the window below leaves them
# there. So it is pressed again while COMMAND fails, each time after a
# while for a busy program to take the press before (a second press taken
# would go on to what comes next). skat_key_step, when set, presses the key.
skat_press_until() {
  local key=$1 end=$((SECONDS + SKAT_WAIT_SECONDS))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    ${skat_key_step:-skat_key} "$key"
    SKAT_WAIT_SECONDS=${SKAT_KEY_TAKEN_SECONDS:-5} skat_wait "$@" && return 0
  done
}
# The key goes to the window once the window has the keys, and again only
# while it stays.
skat_close() { skat_key_step="skat_key_at $1" skat_press_until "$2" skat_hidden "$1"; }
skat_key_at() {
  skat_wait skat_has_keys_or_hidden "$1" || return 0
  skat_hidden "$1" || skat_key "$2"
}
skat_has_keys_or_hidden() { skat_hidden "$1" || skat_focused "$1"; }

# xdotool types a letter the keyboard lacks ("ü" on the US keyboard of
# Xvfb) by giving a spare key that letter for the moment of its press: a
# busy program that reads the key after the key was given back reads
# nothing ("Jürgen" came as "Jrgen"). The German keyboard, as a user with
# such a name has, has keys of its own for ä, ö, ü and ß; it stays for
# the rest of the session.
skat_german_keyboard() {
  [ -n "${skat_german_keyboard:-}" ] || setxkbmap de
  skat_german_keyboard=1
}
skat_type() {
  if LC_ALL=C grep -q '[^ -~]' <<<"$1"; then skat_german_keyboard; fi
  xdotool type --delay 30 "$1"
}

skat_sheet_file() { find "$HOME" -name Aktuell.skt 2>/dev/null | head -n1; }

skat_sheet_rows() {
  local sheet
  sheet=$(skat_sheet_file)
  if [ -z "$sheet" ]; then echo 0; return; fi
  { grep -o '<Spiel[ >/]' "$sheet" || true; } | wc -l
}

skat_session_quit() {
  if ! skat_quit_by_menu; then
    echo "Skat did not end; stopping it" >&2
    skat_session_end
  fi
  wait "$SKAT_PID" 2>/dev/null || true
}

skat_quit_by_menu() {
  local question
  skat_focus "$SKAT_WIN" || true
  # shellcheck disable=SC2086 # a menu and its entry
  skat_key ${SKAT_QUIT_KEYS:-alt+s e}
  # The question for a running game is answered "Ende".
  skat_wait skat_asked_or_ended || true
  if question=$(skat_over_table); then
    skat_focus "$question" || true
    skat_key alt+e
  fi
  skat_wait skat_ended
}

# TERM closes the window like the user, and a running game then asks its
# quit question: nobody answers it here, so KILL follows.
skat_session_end() {
  [ -n "${SKAT_PID:-}" ] && skat_alive || return 0
  kill -TERM "$SKAT_PID" 2>/dev/null || true
  SKAT_WAIT_SECONDS=10 skat_wait skat_ended || kill -KILL "$SKAT_PID" 2>/dev/null || true
  wait "$SKAT_PID" 2>/dev/null || true
}

skat_session_shot() {
  mkdir -p "$(dirname "$1")"
  import -window root "$1"
}

#!/usr/bin/env bash
# Quiet runs never wait for a click, and an install whose records are lost
# is still removed. Under Xvfb, as root (its system places staged below a
# private folder with SKAT_SETUP_ROOT) and as an ordinary user (uid 65534,
# a private home): a `Setup /q` that fails (the install folder's parent a
# plain file) and a `deinstallieren /q` that fails (nothing recorded of the
# install) must each end within 10 s with a non-zero code, their reason on
# standard error and no window on the display; then a fresh install whose
# products.ini was removed is taken away by its removal, leaving nothing of
# the program. Run as root (it switches to uid 65534 with setpriv).
#   scripts/setup-quiet.sh [display]   (default: the first free of :160-:169;
#                                       SKAT_BUILD_DIR: the build, default ./build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
setup=${SKAT_BUILD_DIR:-$root/build}/setup/Setup
[ "$(id -u)" = 0 ] || { echo "run as root: it switches to uid 65534" >&2; exit 2; }
[ -f "$setup" ] || { echo "no $setup: build first" >&2; exit 2; }

display=${1:-}
if [ -z "$display" ]; then
  for n in $(seq 160 169); do
    [ -e "/tmp/.X11-unix/X$n" ] || { display=:$n; break; }
  done
fi
[ -n "$display" ] || { echo "no free display among :160-:169" >&2; exit 2; }

work=$(mktemp -d /tmp/setup-quiet.XXXXXX)
xvfb=
cleanup() {
  [ -z "$xvfb" ] || { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.1
done
DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1 || { echo "Xvfb did not start on $display" >&2; exit 1; }

fail() { echo "FAILED: $*" >&2; exit 1; }
visible_windows() { DISPLAY=$display xdotool search --onlyvisible --name '' 2>/dev/null | wc -l; }
# An empty Xvfb screen already counts one.
screen_alone=$(visible_windows)

# who: root or user. Runs a command as that one, in a private folder, with
# only the variables a terminal would give it (on the display while
# on_display is set).
on_display=
as() {
  local who=$1; shift
  local vars=(HOME="$work/$who/home" PATH=/usr/bin:/bin LANG=C.UTF-8)
  [ -z "$on_display" ] || vars+=(DISPLAY="$display")
  if [ "$who" = root ]; then
    (cd "$work/$who" && env -i "${vars[@]}" SKAT_SETUP_ROOT="$work/$who/system" "$@")
  else
    (cd "$work/$who" && setpriv --reuid=65534 --regid=65534 --clear-groups env -i "${vars[@]}" "$@")
  fi
}
install_folder() { [ "$1" = root ] && echo "$work/root/system/opt/skat" || echo "$work/user/home/.local/opt/skat"; }
records_folder() {
  [ "$1" = root ] && echo "$work/root/system/var/lib/skat-setup" || echo "$work/user/home/.local/share/skat-setup"
}
fresh() {
  local who=$1
  rm -rf "${work:?}/$who"
  mkdir -p "$work/$who/home"
  cp "$setup" "$work/$who/Setup"
  [ "$who" = root ] || chown -R 65534:65534 "$work/$who"
}
# Everything of the program left: files and links anywhere in the home and
# the staged system (folders the run found stay).
leftovers() { find "$work/$1/home" "$work/$1/system" ! -type d 2>/dev/null || true; }

# A quiet run that must fail: within 10 s, not 0, a reason, no window.
failures=0
quiet_failure() {
  local who=$1 what=$2; shift 2
  local status=0 start
  start=$(date +%s)
  on_display=1 as "$who" timeout 10 "$@" >"$work/out.txt" 2>"$work/err.txt" &
  local pid=$! windows=0
  while kill -0 "$pid" 2>/dev/null; do
    [ "$(visible_windows)" = "$screen_alone" ] || windows=1
    sleep 0.1
  done
  wait "$pid" || status=$?
  [ "$windows" = 0 ] && [ "$(visible_windows)" = "$screen_alone" ] || fail "$who: $what opened a window"
  [ "$status" != 124 ] || fail "$who: $what still ran after 10 s"
  [ "$status" != 0 ] || fail "$who: $what ended with 0"
  [ -s "$work/err.txt" ] || fail "$who: $what said nothing on standard error"
  [ ! -s "$work/out.txt" ] || fail "$who: $what wrote on standard output: $(cat "$work/out.txt")"
  echo "$who: $what ended with $status after $(($(date +%s) - start)) s: $(head -2 "$work/err.txt" | tr '\n' ' ')"
  failures=$((failures + 1))
}

for who in root user; do
  folder=$(install_folder "$who")
  # 1. Setup /q with a plain file where the install folder's parent belongs.
  fresh "$who"
  mkdir -p "$(dirname "$(dirname "$folder")")"
  printf 'in the way\n' >"$(dirname "$folder")"
  [ "$who" = root ] || chown -R 65534:65534 "$work/$who"
  quiet_failure "$who" "Setup /q" ./Setup /q

  # 2. deinstallieren /q with nothing recorded of the install.
  fresh "$who"
  as "$who" ./Setup /q >/dev/null 2>"$work/err.txt" || fail "$who: Setup /q: $(cat "$work/err.txt")"
  rm -rf "$(records_folder "$who")"
  quiet_failure "$who" "deinstallieren /q" "$folder/deinstallieren" /q

  # 3. An install whose products.ini was removed is removed whole.
  fresh "$who"
  as "$who" ./Setup /q >/dev/null 2>"$work/err.txt" || fail "$who: Setup /q: $(cat "$work/err.txt")"
  [ -x "$folder/Skat" ] || fail "$who: not installed in $folder"
  rm "$(records_folder "$who")/products.ini"
  as "$who" "$folder/deinstallieren" >"$work/out.txt" 2>"$work/err.txt" \
    || fail "$who: the removal without products.ini: $(cat "$work/err.txt")"
  [ "$(cat "$work/out.txt")" = "Skat ist deinstalliert." ] || fail "$who: the removal said: $(cat "$work/out.txt")"
  [ -z "$(leftovers "$who")" ] || fail "$who: the removal left: $(leftovers "$who")"
  [ ! -e "$folder" ] && [ ! -e "$(records_folder "$who")" ] || fail "$who: the removal left its folders"
  echo "$who: the install without products.ini removed: $(cat "$work/out.txt")"
done
[ "$failures" = 4 ] || fail "$failures quiet failures, not 4"
echo "setup quiet: 4 quiet failures ended without a window, an install without its records removed"

#!/usr/bin/env bash
# Two starts of scripts/build.sh at the same moment (as two `run.sh` do)
# take turns: the second waits for the first and configures nothing again.
# CMake is a stand-in here that logs what it was asked and takes a while.
#   bash two_builds_at_once.sh BUILD_SH
set -euo pipefail
build_sh=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin"
cat > "$work/bin/cmake" <<'FAKE'
#!/usr/bin/env bash
if [ "$1" = --build ]; then
  echo "start $PPID" >> "$SKAT_TEST_LOG"; sleep 1; echo "end $PPID" >> "$SKAT_TEST_LOG"
else
  while [ $# -gt 0 ]; do [ "$1" = -B ] && build=$2; shift; done
  echo "configure" >> "$SKAT_TEST_LOG"; sleep 0.5
  mkdir -p "$build"; touch "$build/build.ninja"; printf '%s\n' CMAKE_BUILD_TYPE:STRING=RelWithDebInfo SKAT_WERROR:BOOL=ON > "$build/CMakeCache.txt"
fi
FAKE
chmod +x "$work/bin/cmake"
export PATH="$work/bin:$PATH" SKAT_BUILD_DIR="$work/build" SKAT_TEST_LOG="$work/log"
bash "$build_sh" & first=$!
bash "$build_sh" & second=$!
wait $first; wait $second
bash "$build_sh"   # the folder is configured: only the build runs
fail() { echo "FAIL: $1"; cat "$work/log"; exit 1; }
[ "$(grep -c configure "$work/log")" = 1 ] || fail "configured more than once"
[ "$(grep -c start "$work/log")" = 3 ] || fail "not three builds"
# Every build ends before the next one starts.
awk '/^start/ { if (open) bad = 1; open = 1 } /^end/ { open = 0 } END { exit bad }' "$work/log" \
  || fail "two builds ran at once"
echo "three builds, one after the other, one configuration"

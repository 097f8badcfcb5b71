#!/usr/bin/env bash
# Pictures of what the table says beside the game, in German and English at
# 1024x768, taken by the app tests at the started program's table under a
# virtual X display into docs/screenshots/: the suggestion box in the middle
# of card play, the proposal after "Vorschlag" on the announcement panel, an
# exercise's commentary at its third trick and the bid-value calculator with
# Hand ticked (status-box-*.png, calculator-hand*.png).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SKAT_BUILD_DIR:-$root/build}
cmake --build "$build" --target test_app skat_resources
out=${1:-$root/docs/screenshots}
mkdir -p "$out"
run() {
  env -u QT_QPA_PLATFORM SKAT_SCREENSHOT_DIR="$out" "$@" \
    xvfb-run -a -s "-screen 0 1024x768x24" \
    "$build/tests/app/test_app" --gtest_filter='StatusPictures.*'
}
run
run SKAT_SCREENSHOT_ENGLISH=1

#!/usr/bin/env bash
# Configures and builds the whole tree into ./build (or $SKAT_BUILD_DIR),
# with $SKAT_JOBS jobs at once (default: one per core). A compiler warning
# fails the build (SKAT_WERROR). Builds into one folder take turns (a lock
# in the folder), and a configured folder is only configured again when the
# build type asked for changed or warnings do not yet fail it (the build
# itself re-runs CMake when a CMake file changed).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SKAT_BUILD_DIR:-$root/build}
type=${SKAT_BUILD_TYPE:-RelWithDebInfo}
mkdir -p "$build"
exec 8>"$build/.build.lock"
flock 8
if [ ! -f "$build/build.ninja" ] || ! grep -qx "CMAKE_BUILD_TYPE:STRING=$type" "$build/CMakeCache.txt" 2>/dev/null \
  || ! grep -qx "SKAT_WERROR:BOOL=ON" "$build/CMakeCache.txt"; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DSKAT_WERROR=ON >/dev/null
fi
cmake --build "$build" --parallel "${SKAT_JOBS:-$(nproc)}"

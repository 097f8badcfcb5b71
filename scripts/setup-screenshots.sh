#!/usr/bin/env bash
# Pictures of Setup's message boxes under Xvfb at 800x600, where only the
# fallback dialog program xmessage is found, with a German and an English
# locale (Setup speaks German in both): a failed install
# (setup-error-xmessage-800x600-LANG.png: ~/.local/opt is a file), the
# install's notice (setup-installed-xmessage-800x600-LANG.png) and the
# removal's (setup-removed-xmessage-800x600-LANG.png), default folder
# docs/screenshots/; and the German install's notice for a home
# ".../Łukasz Müller" (setup-installed-umlaut-xmessage-800x600-de.png). In German too, the
# failures whose lines begin with the path of what is in the way:
# ~/.local/opt/skat a link (setup-link-in-the-way-xmessage-800x600-de.png),
# links at the places of the menu entry and the read-me
# (setup-links-at-entry-and-readme-xmessage-800x600-de.png) and a file
# where ~/.local/opt goes below a folder name of 121 letters
# (setup-long-folder-name-xmessage-800x600-de.png); and the install's
# notice in a home "Anna|Bert"
# (setup-installed-vertical-bar-xmessage-800x600-de.png). Each run has a
# private home.
#   scripts/setup-screenshots.sh [folder]      (SKAT_BUILD_DIR: the build;
#   SKAT_XVFB_SERVER: the first X display number to try, default 99)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SKAT_BUILD_DIR:-$root/build}
out=${1:-$root/docs/screenshots}
mkdir -p "$out"
cmake --build "$build" --target setup_file >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for lang in de en; do
  locale=de_DE.UTF-8
  [ "$lang" = en ] && locale=en_US.UTF-8
  home=$work/$lang/home
  mkdir -p "$home/.local"
  printf 'in the way\n' >"$home/.local/opt"
  umlaut_home=
  [ "$lang" = de ] && umlaut_home="$work/$lang/Łukasz Müller"
  xvfb-run -n "${SKAT_XVFB_SERVER:-99}" -a -s "-screen 0 800x600x24" bash -c '
    set -eu
    setup=$1 home=$2 out=$3 lang=$4 locale=$5 umlaut_home=$6
    # The box the command shows, photographed and closed.
    picture() {
      local name=$1; shift
      env -i HOME="$home" PATH=/usr/bin:/bin DISPLAY="$DISPLAY" XAUTHORITY="${XAUTHORITY:-}" LANG="$locale" \
        SKAT_SETUP_PER_USER=1 "$@" >/dev/null 2>&1 &
      local pid=$!
      local box
      box=$(timeout 30 xdotool search --sync --onlyvisible --class xmessage | head -1)
      [ -n "$box" ] || { echo "no box for $name" >&2; exit 1; }
      sleep 0.5 # drawn
      import -window root "$out/$name-xmessage-800x600-$lang.png"
      xdotool windowkill "$box"
      wait "$pid" || true
    }
    picture setup-error "$setup"
    rm "$home/.local/opt"
    picture setup-installed "$setup"
    picture setup-removed "$home/.local/opt/skat/deinstallieren"
    if [ -n "$umlaut_home" ]; then
      home=$umlaut_home
      mkdir -p "$home"
      picture setup-installed-umlaut "$setup"
      HOME=$home SKAT_SETUP_PER_USER=1 "$home/.local/opt/skat/deinstallieren" /q
      base=${umlaut_home%/*}
      home=$base/link
      mkdir -p "$home/.local/opt" "$home/Spiele"
      ln -s "$home/Spiele" "$home/.local/opt/skat"
      picture setup-link-in-the-way "$setup"
      home=$base/links
      mkdir -p "$home/.local/opt/skat" "$home/.local/share/applications"
      ln -s "$home/Notizen.txt" "$home/.local/opt/skat/LIESMICH.txt"
      ln -s "$home/Skat.desktop" "$home/.local/share/applications/quorvenel-skat.desktop"
      picture setup-links-at-entry-and-readme "$setup"
      home=$base/$(printf "Skatrunde%.0s" $(seq 14) | cut -c1-121)
      mkdir -p "$home/.local"
      printf "im Weg\n" >"$home/.local/opt"
      picture setup-long-folder-name "$setup"
      home="$base/Anna|Bert"
      mkdir -p "$home"
      picture setup-installed-vertical-bar "$setup"
      HOME=$home SKAT_SETUP_PER_USER=1 "$home/.local/opt/skat/deinstallieren" /q
    fi
  ' _ "$build/setup/Setup" "$home" "$out" "$lang" "$locale" "$umlaut_home"
done
ls "$out"/setup-*-xmessage-800x600-*.png

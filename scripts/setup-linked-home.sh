#!/usr/bin/env bash
# Setup and the removal as an ordinary user (uid 65534, a private home, no
# display) whose ~/.local/opt/skat is a link to a folder of the user's
# holding LIESMICH.txt, skat.png and another file: a lone copy of Setup must
# write nothing through the link and name it; once the user has moved the
# link aside, Setup installs and the removal the read-me names takes away
# everything of the program. The user's three files are checked byte for
# byte after each step. Run as root (it switches to uid 65534 with setpriv).
#   scripts/setup-linked-home.sh      (SKAT_BUILD_DIR: the build, default ./build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
setup=${SKAT_BUILD_DIR:-$root/build}/setup/Setup
[ "$(id -u)" = 0 ] || { echo "run as root: it switches to uid 65534" >&2; exit 2; }
[ -f "$setup" ] || { echo "no $setup: build first" >&2; exit 2; }

work=$(mktemp -d /tmp/setup-linked-home.XXXXXX)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
home=$work/home
mkdir -p "$home/important" "$home/.local/opt" "$work/Downloads" "$work/expected"
printf 'Meine Notizen zum Skatabend\n' >"$home/important/LIESMICH.txt"
head -c 4096 /dev/urandom >"$home/important/skat.png"
printf 'kostbar\n' >"$home/important/precious.txt"
cp "$home/important/"* "$work/expected/"
ln -s "$home/important" "$home/.local/opt/skat"
cp "$setup" "$work/Downloads/Setup" # alone in a folder of its own
chown -R 65534:65534 "$home" "$work/Downloads"

as_user() {
  (cd "$work/Downloads" && setpriv --reuid=65534 --regid=65534 --clear-groups \
    env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@")
}
fail() { echo "FAILED: $*" >&2; exit 1; }
check_users_files() {
  local f
  for f in LIESMICH.txt skat.png precious.txt; do
    cmp -s "$work/expected/$f" "$home/important/$f" || fail "$1: ~/important/$f changed"
  done
  [ "$(ls -A "$home/important" | wc -l)" = 3 ] || fail "$1: ~/important holds more than the user's files"
}
# Everything in the home but the user's folder, its link and the folders
# the user made before Setup ran.
leftovers() {
  (cd "$home" && find . -mindepth 1 ! -path ./important ! -path './important/*' ! -path ./.local \
    ! -path ./.local/opt ! -path "./$1")
}

# 1. The link in place: nothing is written, the link is named.
status=0
as_user ./Setup >"$work/out.txt" 2>"$work/err.txt" || status=$?
[ "$status" = 1 ] || fail "Setup ended with $status, not 1"
grep -qF "$home/.local/opt/skat ist eine Verknüpfung" "$work/err.txt" || fail "the link is not named: $(cat "$work/err.txt")"
[ "$(readlink "$home/.local/opt/skat")" = "$home/important" ] || fail "the link was changed"
check_users_files "after Setup with the link"
[ -z "$(leftovers .local/opt/skat)" ] || fail "Setup left: $(leftovers .local/opt/skat)"
[ ! -e "$home/.local/opt/skat/deinstallieren" ] || fail "a removal script stands in the user's folder"
echo "Setup with the link: $(head -1 "$work/err.txt")"
sed -n '2,$p' "$work/err.txt"

# 2. The link moved aside: Setup installs, the removal takes it all away.
mv "$home/.local/opt/skat" "$home/skat-link"
as_user ./Setup >"$work/out.txt" 2>"$work/err.txt" || fail "Setup: $(cat "$work/err.txt")"
echo "Setup: $(cat "$work/out.txt")"
[ -x "$home/.local/opt/skat/Skat" ] && [ ! -L "$home/.local/opt/skat" ] || fail "not installed in a folder of its own"
check_users_files "after the install"
as_user "$home/.local/opt/skat/deinstallieren" >"$work/out.txt" 2>"$work/err.txt" \
  || fail "the removal: $(cat "$work/err.txt")"
echo "Removal: $(cat "$work/out.txt")"
[ "$(cat "$work/out.txt")" = "Skat ist deinstalliert." ] || fail "the removal did not say it is done"
check_users_files "after the removal"
[ -z "$(leftovers skat-link)" ] || fail "the removal left: $(leftovers skat-link)"
[ "$(readlink "$home/skat-link")" = "$home/important" ] || fail "the moved link was changed"
echo "linked home: the user's 3 files unchanged byte for byte, nothing written through the link, nothing of the program left"

#!/usr/bin/env bash
# Installs what the build needs, from Debian's packages, when it is missing.
#   install-deps.sh build    the native build and wendrel-sim
#   install-deps.sh package  also the Windows cross compiler, zlib for it, the
#                            archive's source entry that `apt-get source expat`
#                            reads (the Windows build compiles expat from it)
#                            and cmark-gfm (the release's HTML pages):
#                            scripts/package.sh
#   install-deps.sh test     everything the tests need: the package's, the
#                            posix-thread cross compiler and GoogleTest's sources
#                            (the suites built for Windows), Wine and Chromium
#                            (the replay page's tests), clang with its
#                            sanitizer and libFuzzer runtimes (the fuzz targets)
# As root it installs with apt-get; otherwise it uses sudo when there is one,
# or names the packages to install and fails.
set -euo pipefail
mode=${1:-build}

need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
want() { for p in "$@"; do have_pkg "$p" || need+=("$p"); done; }

want cmake ninja-build g++ make libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev \
  libfmt-dev libexpat1-dev zlib1g-dev tzdata
source_entry=""
if [ "$mode" = package ] || [ "$mode" = test ]; then
  want g++-mingw-w64-i686 binutils-mingw-w64-i686 libz-mingw-w64-dev dpkg-dev cmark-gfm
  # apt-get source needs a deb-src entry; without one, the main archive's for
  # this release, signed by Debian's archive key as the binary entries are.
  if ! grep -Eqs '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
    /etc/apt/sources.list.d/*.sources; then
    source_entry=/etc/apt/sources.list.d/wendrel-traffic-sources.sources
  fi
fi
if [ "$mode" = test ]; then
  want g++-mingw-w64-i686-posix googletest wine chromium unzip clang libclang-rt-dev python3 clang-format \
    clang-tidy
  if ! dpkg --print-foreign-architectures | grep -qx i386 || ! have_pkg wine32:i386; then
    need+=("wine32:i386")
  fi
fi

[ ${#need[@]} -eq 0 ] && [ -z "$source_entry" ] && exit 0

echo "install-deps: installing ${need[*]}${source_entry:+ and the entry $source_entry}" >&2
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "install-deps: run as root: apt-get install ${need[*]}${source_entry:+, and add a deb-src entry for the Debian archive}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
for p in "${need[@]}"; do
  if [ "$p" = "wine32:i386" ]; then "${sudo[@]}" dpkg --add-architecture i386; fi
done
if [ -n "$source_entry" ]; then
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:?/etc/os-release names no release}")
  printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: $codename $codename-updates" \
    "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" "" "Types: deb-src" \
    "URIs: http://deb.debian.org/debian-security" "Suites: $codename-security" "Components: main" \
    "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" | "${sudo[@]}" tee "$source_entry" >/dev/null
fi
"${sudo[@]}" apt-get update -q
[ ${#need[@]} -eq 0 ] || "${sudo[@]}" apt-get install -y -q --no-install-recommends "${need[@]}"

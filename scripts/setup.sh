#!/usr/bin/env bash
# Gets a machine from nothing to a built tree: installs the missing Debian packages of
# scripts/debian-packages.txt, configures a CMake preset once, then builds incrementally.
#
# Usage: scripts/setup.sh PRESET [-DNAME=VALUE...] [TARGET...]
#            configure PRESET (again whenever its cache disagrees with a -D setting given here)
#            and build it: all targets, or just the TARGETs
#        scripts/setup.sh --packages
#            only install the missing packages
#
# Environment:
#   STUNTYARD_WERROR=1|0  build with warnings as errors (or not); the build dir is reconfigured when
#                         its cached setting differs. Unset leaves an existing build dir as it is.
#   STUNTYARD_JOBS=N      parallel build jobs (default: the number of cores)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

say() { printf 'setup: %s\n' "$*" >&2; }
die() { printf 'setup: %s\n' "$*" >&2; exit 1; }

# --- Debian packages -------------------------------------------------------------------

# Names from the list, comments and blank lines dropped.
wanted_packages() {
  sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$root/scripts/debian-packages.txt"
}

# Names from the list that dpkg does not report as installed.
missing_packages() {
  local pkg status
  while read -r pkg; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
    [ "$status" = installed ] || printf '%s\n' "$pkg"
  done < <(wanted_packages)
}

install_packages() {
  command -v dpkg-query >/dev/null 2>&1 || die "this needs a Debian system (dpkg-query not found)"
  local missing
  mapfile -t missing < <(missing_packages)
  [ "${#missing[@]}" -eq 0 ] && return 0

  local -a apt
  if [ "$(id -u)" -eq 0 ]; then
    apt=(env DEBIAN_FRONTEND=noninteractive apt-get)
  elif command -v sudo >/dev/null 2>&1; then
    apt=(sudo env DEBIAN_FRONTEND=noninteractive apt-get)
  else
    die "missing Debian packages: ${missing[*]} -- run as root, or install sudo, or install them yourself: apt-get install ${missing[*]}"
  fi
  say "installing missing Debian packages: ${missing[*]}"
  if ! { "${apt[@]}" update -q && "${apt[@]}" install -y -q --no-install-recommends "${missing[@]}"; }; then
    die "could not install: ${missing[*]} (needs root or sudo rights and a reachable Debian mirror)"
  fi
  mapfile -t missing < <(missing_packages)
  [ "${#missing[@]}" -eq 0 ] || die "still missing after install: ${missing[*]}"
}

# --- configure and build ---------------------------------------------------------------

# A cache value in a form that compares: booleans as ON/OFF, anything else as it is.
normalized() {
  case "$1" in
    1|ON|on|On|TRUE|true|True|YES|yes|Y|y) echo ON ;;
    0|OFF|off|Off|FALSE|false|False|NO|no|N|n|"") echo OFF ;;
    *) printf '%s\n' "$1" ;;
  esac
}

# The value of cache entry $2 in build dir $1 (empty when absent).
cached_value() {
  sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt" 2>/dev/null | head -n 1
}

configure_and_build() {
  local preset=$1; shift
  grep -q "\"name\": *\"$preset\"" CMakePresets.json || die "unknown preset '$preset' (see CMakePresets.json)"
  local dir="build/$preset" arg settings=() targets=()
  for arg in "$@"; do
    case "$arg" in
      -D*=*) settings+=("$arg") ;;
      -*) die "unknown option '$arg' (settings are -DNAME=VALUE; the rest are build targets)" ;;
      *) targets+=("$arg") ;;
    esac
  done
  case "${STUNTYARD_WERROR:-}" in
    "") ;;
    1|ON|on|TRUE|true|YES|yes) settings+=(-DSTUNTYARD_WERROR=ON) ;;
    0|OFF|off|FALSE|false|NO|no) settings+=(-DSTUNTYARD_WERROR=OFF) ;;
    *) die "STUNTYARD_WERROR must be 1 or 0, not '${STUNTYARD_WERROR}'" ;;
  esac

  # Configure only a build dir that is not configured yet (or whose last configure failed), or
  # one whose cache disagrees with a setting asked for here; otherwise Ninja re-runs CMake by
  # itself whenever a CMakeLists.txt or a source glob changes.
  local why=""
  if [ ! -f "$dir/CMakeCache.txt" ] || [ ! -f "$dir/build.ninja" ]; then
    why="configuring preset $preset"
  else
    local setting name value
    for setting in "${settings[@]}"; do
      name=${setting#-D}; name=${name%%=*}; name=${name%%:*}
      value=${setting#*=}
      if [ "$(normalized "$(cached_value "$dir" "$name")")" != "$(normalized "$value")" ]; then
        why="reconfiguring preset $preset: $name=$value"
        break
      fi
    done
  fi
  if [ -n "$why" ]; then
    say "$why"
    cmake --preset "$preset" "${settings[@]}"
  fi

  local what="all targets" build_targets=()
  if [ "${#targets[@]}" -gt 0 ]; then build_targets=(--target "${targets[@]}"); what="${targets[*]}"; fi
  say "building preset $preset: $what"
  cmake --build --preset "$preset" -j "${STUNTYARD_JOBS:-$(nproc)}" "${build_targets[@]}"
}

case "${1:-}" in
  "" | -h | --help)
    sed -n '2,14s/^# \{0,1\}//p' "$0"
    [ -n "${1:-}" ] && exit 0
    exit 2
    ;;
  --packages)
    install_packages
    ;;
  *)
    install_packages
    configure_and_build "$@"
    ;;
esac

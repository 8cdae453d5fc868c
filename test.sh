#!/usr/bin/env bash
# Runs the tests: installs what is missing, builds the debug preset, then runs every test with
# CTest in parallel. Extra arguments go to ctest (e.g. ./test.sh -R Prefs).
# STUNTYARD_WERROR=1 builds with warnings as errors, as CI does.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/setup.sh debug -DSTUNTYARD_TESTS=ON
# Tests never open a sound device; the ones that need GL use SDL's offscreen driver themselves.
export SDL_AUDIODRIVER=dummy
exec ctest --preset debug -j "${STUNTYARD_JOBS:-$(nproc)}" --no-tests=error --timeout 900 "$@"

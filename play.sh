#!/usr/bin/env bash
# Runs the game: installs what is missing, builds the release preset's game binary, then starts it
# with the given arguments (none by default: the game picks its own start). See README.md.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/setup.sh release stuntyard
exec build/release/stuntyard "$@"

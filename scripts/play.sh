#!/usr/bin/env bash
# Installs what is missing, builds the game optimised, and starts it. Options go to the game, e.g.
#   ./scripts/play.sh --headless --frames 600
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target chainpaw -j"$(nproc 2>/dev/null || echo 2)"
exec ./build/release/app/chainpaw "$@"

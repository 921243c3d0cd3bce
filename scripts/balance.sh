#!/usr/bin/env bash
# The balancing report: every stage x N seeds x every skill of the built-in player, headless and in
# parallel, with a progress bar; see scripts/balance.py --help. Needs a built chainpaw (release first).
#   ./scripts/balance.sh                      # 20 seeds, every core
#   ./scripts/balance.sh --seeds 5 -j 4 --json report.json --svg chart.svg
set -euo pipefail
exec python3 "$(dirname "$0")/balance.py" "$@"

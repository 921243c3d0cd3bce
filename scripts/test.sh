#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: under AddressSanitizer and
# UndefinedBehaviorSanitizer, then in the plain debug build; then builds the browser version and
# tests it in headless Chromium. Exits non-zero if any of them fails.
set -uo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh || exit 1
jobs=$(nproc 2>/dev/null || echo 2)
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}"

status=0
# The ci-* presets are the sanitize and debug builds compiled in batches of sources, in their own
# build folders, so a clean machine builds them quickly.
for preset in ci-sanitize ci-debug; do
  echo "=== $preset build"
  if ! cmake --preset "$preset" >/dev/null || ! cmake --build --preset "$preset" -j"$jobs"; then
    echo "=== $preset build failed"
    status=1
    continue
  fi
  echo "=== $preset tests"
  ctest --preset "$preset" -j"$jobs" --timeout 300 || status=1
done
# Last, the browser build in headless Chromium (docs/WEB.md); its libraries are built once into a
# cache and reused.
echo "=== web build and browser test"
./scripts/web-test.sh -j"$jobs" || status=1
exit $status

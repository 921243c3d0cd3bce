#!/usr/bin/env bash
# Builds the browser version (scripts/web.sh) and tests it in headless Chromium: the page on a phone's
# viewport, a chain played with a finger and with the mouse, a won stage kept across a reload, and a
# damaged stored file refused. puppeteer-core (from npm, pointed at Debian's chromium; it downloads no
# browser) is installed once into the cache. Screenshots, sizes and times go to build/web-test
# (beside $CHAINPAW_WEB_BUILD when that names the build folder).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/web.sh "$@"

puppeteer_version=24.43.1
npm_dir=${CHAINPAW_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/chainpaw-web}/npm-puppeteer-core-$puppeteer_version
if [ ! -f "$npm_dir/node_modules/puppeteer-core/package.json" ]; then
  if ! command -v npm >/dev/null; then
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends npm
  fi
  echo "web-test: installing puppeteer-core $puppeteer_version into $npm_dir"
  mkdir -p "$npm_dir"
  [ -f "$npm_dir/package.json" ] || echo '{"name":"chainpaw-web-test","private":true}' >"$npm_dir/package.json"
  (cd "$npm_dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --loglevel=error \
    "puppeteer-core@$puppeteer_version")
fi
page=${CHAINPAW_WEB_BUILD:-build/web}
NODE_PATH=$npm_dir/node_modules node tests/web/web_test.cjs "$page" "$page-test"

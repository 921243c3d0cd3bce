#!/usr/bin/env bash
# Builds the game for the browser (WebAssembly) into build/web, from Debian packages only:
#   ./scripts/web.sh            install what is missing, build the libraries (once), build the game
#   ./scripts/web.sh --serve    ... then serve build/web on 127.0.0.1 and print the address
#   ./scripts/web.sh --deps     only the libraries
# The libraries (SDL2, SDL2_image, SDL2_ttf with FreeType, Box2D, SQLite, fmt, nlohmann-json) are
# built from the Debian source packages of the versions the desktop build uses, into a cache folder
# keyed by those versions (~/.cache/chainpaw-web/<key>, or $CHAINPAW_WEB_CACHE/<key>), and reused.
# $CHAINPAW_WEB_BUILD names another folder than build/web.
# Emscripten's own ports are never used: they download from the internet.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

serve=0
deps_only=0
port=${CHAINPAW_WEB_PORT:-8080}
jobs=${CHAINPAW_WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) serve=1 ;;
    --deps) deps_only=1 ;;
    --port) port=$2; shift ;;
    -j*) jobs=${1#-j} ;;
    *) echo "web.sh: unknown option $1 (known: --serve, --deps, --port N, -jN)" >&2; exit 2 ;;
  esac
  shift
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive

# --- toolchain -----------------------------------------------------------------------------------
# The desktop's packages first: the libraries are built at their versions.
./scripts/setup.sh
packages=(emscripten nodejs chromium dpkg-dev tcl fonts-dejavu-core cmake make)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "web: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# Debian's emscripten runs its JavaScript optimiser on node with Debian's shared modules (acorn).
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# --- library sources -----------------------------------------------------------------------------
# The source package and version of each desktop package the game builds against.
dev_packages=(libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libfreetype-dev libbox2d-dev libsqlite3-dev
              libfmt-dev nlohmann-json3-dev)
declare -A source_version=()
sources=()
for p in "${dev_packages[@]}"; do
  line=$(dpkg-query -W -f='${source:Package} ${source:Version}' "$p")
  name=${line% *}
  source_version[$name]=${line#* }
  sources+=("$name")
done
emscripten_version=$(dpkg-query -W -f='${Version}' emscripten)
manifest="emscripten ${emscripten_version}"
for s in "${sources[@]}"; do manifest+=$'\n'"$s ${source_version[$s]}"; done
key="em${emscripten_version%%~*}-$(printf '%s\n' "$manifest" | sha256sum | cut -c1-12)"
cache_root=${CHAINPAW_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/chainpaw-web}
cache=$cache_root/$key
prefix=$cache/prefix

ensure_deb_src() {
  if apt-get source --print-uris "${sources[0]}=${source_version[${sources[0]}]}" >/dev/null 2>&1; then
    return
  fi
  # The machine lists binary packages only: the same archives, for sources.
  local list=/etc/apt/sources.list.d/chainpaw-web-src.sources
  echo "web: adding the Debian source archives ($list)"
  local from
  for from in /etc/apt/sources.list.d/debian.sources; do
    [ -f "$from" ] || continue
    sed -e 's/^Types:.*/Types: deb-src/' "$from" | "${sudo_cmd[@]}" tee "$list" >/dev/null
  done
  if [ ! -f "$list" ]; then
    local suite
    suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\nTypes: deb-src\nURIs: http://deb.debian.org/debian-security\nSuites: %s-security\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$suite" "$suite" "$suite" | "${sudo_cmd[@]}" tee "$list" >/dev/null
  fi
  "${sudo_cmd[@]}" apt-get update -qq
}

# The unpacked source tree of a source package, fetched once into the cache.
source_dir() {
  local name=$1 version=${source_version[$1]}
  local upstream=${version#*:}
  upstream=${upstream%-*}
  local dir=$cache/src/$name
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt-get source -qq "$name=$version" >&2)
    touch "$dir/.unpacked"
  fi
  # The tree is the one folder apt-get source unpacked.
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n1
}

cmake_lib() {
  local name=$1 src=$2
  shift 2
  local build=$cache/build/$name
  echo "web: building $name"
  emcmake cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POLICY_DEFAULT_CMP0077=NEW "$@" >"$build.configure.log" 2>&1 ||
    { tail -n 40 "$build.configure.log"; echo "web: configuring $name failed ($build.configure.log)" >&2; exit 1; }
  cmake --build "$build" -j"$jobs" >"$build.build.log" 2>&1 ||
    { tail -n 40 "$build.build.log"; echo "web: building $name failed ($build.build.log)" >&2; exit 1; }
  cmake --install "$build" >/dev/null
}

build_sqlite() {
  local src=$1 build=$cache/build/sqlite3
  echo "web: building sqlite3"
  rm -rf "$build" && mkdir -p "$build"
  # The Debian source is the full tree: the amalgamation is made from it natively (tclsh), then
  # compiled for wasm. No threads and no loadable extensions exist in the browser.
  (cd "$build" && "$src/configure" >configure.log 2>&1 && make sqlite3.c >amalgamation.log 2>&1) ||
    { echo "web: making the sqlite3 amalgamation failed ($build)" >&2; exit 1; }
  emcc -O2 -c "$build/sqlite3.c" -o "$build/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_FOREIGN_KEYS=0
  mkdir -p "$prefix/lib" "$prefix/include"
  rm -f "$prefix/lib/libsqlite3.a"
  emar rcs "$prefix/lib/libsqlite3.a" "$build/sqlite3.o"
  cp "$build/sqlite3.h" "$src/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null || cp "$build/sqlite3.h" "$prefix/include/"
}

build_deps() {
  if [ -f "$prefix/.complete" ]; then
    echo "web: libraries ready in $cache"
    return
  fi
  ensure_deb_src
  local started=$SECONDS
  mkdir -p "$cache/build" "$prefix"
  printf '%s\n' "$manifest" >"$cache/versions.txt"

  cmake_lib fmt "$(source_dir fmtlib)" -DFMT_TEST=OFF -DFMT_DOC=OFF -DFMT_INSTALL=ON
  cmake_lib nlohmann_json "$(source_dir nlohmann-json3)" -DJSON_BuildTests=OFF -DJSON_Install=ON
  cmake_lib box2d "$(source_dir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
    -DBOX2D_BUILD_DOCS=OFF
  build_sqlite "$(source_dir sqlite3)"
  cmake_lib freetype "$(source_dir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  cmake_lib SDL2 "$(source_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
  # PNG through the built-in loader and saver, SVG through the built-in nanosvg; nothing else.
  cmake_lib SDL2_image "$(source_dir libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
  # Its installed config asks for libpng whenever PNG is on, though the stb loader needs none.
  sed -i 's/^if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_VENDORED/if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_BACKEND_STB AND NOT SDL2IMAGE_VENDORED/' \
    "$prefix/lib/cmake/SDL2_image/SDL2_imageConfig.cmake"
  cmake_lib SDL2_ttf "$(source_dir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_HARFBUZZ=OFF
  touch "$prefix/.complete"
  echo "web: libraries built in $((SECONDS - started)) s into $cache"
}

build_deps
[ "$deps_only" -eq 1 ] && exit 0

# --- the game ------------------------------------------------------------------------------------
# The page's files in build/web, the build tree under it; sources compiled in batches (a build here is
# mostly a clean one).
page=${CHAINPAW_WEB_BUILD:-$repo/build/web}
build=$page/cmake
mkdir -p "$page"
started=$SECONDS
# Exceptions on; tail calls for the routines' symmetric transfer; libc++ 13's coroutines are the
# experimental ones, which clang 14 takes with a warning on every coroutine.
emcmake cmake -S "$repo" -B "$build" -DCHAINPAW_WEB_PAGE_DIR="$page" -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DCHAINPAW_TESTS=OFF -DCHAINPAW_BENCH=OFF -DCHAINPAW_UNITY=ON \
  -DCMAKE_CXX_FLAGS="-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine" -DCMAKE_EXE_LINKER_FLAGS="-fexceptions -mtail-call" >"$page/configure.log" 2>&1 ||
  { tail -n 40 "$page/configure.log"; echo "web: configuring the game failed ($page/configure.log)" >&2; exit 1; }
cmake --build "$build" -j"$jobs" --target chainpaw
echo "web: the game built in $((SECONDS - started)) s: $page/index.html"

if [ "$serve" -eq 1 ]; then
  echo "web: serving $page at http://127.0.0.1:$port/ (Ctrl-C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$page"
fi

#!/usr/bin/env bash
# The game as a web page.
#
#   ./scripts/web.sh              install what is missing, build the libraries once
#                                 (build/web-deps) and the game into build/web/
#   ./scripts/web.sh serve [PORT] serve build/web on 127.0.0.1 (default port 8080)
#   ./scripts/web.sh test         the browser test on build/web (headless Chromium
#                                 through puppeteer-core, installed into build/web-deps/node)
#
# Everything comes from Debian: emscripten, and the libraries' source packages
# (SDL2, SDL2_ttf, SDL2_mixer, freetype, sqlite3, libpng, zlib, enet) built
# with emcmake/emconfigure, so nothing is fetched from anywhere else.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
ROOT=$(pwd)
DEPS="$ROOT/build/web-deps"
PREFIX="$DEPS/prefix"
SRC="$DEPS/src"
OUT="$ROOT/build/web"
JOBS=${WEB_JOBS:-3}

if [[ "${1:-}" == "serve" ]]; then
  PORT=${2:-8080}
  [[ -f "$OUT/index.html" ]] || { echo "web: build/web is not built yet; run ./scripts/web.sh first" >&2; exit 1; }
  exec python3 "$ROOT/web/serve.py" --root "$OUT" --port "$PORT"
fi

if [[ "${1:-}" == "test" ]]; then
  [[ -f "$OUT/index.html" ]] || { echo "web: build/web is not built yet; run ./scripts/web.sh first" >&2; exit 1; }
  if ! command -v chromium >/dev/null 2>&1 || ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
    if [[ $(id -u) -eq 0 ]] || (command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null); then
      sudo_=(); [[ $(id -u) -eq 0 ]] || sudo_=(sudo -n)
      "${sudo_[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends chromium nodejs npm
    else
      echo "web: the browser test needs chromium, node and npm" >&2
      exit 1
    fi
  fi
  NODE_DIR="$DEPS/node"
  if [[ ! -d "$NODE_DIR/node_modules/puppeteer-core" ]]; then
    mkdir -p "$NODE_DIR"
    (cd "$NODE_DIR" && npm install --no-audit --no-fund --silent puppeteer-core@22)
  fi
  VANTOR_WEB_NODE_MODULES="$NODE_DIR/node_modules" VANTOR_CHROMIUM=$(command -v chromium) \
    exec node "$ROOT/tests/web/browser_test.js" "$OUT"
fi

as_root() {
  if [[ $(id -u) -eq 0 ]]; then
    env DEBIAN_FRONTEND=noninteractive "$@"
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo -n env DEBIAN_FRONTEND=noninteractive "$@"
  else
    echo "web: needs root for: $*" >&2
    exit 1
  fi
}

# --- the tools -------------------------------------------------------------
PACKAGES=(emscripten node-acorn dpkg-dev tcl cmake python3 gzip nlohmann-json3-dev fonts-dejavu-core)
missing=()
for package in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
if ((${#missing[@]} > 0)); then
  echo "web: installing ${missing[*]}"
  as_root apt-get update
  as_root apt-get install -y --no-install-recommends "${missing[@]}"
fi

# --- the libraries' sources --------------------------------------------------
SOURCES=(libsdl2 libsdl2-ttf libsdl2-mixer freetype sqlite3 libpng1.6 zlib enet)
if ! compgen -G "$SRC/libsdl2-[0-9]*/CMakeLists.txt" >/dev/null ||
   ! compgen -G "$SRC/enet-*/include" >/dev/null; then
  if ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    # The same mirror as the binary packages, for their sources.
    echo "web: adding deb-src lines for the Debian mirror"
    mirror=$(grep -rhoE 'https?://[^ ]*debian[^ ]*' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null |
             grep -v security | head -n1)
    mirror=${mirror:-http://deb.debian.org/debian}
    suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
    as_root tee /etc/apt/sources.list.d/vantor-web-src.sources >/dev/null <<EOF
Types: deb-src
URIs: $mirror
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    as_root apt-get update
  fi
  mkdir -p "$SRC"
  (cd "$SRC" && apt-get source --download-only "${SOURCES[@]}")
  for dsc in "$SRC"/*.dsc; do
    (cd "$SRC" && dpkg-source --no-check -x "$(basename "$dsc")" >/dev/null)
  done
fi
srcdir() { compgen -G "$SRC/$1-[0-9]*/" | head -n1; }

# Debian's emscripten runs its optimizer on the system's node with Debian's
# node modules (acorn), which another node build does not look in by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# --- the libraries, built once ----------------------------------------------
mkdir -p "$PREFIX/lib" "$PREFIX/include" "$DEPS/stamps"
export CFLAGS="-O2"
export PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig"
CMAKE_COMMON=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF
              -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX")

built() { [[ -f "$DEPS/stamps/$1" ]]; }
done_with() { touch "$DEPS/stamps/$1"; echo "web: $1 built"; }

if ! built zlib; then
  d=$(srcdir zlib)
  mkdir -p "$DEPS/b/zlib"
  cp "$d/zconf.h.in" "$DEPS/b/zlib/zconf.h"
  objs=()
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees \
           uncompr zutil; do
    emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -I"$DEPS/b/zlib" -c "$d/$c.c" -o "$DEPS/b/zlib/$c.o"
    objs+=("$DEPS/b/zlib/$c.o")
  done
  emar rcs "$PREFIX/lib/libz.a" "${objs[@]}"
  cp "$d/zlib.h" "$DEPS/b/zlib/zconf.h" "$PREFIX/include/"
  done_with zlib
fi

if ! built libpng; then
  d=$(srcdir libpng1.6)
  mkdir -p "$DEPS/b/libpng"
  cp "$d/scripts/pnglibconf.h.prebuilt" "$DEPS/b/libpng/pnglibconf.h"
  objs=()
  for c in png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans pngwio pngwrite \
           pngwtran pngwutil; do
    emcc -O2 -DPNG_ARM_NEON_OPT=0 -I"$DEPS/b/libpng" -I"$PREFIX/include" -c "$d/$c.c" -o "$DEPS/b/libpng/$c.o"
    objs+=("$DEPS/b/libpng/$c.o")
  done
  emar rcs "$PREFIX/lib/libpng.a" "${objs[@]}"
  cp "$d/png.h" "$d/pngconf.h" "$DEPS/b/libpng/pnglibconf.h" "$PREFIX/include/"
  done_with libpng
fi

if ! built sqlite3; then
  d=$(srcdir sqlite3)
  # The amalgamation is made by the source tree's own tools (tclsh, the host compiler).
  mkdir -p "$DEPS/b/sqlite3"
  if [[ ! -f "$DEPS/b/sqlite3/sqlite3.c" ]]; then
    (cd "$DEPS/b/sqlite3" && CFLAGS= "$d/configure" >/dev/null && make sqlite3.c >/dev/null)
  fi
  # No write-ahead log in a page: it needs shared memory, and each commit is
  # copied into IndexedDB whole anyway.
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL \
    -c "$DEPS/b/sqlite3/sqlite3.c" -o "$DEPS/b/sqlite3/sqlite3.o"
  emar rcs "$PREFIX/lib/libsqlite3.a" "$DEPS/b/sqlite3/sqlite3.o"
  cp "$DEPS/b/sqlite3/sqlite3.h" "$PREFIX/include/"
  done_with sqlite3
fi

if ! built enet; then
  d=$(srcdir enet)
  mkdir -p "$DEPS/b/enet"
  objs=()
  for c in callbacks compress host list packet peer protocol unix; do
    emcc -O2 -I"$d/include" -DHAS_SOCKLEN_T=1 -DHAS_POLL=1 -DHAS_FCNTL=1 -DHAS_MSGHDR_FLAGS=1 \
      -DHAS_GETADDRINFO=1 -DHAS_GETNAMEINFO=1 -DHAS_INET_PTON=1 -DHAS_INET_NTOP=1 \
      -c "$d/$c.c" -o "$DEPS/b/enet/$c.o"
    objs+=("$DEPS/b/enet/$c.o")
  done
  emar rcs "$PREFIX/lib/libenet.a" "${objs[@]}"
  cp -r "$d/include/enet" "$PREFIX/include/"
  done_with enet
fi

if ! built freetype; then
  d=$(srcdir freetype)
  CFLAGS="-O2 -include unistd.h -include fcntl.h" emcmake cmake -S "$d" -B "$DEPS/b/freetype" "${CMAKE_COMMON[@]}" -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
    -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include" >/dev/null
  cmake --build "$DEPS/b/freetype" -j"$JOBS" >/dev/null
  cmake --install "$DEPS/b/freetype" >/dev/null
  done_with freetype
fi

if ! built sdl2; then
  d=$(srcdir libsdl2)
  emcmake cmake -S "$d" -B "$DEPS/b/sdl2" "${CMAKE_COMMON[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON \
    -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF >/dev/null
  cmake --build "$DEPS/b/sdl2" -j"$JOBS" >/dev/null
  cmake --install "$DEPS/b/sdl2" >/dev/null
  done_with sdl2
fi

if ! built sdl2_ttf; then
  d=$(srcdir libsdl2-ttf)
  emcmake cmake -S "$d" -B "$DEPS/b/sdl2_ttf" "${CMAKE_COMMON[@]}" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" -Dfreetype_DIR="$PREFIX/lib/cmake/freetype" \
    -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2" >/dev/null
  cmake --build "$DEPS/b/sdl2_ttf" -j"$JOBS" >/dev/null
  cmake --install "$DEPS/b/sdl2_ttf" >/dev/null
  done_with sdl2_ttf
fi

if ! built sdl2_mixer; then
  d=$(srcdir libsdl2-mixer)
  # Every sound is synthesized: no decoder is needed.
  emcmake cmake -S "$d" -B "$DEPS/b/sdl2_mixer" "${CMAKE_COMMON[@]}" -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" >/dev/null
  cmake --build "$DEPS/b/sdl2_mixer" -j"$JOBS" >/dev/null
  cmake --install "$DEPS/b/sdl2_mixer" >/dev/null
  done_with sdl2_mixer
fi

[[ -d "$PREFIX/include/nlohmann" ]] || cp -r /usr/include/nlohmann "$PREFIX/include/"

# --- the game ----------------------------------------------------------------
emcmake cmake -S "$ROOT" -B "$ROOT/build/web-cmake" -DCMAKE_BUILD_TYPE=Release -DVANTOR_WEB=ON \
  -DVANTOR_WEB_PREFIX="$PREFIX" -DVANTOR_WEB_OUT="$OUT" -DVANTOR_BUILD_TESTS=OFF -DVANTOR_BUILD_BENCH=OFF \
  ${VANTOR_WERROR:+-DVANTOR_WERROR=ON} >/dev/null
cmake --build "$ROOT/build/web-cmake" -j"$JOBS"
echo "web: the page is in build/web (./scripts/web.sh serve to open it on http://127.0.0.1:8080/)"

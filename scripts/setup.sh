#!/usr/bin/env bash
# Installs the Debian 12 packages Tarnovell needs, for one of four uses:
#   scripts/setup.sh build   building the product and rendering the demo (`make run`, the default)
#   scripts/setup.sh windows the first, plus the Windows cross-build (`make windows`)
#   scripts/setup.sh test    the first two, plus what the test suite needs (`make test`)
#   scripts/setup.sh bench   the above, plus the peer plug-in of bench/peer.sh
# Idempotent: when everything is present it only runs dpkg-query and returns.
set -euo pipefail

profile=${1:-build}

# Building every format, the Standalone and the renderer, and rendering the demo.
build_packages=(
  # toolchain (build-essential brings dpkg-dev, whose dpkg-shlibdeps make dist's Debian package uses)
  build-essential cmake ninja-build pkg-config ccache
  # applies our patches to build-tree copies of framework files at configure time
  patch
  # the framework (modules, juceaide, CMake package) and the libraries it links
  juce-modules-source libjack-jackd2-dev libflac-dev
  # the demo's spectrum plot and the editor snapshot draw text
  fonts-dejavu-core
  # the version check's HTTPS (curl), and Japanese and Chinese faces the framework can read
  libcurl4-gnutls-dev fonts-ipafont-gothic fonts-droid-fallback locales
)

# The test suite: test and benchmark libraries, a headless X server, real hosts and their tools.
test_packages=(
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # headless and real-window editor checks; OCR reads the Standalone's notice back
  xvfb xdotool imagemagick tesseract-ocr
  # third-party hosts whose scanners check the VST 2 and VST 3 plug-ins
  ardour qtractor
  # VST 2 plug-ins built by others, which our VST 2 interface layer is checked against
  zam-plugins lsp-plugins-vst
  # third-party LV2 tools: lilv reads the plug-in's description (lv2info and our parameter list),
  # jalv hosts it on a JACK server with the dummy driver
  lilv-utils liblilv-dev jalv jackd2
  # the CLAP test host's own X11 window (Qtractor, above, also scans the CLAP plug-in)
  libx11-dev
  # the version check's tests: a local TLS server and a client that confirms it answers
  openssl python3 curl
  # the Debian package's checker, and fakeroot for installing it into a throw-away root unprivileged
  lintian fakeroot
  # the Windows plug-in files under Wine, and a reader of their version resource
  wine64 libimage-exiftool-perl
  # readers the renderer's WAV files are checked against
  sox libsndfile1-dev
  # sanitizer builds and fuzzers (clang with its sanitizer run-times, libFuzzer, the symbolizer)
  clang-14 libclang-rt-14-dev libfuzzer-14-dev llvm-14
  # the MSVC-ABI host strings the Windows AAX test hands the plug-in: clang-14 (above) compiles
  # them, lld-14 links the DLL, llvm-14's llvm-dlltool makes its kernel32 import library
  lld-14
)

# The Windows build (make windows, and make test with it): MinGW-w64, its zlib, and dpkg-source for
# Debian's libpng and libjpeg sources (scripts/build-windows-deps.sh).
windows_packages=(
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev dpkg-dev
  # GoogleTest's sources, compiled for the Windows build of the AAX host's checks
  googletest
  # the Windows setup program that make dist builds (scripts/make-windows-installer.sh)
  nsis
)

# bench/peer.sh: the peer plug-in it measures ours against.
bench_packages=(
  calf-plugins
)

case $profile in
  build) packages=("${build_packages[@]}") ;;
  windows) packages=("${build_packages[@]}" "${windows_packages[@]}") ;;
  test) packages=("${build_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}") ;;
  bench) packages=("${build_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}" "${bench_packages[@]}") ;;
  *)
    echo "usage: $0 [build|windows|test|bench]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done

# The real-window tests show the information windows with LANG=ja_JP.UTF-8.
need_japanese_locale() { ! locale -a 2>/dev/null | grep -qx 'ja_JP.utf8'; }

if [ ${#missing[@]} -eq 0 ] && ! need_japanese_locale; then
  exit 0
fi

cmd="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Tarnovell needs these Debian packages or locales, and installing them needs root. Run:" >&2
  [ ${#missing[@]} -eq 0 ] || echo "  sudo apt-get update && sudo $cmd" >&2
  ! need_japanese_locale || echo "  sudo localedef -i ja_JP -f UTF-8 ja_JP.UTF-8" >&2
  exit 1
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  $cmd
fi

if need_japanese_locale; then
  echo "Generating the ja_JP.UTF-8 locale"
  localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi

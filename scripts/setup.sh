#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing Tarnovell need.
# Idempotent: when everything is present it only runs dpkg-query and returns.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config ccache
  # the framework (modules, juceaide, CMake package) and the libraries it links
  juce-modules-source libjack-jackd2-dev libflac-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # headless and real-window editor checks
  xvfb xdotool imagemagick fonts-dejavu-core
  # third-party hosts whose scanners check the VST 2 plug-in
  ardour qtractor
  # VST 2 plug-ins built by others, which our VST 2 interface layer is checked against
  zam-plugins lsp-plugins-vst
  # the CLAP test host's own X11 window (Qtractor, above, also scans the CLAP plug-in)
  libx11-dev
  # product information: the version check's HTTPS (curl), Japanese and Chinese faces the framework
  # can read, the Japanese locale, and the tests' TLS server and X host window
  libcurl4-gnutls-dev fonts-ipafont-gothic fonts-droid-fallback locales openssl python3 curl libx11-dev
  # the Windows build (MinGW-w64, its zlib, Debian's sources for libpng and libjpeg) and its checks
  # (Wine, the PE tools and a version-resource reader)
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev dpkg-dev wine64 libimage-exiftool-perl
)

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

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
  # sanitizer builds and fuzzers (clang with its sanitizer run-times, libFuzzer, the symbolizer)
  clang-14 libclang-rt-14-dev libfuzzer-14-dev llvm-14
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

cmd="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Tarnovell needs these Debian packages, and installing them needs root. Run:" >&2
  echo "  sudo apt-get update && sudo $cmd" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
$cmd

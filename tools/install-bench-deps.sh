#!/usr/bin/env bash
# Installs what the benchmarks need beside the build (tools/install-deps.sh):
# Google Benchmark, the reference libraries they measure against, and
# hyperfine for the end-to-end timings.
set -euo pipefail
packages=(
  libbenchmark-dev
  libpixman-1-dev libopencv-imgproc-dev libmagickcore-6.q16-dev
  libgdal-dev
  libwmf-dev
  libgs-dev
  hunspell hunspell-en-us
  libpango1.0-dev
  hyperfine python3-cairo
  netpbm
)
SUDO=""
[ "$(id -u)" = 0 ] || SUDO=sudo
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${packages[@]}"

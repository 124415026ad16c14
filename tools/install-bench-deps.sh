#!/usr/bin/env bash
# Installs what the benchmarks need beside the build (tools/install-deps.sh):
# Google Benchmark, the reference libraries they link (bench/*.cmake), the
# tools they and bench/e2e.sh run as the other side, and hyperfine for the
# end-to-end timings.
set -euo pipefail
packages=(
  libbenchmark-dev
  # linked by the benches
  libpixman-1-dev libopencv-imgproc-dev libmagickcore-6.q16-dev
  libgdal-dev
  libwmf-dev
  libgs-dev
  libhunspell-dev
  libpango1.0-dev
  # run as the other side
  hunspell hunspell-en-us wamerican
  imagemagick libjpeg-turbo-progs netpbm gegl ghostscript poppler-utils
  python3 python3-cairo python3-numpy python3-ezdxf python3-pypdf
  # bench/e2e.sh: the timings, peak memory, and the HTML pages as a browser shows them
  hyperfine time chromium
)
SUDO=""
[ "$(id -u)" = 0 ] || SUDO=sudo
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${packages[@]}"

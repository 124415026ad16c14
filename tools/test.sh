#!/usr/bin/env bash
# Builds under AddressSanitizer and UndefinedBehaviorSanitizer and runs every
# test. LUMARO_BUILD_TYPE=release runs the same tests on the optimized build.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=test
[ "${LUMARO_BUILD_TYPE:-}" = release ] && preset=release-test
cmake --preset "$preset" -DLUMARO_WERROR="${LUMARO_WERROR:-ON}"
cmake --build --preset "$preset"
ctest --preset "$preset" -j "$(nproc)"

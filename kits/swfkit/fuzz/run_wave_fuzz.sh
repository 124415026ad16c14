#!/usr/bin/env bash
# Builds the WAVE reader's libFuzzer target with clang and runs it for a
# bounded time from seeds made by Python's wave module.
# run_wave_fuzz.sh SOURCE_DIR WORK_DIR SECONDS; exits 77 without clang.
set -euo pipefail
src=$1 work=$2 seconds=$3
command -v clang++ >/dev/null || { echo "clang++ is not installed"; exit 77; }
kit=$src/kits/swfkit
mkdir -p "$work/corpus"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$kit/include" -I"$src/sdk/include" \
  "$kit/fuzz/wave_fuzz.cpp" "$kit/src/wave_reader.cpp" "$kit/src/adpcm_encoder.cpp" "$kit/src/sounds.cpp" \
  "$kit/src/bit_writer.cpp" "$kit/src/memory.cpp" "$kit/src/tag.cpp" -o "$work/wave_fuzz"
make_wave=$kit/tests/make_wave.py
/usr/bin/python3 "$make_wave" "$work/corpus/mono16.wav" 22050 1 2 64
/usr/bin/python3 "$make_wave" "$work/corpus/stereo8.wav" 11025 2 1 40
/usr/bin/python3 "$make_wave" "$work/corpus/list.wav" 44100 1 2 30 --chunk LIST:5
"$work/wave_fuzz" -max_total_time="$seconds" -max_len=4096 -seed=1 -print_final_stats=1 "$work/corpus"

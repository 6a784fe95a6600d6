#!/usr/bin/env bash
# Runs bench_PixJpeg and prints the engine's JPEG load and save times against djpeg and cjpeg,
# with the goals (load <= 1.15 x djpeg, save <= 1.2 x cjpeg, fitted resampled paint <= 0.25 x load)
# and the load's peak memory.
# Usage: bench/pix_jpeg_compare.sh [path to bench_PixJpeg]
set -euo pipefail
BENCH="${1:-build/release/bench/bench_PixJpeg}"
"$BENCH" --benchmark_format=csv 2>/dev/null | awk -F, '
  /^"BM_/ { gsub(/"/, "", $1); t[$1] = $3 }
  END {
    printf "load  %8.1f ms   djpeg %8.1f ms   ratio %.2f (goal 1.15)\n", t["BM_PixLoadJpeg24/iterations:5/real_time"], t["BM_Djpeg/iterations:5/real_time"], t["BM_PixLoadJpeg24/iterations:5/real_time"] / t["BM_Djpeg/iterations:5/real_time"]
    printf "save  %8.1f ms   cjpeg %8.1f ms   ratio %.2f (goal 1.2)\n", t["BM_PixSaveJpegDefault/iterations:5/real_time"], t["BM_Cjpeg/iterations:5/real_time"], t["BM_PixSaveJpegDefault/iterations:5/real_time"] / t["BM_Cjpeg/iterations:5/real_time"]
    printf "paint %8.1f ms   load  %8.1f ms   ratio %.2f (goal 0.25)\n", t["BM_PixPaintFitResampled/iterations:3/real_time"], t["BM_PixLoadJpeg24/iterations:5/real_time"], t["BM_PixPaintFitResampled/iterations:3/real_time"] / t["BM_PixLoadJpeg24/iterations:5/real_time"]
  }'
"$BENCH" --benchmark_filter=BM_PixLoadJpeg24 2>/dev/null | grep -o 'peak[A-Za-z_]*=[0-9.]*' || true

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the reminder chime ERINNER.wav: three soft bell tones (C, E, G rising), each
# struck a quarter second after the one before and dying away, as mono Microsoft ADPCM
# at 22050 Hz, exactly 46806 frames long. Needs sox; the output is reproducible (no dither).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/ERINNER.wav}
rate=22050
frames=46806

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

calc() { awk "BEGIN { print $1 }"; }

# One struck tone: the fundamental with a quiet octave above it for a bell's shimmer,
# a short soft attack and a decay falling evenly in decibels, as a bell dies away.
tone() { # name start-seconds frequency length-seconds
  local name=$1 start=$2 freq=$3 len=$4
  sox -D -r "$rate" -n -c 1 -e floating-point -b 32 "$work/$name-fund.wav" \
    synth "$len" sine "$freq"
  sox -D -r "$rate" -n -c 1 -e floating-point -b 32 "$work/$name-octave.wav" \
    synth "$len" sine "$(calc "$freq * 2")" vol 0.18
  sox -D -m "$work/$name-fund.wav" "$work/$name-octave.wav" "$work/$name.wav" \
    fade l 0.012 -0 "$(calc "$len - 0.012")" \
    pad "$start"
}

tone c 0.00 523.25 1.70
tone e 0.25 659.26 1.60
tone g 0.50 783.99 1.62

# Mix, leave headroom, and cut or fill to the exact length before the ADPCM encoding.
sox -D -m "$work/c.wav" "$work/e.wav" "$work/g.wav" -e floating-point -b 32 "$work/mix.wav" \
  gain -n -4
have=$(soxi -s "$work/mix.wav")
if ((have < frames)); then fit=(pad 0 "$((frames - have))s"); else fit=(trim 0 "${frames}s"); fi
sox -D "$work/mix.wav" -e ms-adpcm -c 1 "$out" "${fit[@]}"

# The fact chunk holds the true frame count (the last ADPCM block is padded); make sure
# it says 46806 whatever this sox version wrote.
python3 - "$out" "$frames" <<'PY'
import struct, sys
path, frames = sys.argv[1], int(sys.argv[2])
data = bytearray(open(path, "rb").read())
if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
    sys.exit(f"{path}: not a RIFF wave")
pos, fact = 12, None
while pos + 8 <= len(data):
    cid = bytes(data[pos:pos + 4])
    size = struct.unpack_from("<I", data, pos + 4)[0]
    if cid == b"fact":
        fact = pos + 8
    pos += 8 + size + (size & 1)
if fact is None:
    sys.exit(f"{path}: no fact chunk")
if struct.unpack_from("<I", data, fact)[0] != frames:
    struct.pack_into("<I", data, fact, frames)
    open(path, "wb").write(data)
PY
echo "wrote $out"

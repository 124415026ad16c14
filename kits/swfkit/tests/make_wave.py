"""Writes a WAVE file with Python's wave module, for the sound reader's tests.

make_wave.py PATH RATE CHANNELS SAMPLE_BYTES FRAMES [--chunk ID:LENGTH ...]
Each --chunk inserts a chunk of that id and length (odd lengths padded, as
RIFF asks) between "fmt " and "data". The samples are a 440 Hz sine.
"""
import math
import struct
import sys
import wave

path, rate, channels, width, frames = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(
    sys.argv[5])
chunks = [a.split(":") for a in sys.argv[7::2]] if "--chunk" in sys.argv else []

samples = bytearray()
for i in range(frames):
    v = math.sin(2 * math.pi * 440 * i / rate)
    for c in range(channels):
        if width == 1:
            samples.append(int(128 + 100 * v * (1 - c * 0.5)))
        else:
            samples += struct.pack("<h", int(20000 * v * (1 - c * 0.5)))

with wave.open(path, "wb") as w:
    w.setnchannels(channels)
    w.setsampwidth(width)
    w.setframerate(rate)
    w.writeframes(bytes(samples))

if chunks:
    data = open(path, "rb").read()
    at = data.index(b"data")
    extra = b""
    for ident, length in chunks:
        n = int(length)
        extra += ident.encode().ljust(4)[:4] + struct.pack("<I", n) + bytes(n) + (b"\0" if n % 2 else b"")
    data = data[:at] + extra + data[at:]
    data = data[:4] + struct.pack("<I", len(data) - 8) + data[8:]
    open(path, "wb").write(data)

"""Prints the signal-to-noise ratio in dB of decoded 16-bit PCM against the
samples of a mono WAVE file: sound_snr.py SOURCE.wav DECODED.raw"""
import sys
import wave

import numpy

with wave.open(sys.argv[1], "rb") as w:
    source = numpy.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(float)
decoded = numpy.fromfile(sys.argv[2], dtype="<i2").astype(float)
n = min(len(source), len(decoded))
if n == 0 or len(decoded) < len(source) * 0.99:
    print("decoded %d of %d samples" % (len(decoded), len(source)))
    sys.exit(1)
noise = source[:n] - decoded[:n]
print("%.1f" % (10 * numpy.log10(numpy.sum(source[:n] ** 2) / max(numpy.sum(noise ** 2), 1e-9))))

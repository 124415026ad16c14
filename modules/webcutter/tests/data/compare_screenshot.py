"""Compares a browser's screenshot with the rendered page area it shows.

Usage: compare_screenshot.py SCREENSHOT.png REFERENCE.ppm LEFT TOP
Crops the screenshot at LEFT, TOP to the reference's size and prints the
mean absolute difference of the samples and the share of pixels whose
every sample lies within 32 of the reference's.
"""
import sys

from PIL import Image, ImageChops

shot = Image.open(sys.argv[1]).convert("RGB")
reference = Image.open(sys.argv[2]).convert("RGB")
left, top = int(sys.argv[3]), int(sys.argv[4])
crop = shot.crop((left, top, left + reference.width, top + reference.height))
difference = ImageChops.difference(crop, reference)
samples = list(difference.getdata())
total = sum(sum(p) for p in samples)
close = sum(1 for p in samples if max(p) <= 32)
print("%.3f %.5f" % (total / (3.0 * len(samples)), close / float(len(samples))))

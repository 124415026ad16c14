#!/usr/bin/env python3
"""The image data of a PostScript file decoded by independent tools.

usage: postscript_images.py PAGE.ps PICTURE
    For each image of PAGE.ps written as ASCII85 text through a
    RunLengthDecode or DCTDecode filter, Ghostscript's filters decode it
    (ASCII85Decode, then RunLengthDecode for run-length data); JPEG data is
    then read by libjpeg-turbo's djpeg (CMYK by Ghostscript's DCTDecode,
    djpeg writing no CMYK picture). Prints one line an image: the filter,
    the image's width x height, the decoded samples' count against the
    picture's, and the largest and the mean difference (whole) of a sample
    from PICTURE's (read by Pillow, as L, RGB or CMYK inks as the image's
    colour space says).
"""
import os
import re
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

IMAGE = re.compile(
    rb"/(DeviceGray|DeviceRGB|DeviceCMYK) setcolorspace\s*<< /ImageType 1 /Width (\d+) /Height (\d+)"
    rb".*?/DataSource currentfile /ASCII85Decode filter /(RunLengthDecode|DCTDecode) filter >> image\n(.*?~>)",
    re.S)


def ghostscript_decode(folder, text, filters):
    source, out = os.path.join(folder, "data.a85"), os.path.join(folder, "data.bin")
    with open(source, "wb") as f:
        f.write(text)
    chain = " ".join("/%s filter" % name for name in filters)
    program = ("/i (%s) (r) file %s def /o (%s) (w) file def /b 65536 string def "
               "{ i b readstring exch o exch writestring not {exit} if } loop o closefile" % (source, chain, out))
    subprocess.run(["gs", "-q", "-dNODISPLAY", "-dBATCH", "-dNOPAUSE", "--permit-file-all=" + folder + "/",
                    "-c", program], check=True)
    return open(out, "rb").read()


def main():
    page, picture = sys.argv[1], sys.argv[2]
    text = open(page, "rb").read()
    with tempfile.TemporaryDirectory() as folder:
        for match in IMAGE.finditer(text):
            space, width, height, kind, data = match.groups()
            width, height = int(width), int(height)
            components = {b"DeviceGray": 1, b"DeviceRGB": 3, b"DeviceCMYK": 4}[space]
            if kind == b"RunLengthDecode":
                samples = ghostscript_decode(folder, data, ["ASCII85Decode", "RunLengthDecode"])
            elif components == 4:
                # djpeg writes no CMYK picture: Ghostscript's DCTDecode
                # gives the samples as the PostScript reads them.
                samples = ghostscript_decode(folder, data, ["ASCII85Decode", "DCTDecode"])
            else:
                jpeg = os.path.join(folder, "image.jpg")
                with open(jpeg, "wb") as f:
                    f.write(ghostscript_decode(folder, data, ["ASCII85Decode"]))
                pnm = os.path.join(folder, "image.pnm")
                subprocess.run(["djpeg", "-pnm", "-outfile", pnm, jpeg], check=True)
                samples = np.asarray(Image.open(pnm)).tobytes()
            mode = {1: "L", 3: "RGB", 4: "CMYK"}[components]
            expected = np.asarray(Image.open(picture).convert(mode), dtype=int).reshape(-1)
            got = np.frombuffer(samples, dtype=np.uint8).astype(int)
            same = got.size == expected.size
            worst = int(np.abs(got - expected).max()) if same else -1
            mean = int(np.abs(got - expected).mean() + 0.5) if same else -1
            print("%s %dx%d %d/%d %d %d" % (kind.decode(), width, height, got.size, expected.size, worst, mean))


if __name__ == "__main__":
    main()

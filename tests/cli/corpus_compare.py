"""What the corpus scripts share: a picture flattened on white as 8-bit RGB,
how far two such pictures lie apart, and the corpus folder beside the
checkout.

A file matches its reference when both have the same size and fewer than 1%
of the pixels are off by more than 24 levels in a channel."""
import os

import numpy
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
MOST_OFF = 24
MOST_OFF_SHARE = 0.01


def corpus_folder(variable, *inside):
    """The folder named by the environment `variable`, else shared/corpora/... beside the checkout."""
    named = os.environ.get(variable)
    candidates = [named] if named else [
        os.path.join(HERE, up, "shared", "corpora", *inside) for up in ("../../..", "../../../..")]
    return next((c for c in candidates if c and os.path.isdir(c)), None)


def eight_bit(image):
    """Deep grey and float pictures as 8-bit grey, as the host keeps them
    (16 bits rounded to the nearest 8-bit level, floats of 0..1 scaled)."""
    if image.mode in ("I;16", "I;16B", "I;16L", "I;16N", "I"):
        values = numpy.asarray(image, numpy.float64)
        if image.mode == "I" and values.max(initial=0) <= 255:
            return Image.fromarray(values.clip(0, 255).astype(numpy.uint8), "L")
        return Image.fromarray(numpy.rint(values.clip(0, 65535) / 257).astype(numpy.uint8), "L")
    if image.mode == "F":
        values = numpy.asarray(image, numpy.float64)
        scale = 255.0 if values.max(initial=0) <= 1.0 else 1.0
        return Image.fromarray(numpy.rint((values * scale).clip(0, 255)).astype(numpy.uint8), "L")
    return image


def flattened(image):
    """The picture over white as an int16 array of RGB."""
    image = eight_bit(image)
    # Pillow turns Lab into RGBA with every pixel transparent: its RGB first.
    image = (image.convert("RGB") if image.mode == "LAB" else image).convert("RGBA")
    white = Image.new("RGBA", image.size, (255, 255, 255, 255))
    return numpy.asarray(Image.alpha_composite(white, image).convert("RGB"), numpy.int16)


def share_off(got, want):
    """The share of pixels off by more than MOST_OFF in a channel."""
    return float((numpy.abs(got - want).max(axis=2) > MOST_OFF).mean())


def matches(got, want):
    return got.shape == want.shape and share_off(got, want) < MOST_OFF_SHARE


def convert(lumaro, modules, source, target, timeout=120):
    """`lumaro convert` of one file with no preferences kept (so that runs in
    parallel share nothing): (exit status, last line of stderr, all of stderr)."""
    import subprocess
    if os.path.exists(target):
        os.remove(target)
    try:
        done = subprocess.run([lumaro, "--modules", modules, "--quiet", "convert", source, target],
                              capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return 124, "timed out after %d s" % timeout, ""
    said = (done.stderr.strip().splitlines() or ["exit %d" % done.returncode])[-1]
    return done.returncode, said.replace(source + ": ", "").replace("lumaro: ", ""), done.stderr


def run_all(compare, names, show):
    """compare(name) of every name, LUMARO_CORPUS_JOBS at a time (4 by default) in processes of their own
    (the readers' libraries close descriptors a thread beside them may hold); show(name, result) of each
    in the order of names as soon as it is known. The results by name."""
    from concurrent.futures import ProcessPoolExecutor
    jobs = int(os.environ.get("LUMARO_CORPUS_JOBS", "4"))
    results = {}
    with ProcessPoolExecutor(max_workers=jobs) as pool:
        for name, result in zip(names, pool.map(compare, names)):
            results[name] = result
            show(name, result)
    return results

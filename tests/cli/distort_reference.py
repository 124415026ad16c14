"""Independent models of the distort and render filters for the cli test.

  fx KIND W H ARGS...             the source position of every pixel as an
                                  ImageMagick -fx expression (nearest sampling)
  halves KIND W H ARGS... A B     A and B equal except where the source lies
                                  within 1e-6 of a half (IM and we may round apart)
  cubic KIND W H ARGS... IN OUT   OUT equals a numpy model of the a = -0.6 cubic
                                  of IN at the same source positions, within 1 level
  wheel OUT [BAND]                OUT equals colorsys' HLS of the wheel's hue,
                                  lightness and saturation, within 1 level
  difference A B LEVELS [ROWS]    the largest difference of A and B, at most LEVELS
                                  (ROWS: without the first and last rows)
  deinterlace IN OUT ODD INTERP   OUT equals IN with every other row replaced (ODD 1:
                                  the rows 2, 4, ... from 0; 0: the rows 1, 3, ...;
                                  the first and last rows kept), by the mean of
                                  the rows above and below or by a copy of one
  clouds SEED W H OUT             OUT equals a numpy model of the cloud field of SEED

KINDs and ARGS: spherize AMOUNT MODE VIGNETTE; twirl ANGLE; ripple SPIN
FREQUENCY CLUSTERING DECAY CORNERS.
"""
import colorsys
import math
import sys

import numpy as np
from PIL import Image


def load(path):
    return np.asarray(Image.open(path)).astype(np.int64)


# --- source positions (input-area coordinates), per pixel, as numpy arrays

def spherize_positions(w, h, amount, mode, vignette):
    a, b = w >> 1, h >> 1
    a2, b2 = float(a * a), float(b * b)
    j, i = np.mgrid[0:h, 0:w].astype(np.float64)
    x, y = i - a, j - b
    k = 1.1 - amount / 10.0
    with np.errstate(all="ignore"):
        def d(u, hh, hyper=False):
            theta = np.arccos(u / np.sqrt(u * u + hh * hh))
            s = np.sinh(np.pi / 2 - theta) if hyper else np.sin(np.pi / 2 - theta)
            ang = np.pi / 2 - theta - np.arcsin(k * s)
            return u - hh * (np.tanh(ang) if hyper else np.tan(ang))
        big, small = max(a, b), min(a, b)
        sx, sy = x.copy(), y.copy()
        keep = np.zeros(x.shape, bool)
        background = np.zeros(x.shape, bool)
        if mode == 0:
            e = b2 - b2 * x * x / a2 + 0.5
            inside = y * y <= e if vignette else y * y < e
            t = 1 - x * x / a2 - y * y / b2
            hh = np.sqrt(big * big * np.where(t > 0, t, 0))
            sx = np.where(t > 0, d(x, hh), x)
            sy = np.where(t > 0, d(y, hh), y)
            (background if vignette else keep)[~inside] = True
        elif mode == 1:
            sx = d(x, small * small * 0.0005 * np.sqrt(1 - x * x / a2))
        elif mode == 2:
            sy = d(y, small * small * 0.0005 * np.sqrt(1 - y * y / b2))
        else:
            hh = 0.5 * np.sqrt(big * big * (1 + x * x / a2 + y * y / b2))
            sx, sy = d(x, hh, True), d(y, hh, True)
    return a + sx, b + sy, keep, background


def twirl_positions(w, h, angle):
    ch, cv = (w + 1) // 2, (h + 1) // 2
    j, i = np.mgrid[0:h, 0:w].astype(np.float64)
    x, y = i - ch, j - cv
    dd = (x / ch) ** 2 + (y / cv) ** 2
    local = np.where(dd < 1, (1 - dd) * angle, 0.0)
    phi = -np.trunc(local) * 0.017453292519943278
    c, s = np.cos(phi), np.sin(phi)
    sx, sy = x * c - y * s + ch, y * c + x * s + cv
    sx = np.where(sx + 1 < 0, 0, np.where(sx + 1 > w, w - 1, sx))
    sy = np.where(sy + 1 < 0, 0, np.where(sy + 1 > h, h - 1, sy))
    none = np.zeros(x.shape, bool)
    return sx, sy, none, none


def ripple_positions(w, h, spin, frequency, clustering, decay, corners):
    diagonal = math.sqrt(w * w + h * h)
    k = frequency * 2 * math.pi / (diagonal / 2)
    half = min(w >> 1, h >> 1)
    q = decay / (diagonal if corners else half)
    j, i = np.mgrid[0:h, 0:w].astype(np.float64)
    x, y = i - (w >> 1), j - (h >> 1)
    r = np.sqrt(x * x + y * y)
    ang = (clustering + 1) * np.sin((1 - q * r) * k * r) * math.radians(spin)
    u, v = x * np.cos(ang) - y * np.sin(ang), y * np.cos(ang) + x * np.sin(ang)
    if not corners:
        u, v = np.where(r > half, x, u), np.where(r > half, y, v)
    sx = np.clip(u + (w >> 1), 0, w - 1)
    sy = np.clip(v + (h >> 1), 0, h - 1)
    none = np.zeros(x.shape, bool)
    return sx, sy, none, none


def positions(kind, w, h, args):
    if kind == "spherize":
        return spherize_positions(w, h, int(args[0]), int(args[1]), int(args[2]))
    if kind == "twirl":
        return twirl_positions(w, h, float(args[0]))
    return ripple_positions(w, h, float(args[0]), int(args[1]), int(args[2]), float(args[3]), int(args[4]))


def arity(kind):
    return {"spherize": 3, "twirl": 1, "ripple": 5}[kind]


# --- the same positions written for ImageMagick's -fx

def fx(kind, w, h, args):
    if kind == "spherize":
        amount, mode, vignette = int(args[0]), int(args[1]), int(args[2])
        a, b = w >> 1, h >> 1
        k = 1.1 - amount / 10.0
        big, small = max(a, b), min(a, b)
        def d(u, hh, hyper=False):
            s, t = ("sinh", "tanh") if hyper else ("sin", "tan")
            return (f"({u})-({hh})*{t}(pi/2-acos(({u})/sqrt(({u})^2+({hh})^2))"
                    f"-asin({k!r}*{s}(pi/2-acos(({u})/sqrt(({u})^2+({hh})^2)))))")
        head = f"xx=i-{a}; yy=j-{b}; "
        if mode == 0:
            head += (f"tt=1-xx*xx/{a * a}-yy*yy/{b * b}; hh=sqrt({big * big}*max(tt,1e-300)); "
                     f"sx=tt>0 ? {d('xx', 'hh')} : xx; sy=tt>0 ? {d('yy', 'hh')} : yy; ")
            ee = f"{b * b}-{b * b}*xx*xx/{a * a}+0.5"
            inside = f"(yy*yy{'<=' if vignette else '<'}{ee})"
        elif mode == 1:
            head += f"hh={small * small}*0.0005*sqrt(1-xx*xx/{a * a}); sx={d('xx', 'hh')}; sy=yy; "
            inside = "1"
        elif mode == 2:
            head += f"hh={small * small}*0.0005*sqrt(1-yy*yy/{b * b}); sx=xx; sy={d('yy', 'hh')}; "
            inside = "1"
        else:
            head += (f"hh=0.5*sqrt({big * big}*(1+xx*xx/{a * a}+yy*yy/{b * b})); "
                     f"sx={d('xx', 'hh', True)}; sy={d('yy', 'hh', True)}; ")
            inside = "1"
        outer = "1.0" if vignette else "u"
        return head + (f"px={a}+sx; py={b}+sy; ins={inside}; "
                       f"oo=(px<=-0.5 || py<=-0.5 || px>={w}-0.5 || py>={h}-0.5); "
                       f"ins ? (oo ? u : p{{px,py}}) : {outer}")
    if kind == "twirl":
        angle = float(args[0])
        ch, cv = (w + 1) // 2, (h + 1) // 2
        return (f"xx=i-{ch}; yy=j-{cv}; dd=(xx/{ch})*(xx/{ch})+(yy/{cv})*(yy/{cv}); "
                f"ll=dd<1 ? (1-dd)*{angle!r} : 0; ff=-(ll<0 ? ceil(ll) : floor(ll))*0.017453292519943278; "
                f"sx=xx*cos(ff)-yy*sin(ff)+{ch}; sy=yy*cos(ff)+xx*sin(ff)+{cv}; "
                f"sx=sx+1<0 ? 0 : (sx+1>{w} ? {w - 1} : sx); sy=sy+1<0 ? 0 : (sy+1>{h} ? {h - 1} : sy); "
                f"p{{sx,sy}}")
    spin, frequency, clustering, decay, corners = (float(args[0]), int(args[1]), int(args[2]), float(args[3]),
                                                   int(args[4]))
    diagonal = math.sqrt(w * w + h * h)
    k = frequency * 2 * math.pi / (diagonal / 2)
    half = min(w >> 1, h >> 1)
    q = decay / (diagonal if corners else half)
    turn = "1" if corners else f"(rr<={half})"
    return (f"xx=i-{w >> 1}; yy=j-{h >> 1}; rr=sqrt(xx*xx+yy*yy); "
            f"aa={turn} ? {clustering + 1}*sin((1-{q!r}*rr)*{k!r}*rr)*{math.radians(spin)!r} : 0; "
            f"sx=min(max(xx*cos(aa)-yy*sin(aa)+{w >> 1},0),{w - 1}); "
            f"sy=min(max(yy*cos(aa)+xx*sin(aa)+{h >> 1},0),{h - 1}); p{{sx,sy}}")


def near_half(v):
    with np.errstate(invalid="ignore"):
        return np.abs(np.abs(v - np.floor(v)) - 0.5) < 1e-6


def halves(kind, w, h, args, a_path, b_path):
    sx, sy, _, _ = positions(kind, w, h, args)
    a, b = load(a_path), load(b_path)
    differ = (a != b)
    if differ.ndim == 3:
        differ = differ.any(axis=2)
    excused = near_half(sx) | near_half(sy)
    if kind == "twirl":
        # Whole degrees: a local angle within 1e-9 of one may truncate apart
        # in ImageMagick's wider arithmetic.
        angle = float(args[0])
        ch, cv = (w + 1) // 2, (h + 1) // 2
        j, i = np.mgrid[0:h, 0:w].astype(np.float64)
        dd = ((i - ch) / ch) ** 2 + ((j - cv) / cv) ** 2
        local = np.where(dd < 1, (1 - dd) * angle, 0.0)
        excused |= (np.abs(local - np.round(local)) < 1e-9) & (local != 0)
    bad = int((differ & ~excused).sum())
    print(f"{bad} differing of {differ.size} ({int(excused.sum())} near a half, {int(differ.sum())} differ in all)")
    return bad == 0


def kernel_weights(t, a):
    t = np.float32(t).astype(np.float64)
    outer = lambda v: a * v ** 3 - 5 * a * v ** 2 + 8 * a * v - 4 * a
    inner = lambda v: (a + 2) * v ** 3 - (a + 3) * v ** 2 + 1
    return [outer(1 + t), inner(t), inner(1 - t), outer(2 - t)]


def cubic(kind, w, h, args, in_path, out_path):
    sx, sy, keep, background = positions(kind, w, h, args)
    src, out = load(in_path), load(out_path)
    planes = src[..., None] if src.ndim == 2 else src
    got = out[..., None] if out.ndim == 2 else out
    with np.errstate(invalid="ignore"):
        valid = np.isfinite(sx) & np.isfinite(sy) & ~keep & ~background
        # Spherize leaves a pixel whose source lies outside the area; the
        # others clamp their sources into it.
        if kind == "spherize":
            valid &= (sx >= 0) & (sy >= 0) & (sx < w) & (sy < h)
    bx = np.where(valid, np.trunc(np.nan_to_num(sx)), 0).astype(np.int64)
    by = np.where(valid, np.trunc(np.nan_to_num(sy)), 0).astype(np.int64)
    valid &= (bx < w) & (by < h)
    fx_ = np.where(valid, np.nan_to_num(sx) - bx, 0)
    fy_ = np.where(valid, np.nan_to_num(sy) - by, 0)
    wx, wy = kernel_weights(fx_, -0.6), kernel_weights(fy_, -0.6)
    worst = 0
    for p in range(planes.shape[2]):
        plane = planes[..., p].astype(np.float64)
        total = np.zeros(sx.shape)
        for r in range(4):
            rows = np.clip(by - 1 + r, 0, h - 1)
            line = sum(wx[c] * plane[rows, np.clip(bx - 1 + c, 0, w - 1)] for c in range(4))
            total += wy[r] * line
        whole = (fx_ == 0) & (fy_ == 0)
        model = np.where(whole, plane[by, bx], np.clip(np.trunc(np.clip(total, 0, 255)), 0, 255))
        expect = np.where(valid, model, planes[..., p])
        worst = max(worst, int(np.abs(expect - got[..., p]).max()))
    print(f"largest difference {worst} over {int(valid.sum())} resampled pixels")
    return worst <= 1


def wheel(out_path):
    out = load(out_path)
    h, w = out.shape[:2]
    cx, cy = w // 2, h // 2
    worst = 0
    for row in range(h):
        for col in range(w):
            x, y = col - cx, row - cy
            d = math.hypot(x / (w + 1), y / (h + 1))
            hue = math.trunc(math.atan2(-y, x) * 360.0 / 6.28)
            if d < 0.5:
                s, l = 255, math.trunc(d * 400 + 55)
            else:
                s, l = math.trunc(255 - (d - 0.5) * 510), 255
            rgb = colorsys.hls_to_rgb((hue % 360) / 360.0, l / 255.0, s / 255.0)
            for c in range(3):
                worst = max(worst, abs(rgb[c] * 255 - out[row, col, c]))
    print(f"largest difference {worst:.2f}")
    return worst <= 1.0 + 1e-9


# --- the cloud field: the module's generator and the midpoint displacement

class Generator:
    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0xFFFFFFFF
        return (self.state >> 16) & 0x7FFF

    def bell(self, m):
        return sum(self.next() % m for _ in range(6)) // 6


def cloud_field(seed, h, w):
    g = Generator(seed)
    rough = 3
    clamp = lambda v: 255 if v > 255 else 0 if v < 0 else v
    base = g.bell(64 * rough + 1) - 64 * rough // 2 + 160
    f = [[255] * w for _ in range(h)]
    s = 3
    while s < min(h - 1, w - 1):
        s = 2 * s - 1
    s = max(3, s // 2 + 1)
    n = s - 1
    for r, c in ((0, 0), (0, n), (n, 0), (n, n)):
        f[r][c] = clamp(base + g.bell(2 * rough + 1) - rough)
    while s >= 3:
        step = s - 1
        half = step // 2
        amp = rough * step
        noise = lambda: g.bell(amp + 1) - amp // 2
        for r in range(0, n, step):
            for c in range(0, n, step):
                total = f[r][c] + f[r][c + step] + f[r + step][c] + f[r + step][c + step]
                f[r + half][c + half] = clamp(total // 4 + noise())
        for r in range(0, n, step):
            for c in range(0, n, step):
                a, b, c2, d = f[r][c], f[r][c + step], f[r + step][c], f[r + step][c + step]
                m = f[r + half][c + half]
                left = 0 if c == 0 else f[r + half][c - half]
                f[r + half][c] = clamp((m + a + c2 + left) // (3 if c == 0 else 4) + noise())
                if c + step >= n:
                    f[r + half][c + step] = clamp((m + b + d) // 3 + noise())
                top = 0 if r == 0 else f[r - half][c + half]
                f[r][c + half] = clamp((m + a + b + top) // (3 if r == 0 else 4) + noise())
                if r + step >= n:
                    f[r + step][c + half] = clamp((m + c2 + d) // 3 + noise())
        s = s // 2 + 1
    wide, tall = n < w - n, n >= w - n and n < h - n
    if wide or tall:
        div = w - 1 if wide else h - 1
        for x in range(w - 1, -1, -1):
            for y in range(h - 1, -1, -1):
                f[y][x] = f[n * y // div][n * x // div]
        lo = min(min(row) for row in f)
        hi = max(max(row) for row in f)
        return np.array([[0 if hi == lo else clamp(int((v - lo) / (hi - lo) * 255.0)) for v in row] for row in f])
    for x in range(w - 1, -1, -1):
        for y in range(h - 1, -1, -1):
            f[y][x] = clamp(f[n * y // (h - 1)][n * x // (w - 1)] + g.bell(3) - 1)
    return np.array(f)


def clouds(seed, w, h, out_path):
    out = load(out_path)
    # Black to white: every colour channel shows the field's levels.
    planes = out[..., None] if out.ndim == 2 else out[..., :3]
    model = cloud_field(seed, h, w)
    bad = int((planes != model[..., None]).sum())
    print(f"{bad} of {planes.size} differ from the model")
    return bad == 0


def deinterlace(in_path, out_path, odd, interpolate):
    src, out = load(in_path), load(out_path)
    model = src.copy()
    rows = src.shape[0]
    for r in range(1, rows - 1):
        if (r % 2 == 0) if odd else (r % 2 == 1):
            if interpolate:
                model[r] = (src[r - 1] + src[r + 1]) >> 1
            else:
                model[r] = src[r + 1] if odd else src[r - 1]
    bad = int((model != out).sum())
    print(f"{bad} of {out.size} differ from the model")
    return bad == 0


def main(argv):
    command = argv[1]
    if command in ("fx", "halves", "cubic"):
        kind, w, h = argv[2], int(argv[3]), int(argv[4])
        args = argv[5:5 + arity(kind)]
        files = argv[5 + arity(kind):]
        if command == "fx":
            print(fx(kind, w, h, args))
            return 0
        ok = (halves if command == "halves" else cubic)(kind, w, h, args, *files)
        return 0 if ok else 1
    if command == "wheel":
        return 0 if wheel(argv[2]) else 1
    if command == "difference":
        a, b = load(argv[2]), load(argv[3])
        # A grey picture beside an RGB(A) one of the same grey: its first channel.
        a, b = (a, b[..., 0]) if a.ndim == 2 and b.ndim == 3 else (a, b)
        if len(argv) > 5 and argv[5] == "inner":
            a, b = a[1:-1], b[1:-1]
        worst = int(np.abs(a - b[..., :a.shape[-1]] if a.ndim == 3 else a - b).max())
        print(f"largest difference {worst}")
        return 0 if worst <= int(argv[4]) else 1
    if command == "deinterlace":
        return 0 if deinterlace(argv[2], argv[3], int(argv[4]), int(argv[5])) else 1
    if command == "clouds":
        return 0 if clouds(int(argv[2]), int(argv[3]), int(argv[4]), argv[5]) else 1
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))

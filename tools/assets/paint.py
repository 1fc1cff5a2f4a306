"""A tiny layer painter over ImageMagick's convert (v6).

A picture is a background plus a stack of layers. Each layer is a fill
(a flat colour or a gradient image) cut out by a mask drawn in MVG (white on
black), optionally blurred (for glows and soft shadows), faded, clipped by
another mask, and composited with a chosen operator. The whole stack becomes
one convert command line, so a picture costs one process.
"""

import math
import random
import subprocess

S = 512  # working size; pictures are drawn large and scaled down at the end


def fmt(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def pts(points):
    return " ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points)


# ---- MVG primitives (strings) -------------------------------------------

def circle(cx, cy, r):
    return "circle %s,%s %s,%s" % (fmt(cx), fmt(cy), fmt(cx + r), fmt(cy))


def ellipse(cx, cy, rx, ry, a0=0, a1=360):
    return "ellipse %s,%s %s,%s %s,%s" % tuple(map(fmt, (cx, cy, rx, ry, a0, a1)))


def polygon(points):
    return "polygon " + pts(points)


def polyline(points):
    return "polyline " + pts(points)


def path(d):
    return "path '%s'" % d


def mirror(points, cx=S / 2):
    """Left-half outline (top to bottom) -> closed symmetric outline."""
    right = [(2 * cx - x, y) for x, y in reversed(points)]
    return list(points) + right


def rotate(points, ang, cx, cy):
    c, s = math.cos(math.radians(ang)), math.sin(math.radians(ang))
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c)
            for x, y in points]


def stroke(width, *prims, linecap="round", linejoin="round"):
    """Stroked (unfilled) primitives for a mask."""
    return ("push graphic-context fill none stroke white stroke-width %s "
            "stroke-linecap %s stroke-linejoin %s %s pop graphic-context"
            % (fmt(width), linecap, linejoin, " ".join(prims)))


def cut(*prims):
    """Primitives that erase from a mask (drawn in black)."""
    return ("push graphic-context fill black stroke none %s pop graphic-context"
            % " ".join(prims))


def grey(level, *prims):
    """Primitives drawn at a partial mask level (0..1)."""
    g = int(round(255 * level))
    return ("push graphic-context fill rgb(%d,%d,%d) stroke none %s pop graphic-context"
            % (g, g, g, " ".join(prims)))


def jagged(rng, x0, y0, x1, y1, steps, amp):
    """A lightning-like polyline from (x0,y0) to (x1,y1)."""
    out = [(x0, y0)]
    dx, dy = x1 - x0, y1 - y0
    ln = math.hypot(dx, dy) or 1
    nx, ny = -dy / ln, dx / ln
    for i in range(1, steps):
        t = i / steps
        off = rng.uniform(-amp, amp)
        out.append((x0 + dx * t + nx * off, y0 + dy * t + ny * off))
    out.append((x1, y1))
    return out


# ---- fills (convert argument lists that produce an S x S image) ----------

def solid(color):
    return ["-size", "%dx%d" % (S, S), "xc:" + color]


def linear(c0, c1, x0, y0, x1, y1):
    return ["-size", "%dx%d" % (S, S), "xc:black", "-sparse-color", "Barycentric",
            "%s,%s %s %s,%s %s" % (fmt(x0), fmt(y0), c0, fmt(x1), fmt(y1), c1)]


def _ramp(stops):
    """A 1-pixel-wide colour ramp image from [(t, colour), ...] (t in 0..1)."""
    args = ["("]
    n = 512
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        h = max(1, int(round((t1 - t0) * n)))
        args += ["-size", "1x%d" % h, "gradient:%s-%s" % (c0, c1)]
    args += ["-append", ")"]
    return args


def radial(stops, cx=S / 2, cy=S / 2, rx=S / 2, ry=None):
    """Radial gradient: stops[0] at the centre, stops[-1] at radius and beyond."""
    ry = rx if ry is None else ry
    return (["-size", "%dx%d" % (S, S),
             "-define", "gradient:center=%s,%s" % (fmt(cx), fmt(cy)),
             "-define", "gradient:radii=%s,%s" % (fmt(rx), fmt(ry)),
             "radial-gradient:black-white"] + _ramp(stops) + ["-clut"])


def linear_stops(stops, x0, y0, x1, y1):
    return (["-size", "%dx%d" % (S, S), "xc:black", "-sparse-color", "Barycentric",
             "%s,%s black %s,%s white" % (fmt(x0), fmt(y0), fmt(x1), fmt(y1))]
            + _ramp(stops) + ["-clut"])


# ---- the picture ----------------------------------------------------------

def _mask(mvg, blur=0, opacity=1.0):
    a = ["(", "-size", "%dx%d" % (S, S), "xc:black", "-fill", "white", "-stroke", "none",
         "-draw", mvg]
    if blur:
        a += ["-blur", "0x%s" % fmt(blur)]
    if opacity < 1:
        a += ["-evaluate", "multiply", fmt(opacity)]
    return a + [")"]


class Picture:
    def __init__(self, background):
        self.args = list(background)

    def layer(self, fill, mvg, blur=0, opacity=1.0, compose="over", clip=None, clip_blur=0):
        if isinstance(fill, str):
            fill = solid(fill)
        m = _mask(mvg, blur, opacity)
        if clip is not None:
            m = ["("] + m + _mask(clip, clip_blur) + ["-compose", "multiply", "-composite", ")"]
        a = ["("] + fill + m
        a += ["-alpha", "off", "-compose", "copy_opacity", "-composite", ")",
              "-compose", compose, "-composite"]
        self.args += a
        return self

    def glow(self, color, mvg, blur, opacity=1.0, compose="screen", clip=None):
        return self.layer(color, mvg, blur=blur, opacity=opacity, compose=compose, clip=clip)

    def raw(self, *args):
        self.args += list(args)
        return self

    def command(self, out, size, quality=85):
        a = ["convert"] + self.args + ["-filter", "Lanczos", "-resize", "%dx%d" % (size, size)]
        if out.endswith((".jpg", ".jpeg")):
            a += ["-strip", "-sampling-factor", "1x1", "-quality", str(quality), out]
        else:
            a += ["-strip", "-define", "png:exclude-chunks=date,time", out]
        return a

    def save(self, out, size=256, quality=85):
        r = subprocess.run(self.command(out, size, quality), capture_output=True, text=True)
        if r.returncode:
            raise SystemExit("convert failed for %s: %s" % (out, r.stderr.strip()))


def stars(seed, n, rmin, rmax, box=(0, 0, S, S), avoid=None):
    """MVG circles scattered with a fixed seed. avoid: (cx, cy, r) kept clear."""
    rng = random.Random(seed)
    out = []
    x0, y0, x1, y1 = box
    while len(out) < n:
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        if avoid and math.hypot(x - avoid[0], y - avoid[1]) < avoid[2]:
            continue
        r = rmin + (rmax - rmin) * rng.random() ** 3
        out.append(circle(x, y, r))
    return " ".join(out)


def sparkle(cx, cy, r, thin=0.18):
    """A four-pointed star."""
    w = r * thin
    return polygon([(cx, cy - r), (cx + w, cy - w), (cx + r, cy), (cx + w, cy + w),
                    (cx, cy + r), (cx - w, cy + w), (cx - r, cy), (cx - w, cy - w)])

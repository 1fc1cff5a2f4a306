"""The five seat avatars and three extra faces: stylised emblem portraits drawn
with ImageMagick.

usage: avatars.py OUTDIR [NAME ...]   (names: orlena tavek_muro corvesta lumfen quaddle
                                      varna mirra hoobin)
"""

import math
import os
import random
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from paint import (S, Picture, circle, ellipse, polygon, polyline, path, mirror, rotate,
                   stroke, cut, grey, jagged, solid, linear, radial, linear_stops, stars,
                   sparkle)  # noqa: E402

C = S / 2


def vignette(p, strength=0.75):
    return p.layer(radial([(0, "#ffffff"), (0.62, "#ffffff"), (1, "#000000")], rx=S * 0.72),
                   "rectangle 0,0 %d,%d" % (S, S), opacity=strength, compose="multiply")


# ---------------------------------------------------------------- seat 0 ---
def orlena():
    """A hooded seer whose eyes glow above a shining crystal ball."""
    p = Picture(radial([(0, "#5a2a96"), (0.45, "#2a1248"), (1, "#0b0715")], cy=330, rx=380))
    p.glow("#e8d0ff", stars(11, 70, 0.8, 3.2, avoid=(C, 300, 190)), 0, opacity=0.9)
    p.glow("#b070ff", stars(11, 70, 0.8, 3.2, avoid=(C, 300, 190)), 3, opacity=0.8)
    # the magic ring behind the seer
    ring = [circle(C, 270, 214)]
    p.glow("#b464ff", stroke(6, *ring), 10)
    p.layer("#e6c8ff", stroke(2.5, *ring))
    ticks = []
    for i in range(36):
        a = math.radians(i * 10)
        r0, r1 = (222, 236) if i % 3 == 0 else (224, 229)
        ticks.append(polyline([(C + r0 * math.cos(a), 270 + r0 * math.sin(a)),
                               (C + r1 * math.cos(a), 270 + r1 * math.sin(a))]))
    p.layer("#c89cff", stroke(3, *ticks), opacity=0.85)
    hood = path("M 256,40 C 186,46 138,112 128,200 C 118,284 104,352 40,430 L 8,520 "
                "L 504,520 L 472,430 C 408,352 394,284 384,200 C 374,112 326,46 256,40 Z")
    face = path("M 256,118 C 204,124 170,180 172,244 C 176,302 214,340 256,350 "
                "C 298,340 336,302 340,244 C 342,180 308,124 256,118 Z")
    # hood: body, fold shading and rim light
    p.glow("#000000", hood, 14, opacity=0.7, compose="over")
    p.layer(linear_stops([(0, "#7a3cc8"), (0.4, "#4a1e8c"), (1, "#140628")], C, 40, C, 520), hood)
    folds = [path("M 204,84 C 170,170 166,300 116,420"), path("M 308,84 C 342,170 346,300 396,420"),
             path("M 226,356 C 208,420 186,470 164,520"), path("M 286,356 C 304,420 326,470 348,520")]
    p.layer("#0c0318", stroke(18, *folds), blur=11, opacity=0.75, clip=hood)
    p.layer("#a070e0", stroke(6, path("M 180,110 C 150,190 150,300 100,410")), blur=6, opacity=0.35,
            compose="screen", clip=hood)
    p.layer("#0a0216", stroke(40, hood), blur=22, opacity=0.6, clip=hood)
    p.layer("#c896ff", stroke(6, hood), blur=5, opacity=0.5, clip=hood)
    # the face opening: darkness, a rim, the glow of the ball from below, the eyes
    p.layer("#9a6ae0", stroke(20, face), blur=4, opacity=0.85, clip=hood)
    p.layer("#d8b4ff", stroke(5, path("M 190,300 C 214,336 236,346 256,350 C 276,346 298,336 322,300")),
            blur=3, opacity=0.8, clip=hood)
    p.layer("#06020c", face)
    p.layer("#c070ff", ellipse(C, 390, 110, 110), blur=26, opacity=0.5, compose="screen", clip=face)
    p.layer("#06020c", ellipse(C, 190, 80, 60), blur=20, opacity=0.8, clip=face)
    eyes = [path("M 198,240 Q 222,222 246,236 Q 224,250 198,240 Z"),
            path("M 314,240 Q 290,222 266,236 Q 288,250 314,240 Z")]
    p.glow("#d080ff", " ".join(eyes), 12)
    p.glow("#ff9ee0", " ".join(eyes), 4)
    p.layer("#fff4ff", " ".join(eyes))
    # forehead gem
    gem = polygon([(C, 146), (C + 12, 162), (C, 180), (C - 12, 162)])
    p.glow("#ff69b4", gem, 10)
    p.layer(linear("#ffd0ea", "#ff3d9a", C, 146, C, 180), gem)
    # the crystal ball, its glow, its galaxy and its shine
    ox, oy, orr = C, 392, 86
    orb = circle(ox, oy, orr)
    p.glow("#b060ff", circle(ox, oy, 150), 50, opacity=0.95)
    p.glow("#ff8ee0", circle(ox, oy, 104), 22, opacity=0.8)
    p.layer(radial([(0, "#ffffff"), (0.14, "#f6e0ff"), (0.42, "#c784ff"), (0.78, "#6c2ad0"),
                    (1, "#2c0c66")], cx=ox - 22, cy=oy - 28, rx=118), orb)
    arms = []
    for arm in range(2):
        pts_ = []
        for k in range(40):
            t = k / 39.0
            a = arm * math.pi + t * 3.4 + 0.3
            rr = 6 + 62 * t
            pts_.append((ox + rr * math.cos(a), oy + 6 + rr * math.sin(a) * 0.62))
        arms.append(polyline(pts_))
    p.layer("#ff7ad8", stroke(9, *arms), blur=5, compose="screen", clip=orb)
    p.layer("#ffe6fa", stroke(2.2, *arms), blur=0.6, compose="screen", clip=orb, opacity=0.9)
    p.glow("#ffffff", circle(ox, oy + 6, 10), 6)
    p.layer("#ffffff", stars(5, 16, 0.8, 2.4, box=(ox - 64, oy - 64, ox + 64, oy + 64)),
            compose="screen", clip=orb)
    p.layer("#ffffff", ellipse(ox - 32, oy - 44, 24, 12), blur=3, opacity=0.8, clip=orb)
    p.layer("#1a0638", stroke(6, orb), blur=3, opacity=0.55, clip=orb)
    # motes of light circling the floating ball
    motes = []
    for k in range(7):
        a = math.radians(8 + k * 27)
        motes.append(sparkle(ox + 122 * math.cos(a), oy + 10 + 44 * math.sin(a), 11 - (k % 3) * 3, 0.22))
    p.glow("#ff9ee6", " ".join(motes), 4)
    p.layer("#ffffff", " ".join(motes))
    return vignette(p, 0.6)


# ---------------------------------------------------------------- seat 1 ---
def sword(x0, y0, x1, y1, w=13):
    """Outline pieces of a sword from pommel (x0,y0) to tip (x1,y1)."""
    dx, dy = x1 - x0, y1 - y0
    ln = math.hypot(dx, dy)
    ux, uy = dx / ln, dy / ln
    nx, ny = -uy, ux

    def at(t, o):
        return (x0 + ux * t + nx * o, y0 + uy * t + ny * o)
    blade = polygon([at(78, -w), at(ln - 46, -w), at(ln, 0), at(ln - 46, w), at(78, w)])
    fuller = polyline([at(86, 0), at(ln - 60, 0)])
    guard = polygon([at(62, -46), at(74, -50), at(80, -w), at(80, w), at(74, 50), at(62, 46),
                     at(68, w), at(68, -w)])
    grip = polygon([at(14, -7), at(66, -8), at(66, 8), at(14, 7)])
    pommel = circle(*at(8, 0), 13)
    return blade, fuller, guard, grip, pommel


def tavek_muro():
    """A horned dragon-warrior's head over crossed swords and fire."""
    p = Picture(radial([(0, "#7a1a12"), (0.42, "#3a0a0c"), (1, "#0c0304")], cy=250, rx=370))
    rng = random.Random(21)
    embers = " ".join(circle(rng.uniform(30, 482), rng.uniform(20, 500), rng.uniform(1, 3.4))
                      for _ in range(46))
    p.glow("#ff7a2a", embers, 4)
    p.glow("#ffd27a", embers, 0, opacity=0.9)
    # fire behind the head
    flames = []
    for i in range(13):
        a = math.radians(-180 + i * 15)
        bx, by = C + 120 * math.cos(a), 250 + 120 * math.sin(a)
        tx, ty = C + (230 + 20 * (i % 2)) * math.cos(a), 250 + (215 + 25 * (i % 2)) * math.sin(a) - 20
        nx, ny = -math.sin(a) * 42, math.cos(a) * 42
        flames.append(path("M %s,%s Q %s,%s %s,%s Q %s,%s %s,%s Z" % tuple(map(lambda v: round(v, 1), (
            bx + nx, by + ny, (bx + tx) / 2 + nx * 0.9, (by + ty) / 2 + ny * 0.3, tx, ty,
            (bx + tx) / 2 - nx * 0.3, (by + ty) / 2 - ny * 0.9, bx - nx, by - ny)))))
    fire = " ".join(flames)
    p.glow("#ff3a1a", fire, 18, opacity=0.95)
    p.glow("#ff9a2a", fire, 8, opacity=0.75)
    p.glow("#ffe08a", circle(C, 260, 120), 40, opacity=0.5)
    # crossed swords
    for s in (sword(96, 452, 436, 112), sword(416, 452, 76, 112)):
        blade, fuller, guard, grip, pommel = s
        p.glow("#000000", " ".join(s), 6, opacity=0.6, compose="over")
        p.layer(linear("#f4f6ff", "#7c8498", 150, 150, 360, 360), blade)
        p.layer("#5a6072", stroke(4, fuller), opacity=0.8)
        p.layer(linear("#ffe27a", "#b07a18", C, 150, C, 470), guard + " " + pommel)
        p.layer("#3a1a10", grip)
    head = polygon(mirror([(256, 118), (214, 120), (178, 134), (150, 160), (128, 196), (84, 208),
                           (124, 232), (94, 266), (140, 272), (156, 312), (182, 360), (196, 410),
                           (214, 440), (236, 450)]))
    horns = [path("M 192,152 C 170,110 160,70 176,22 C 190,70 212,100 238,126 Z"),
             path("M 320,152 C 342,110 352,70 336,22 C 322,70 300,100 274,126 Z")]
    horn = " ".join(horns)
    p.glow("#ff6a2a", head + " " + horn, 14, opacity=0.9)
    p.layer(linear("#fff0cf", "#9c6a3a", C, 40, C, 150), horn)
    rings = []
    for k in range(4):
        y = 60 + k * 22
        rings.append(path("M %d,%d q 16,6 30,%d" % (164 + k * 4, y, 4 + k)))
        rings.append(path("M %d,%d q -16,6 -30,%d" % (348 - k * 4, y, 4 + k)))
    p.layer("#6a3a18", stroke(4, *rings), opacity=0.6, clip=horn)
    p.layer(linear_stops([(0, "#e8343e"), (0.5, "#b01a28"), (1, "#5a0812")], C, 118, C, 450), head)
    # scales: rows of small arcs over the whole head, and a ridge down the middle
    scales = []
    for row in range(14):
        y = 150 + row * 22
        off = 11 if row % 2 else 0
        for k in range(-9, 10):
            x = C + k * 22 + off
            scales.append(path("M %d,%d A 11,11 0 0 0 %d,%d" % (x - 11, y, x + 11, y)))
    p.layer("#5a0610", stroke(2.5, *scales), opacity=0.55, clip=head)
    ridge = [polygon([(C, 128), (C + 16, 150), (C, 172), (C - 16, 150)]),
             polygon([(C, 178), (C + 14, 198), (C, 218), (C - 14, 198)]),
             polygon([(C, 224), (C + 12, 242), (C, 260), (C - 12, 242)])]
    p.layer(linear("#ffd37a", "#c0661a", C, 128, C, 260), " ".join(ridge))
    p.layer("#1c0206", stroke(26, head), blur=14, opacity=0.85, clip=head)
    p.layer("#ff9a6a", ellipse(C, 190, 70, 40), blur=24, opacity=0.45, compose="screen", clip=head)
    p.layer("#ffb07a", stroke(5, head), blur=3, opacity=0.7, clip=head)
    # brows, eyes, nostrils, fangs
    brows = [polygon([(140, 184), (246, 214), (246, 232), (150, 198)]),
             polygon([(372, 184), (266, 214), (266, 232), (362, 198)])]
    p.layer("#3a0208", " ".join(brows), blur=2)
    eyes = [path("M 160,214 Q 206,212 238,240 Q 196,246 160,214 Z"),
            path("M 352,214 Q 306,212 274,240 Q 316,246 352,214 Z")]
    eye = " ".join(eyes)
    p.glow("#ffb020", eye, 14)
    p.layer(radial([(0, "#ffffff"), (0.3, "#fff07a"), (1, "#ff8a00")], cy=228, rx=60), eye)
    p.layer("#1a0200", ellipse(204, 228, 4, 14) + " " + ellipse(308, 228, 4, 14), clip=eye)
    snout = [path("M 200,332 C 220,350 236,352 248,350"), path("M 312,332 C 292,350 276,352 264,350")]
    p.layer("#4a0410", stroke(5, *snout), blur=1, opacity=0.8)
    nost = [path("M 214,404 Q 232,392 242,410 Q 230,404 214,404 Z"),
            path("M 298,404 Q 280,392 270,410 Q 282,404 298,404 Z")]
    p.layer("#ff7a1a", " ".join(nost), blur=6, compose="screen")
    p.layer("#1a0204", " ".join(nost))
    p.layer("#2a0208", stroke(6, path("M 204,430 Q 256,450 308,430")), blur=1, opacity=0.9)
    fangs = [polygon([(206, 432), (226, 444), (214, 486)]), polygon([(306, 432), (286, 444), (298, 486)]),
             polygon([(234, 446), (246, 449), (240, 468)]), polygon([(278, 446), (266, 449), (272, 468)])]
    p.layer(linear("#ffffff", "#d8c8a8", C, 430, C, 486), " ".join(fangs))
    return vignette(p, 0.6)


# ---------------------------------------------------------------- seat 2 ---
def corvesta():
    """Peluna: a sleeping crescent-moon face among stars."""
    p = Picture(radial([(0, "#2a3a9a"), (0.45, "#141a52"), (1, "#04050f")], cx=300, cy=250, rx=380))
    p.glow("#d8e0ff", stars(7, 90, 0.7, 3.0), 0, opacity=0.9)
    p.glow("#7a8cff", stars(7, 90, 0.7, 3.0), 3)
    clouds = [ellipse(120, 440, 150, 34), ellipse(330, 470, 190, 40), ellipse(420, 420, 90, 24)]
    p.layer("#6a74d8", " ".join(clouds), blur=18, opacity=0.35, compose="screen")
    # the crescent: a disc with a second, offset disc taken away
    moon = circle(238, 256, 196) + " " + cut(circle(316, 214, 172))
    halo = circle(238, 256, 204) + " " + cut(circle(316, 214, 168))
    p.glow("#6464ff", circle(256, 256, 220), 60, opacity=0.6)
    p.glow("#8aa0ff", halo, 22)
    p.layer(radial([(0, "#ffffff"), (0.35, "#e6ecff"), (0.75, "#aab4ff"), (1, "#6a6cf0")],
                   cx=150, cy=300, rx=230), moon)
    craters = [ellipse(96, 280, 22, 18), ellipse(130, 380, 16, 13), ellipse(180, 430, 12, 9),
               ellipse(76, 210, 10, 12), ellipse(150, 120, 12, 10), ellipse(226, 450, 9, 7)]
    p.layer("#7a80d8", " ".join(craters), blur=2, opacity=0.55, clip=moon)
    p.layer("#ffffff", stroke(3, *craters), blur=1.5, opacity=0.35, clip=moon)
    p.layer("#3a3aa0", stroke(30, circle(316, 214, 172)), blur=12, opacity=0.55, clip=moon)
    # her face, looking up into the hollow: closed eye with lashes, cheek, smile
    lid = path("M 120,236 Q 150,262 186,240")
    lashes = [polyline([(128, 245), (120, 258)]), polyline([(142, 252), (138, 266)]),
              polyline([(158, 254), (158, 269)]), polyline([(174, 249), (178, 263)])]
    p.layer("#1e2470", stroke(8, lid) + " " + stroke(6, *lashes))
    p.layer("#1e2470", stroke(6, path("M 118,212 Q 148,194 178,208")), opacity=0.7)
    p.layer("#ff6eb4", ellipse(150, 300, 26, 16), blur=10, opacity=0.75, compose="over")
    p.layer("#2a2078", stroke(7, path("M 166,338 Q 190,356 214,340")))
    # a star resting in the hollow of the crescent
    p.glow("#9ab8ff", circle(336, 232, 70), 30, opacity=0.8)
    p.glow("#ffffff", sparkle(336, 232, 64, 0.16), 6)
    p.layer("#ffffff", sparkle(336, 232, 58, 0.16))
    p.layer("#ffffff", sparkle(336, 232, 26, 0.3).replace("polygon", "polygon", 1))
    for (x, y, r) in ((410, 140, 16), (400, 330, 12), (300, 110, 10)):
        p.glow("#aabaff", sparkle(x, y, r + 6, 0.2), 4)
        p.layer("#ffffff", sparkle(x, y, r, 0.2))
    return vignette(p, 0.55)


# ---------------------------------------------------------------- seat 3 ---
def lumfen():
    """Dribbon: a glowing toadstool sprite with a cheeky face."""
    p = Picture(radial([(0, "#1a6a50"), (0.45, "#0c3326"), (1, "#020a07")], cy=220, rx=380))
    # moss and grass at the feet
    ground = ellipse(C, 500, 260, 70)
    p.layer(linear("#1e5a34", "#06180e", C, 440, C, 512), ground)
    rng = random.Random(33)
    blades = []
    for i in range(40):
        x = 30 + i * 11.5 + rng.uniform(-4, 4)
        h = rng.uniform(24, 60)
        lean = rng.uniform(-12, 12)
        blades.append(polygon([(x - 5, 500), (x + lean, 480 - h), (x + 5, 500)]))
    p.layer(linear("#3ccf82", "#0a3a20", C, 420, C, 500), " ".join(blades))
    # spores drifting around
    spores = stars(41, 34, 1.5, 5, box=(20, 30, 492, 470), avoid=(C, 250, 150))
    p.glow("#7affc0", spores, 6)
    p.layer("#e8fff0", spores, opacity=0.9)
    # the stem-body
    body = path("M 196,268 C 188,330 176,400 170,452 C 168,474 190,486 256,486 "
                "C 322,486 344,474 342,452 C 336,400 324,330 316,268 Z")
    p.glow("#000000", body, 10, opacity=0.6, compose="over")
    p.layer(linear_stops([(0, "#fff6e0"), (0.6, "#efe0be"), (1, "#b8a47e")], C, 270, C, 486), body)
    p.layer("#7a6a48", stroke(30, body), blur=14, opacity=0.6, clip=body)
    # the cap
    cap = path("M 70,270 C 52,258 56,150 150,94 C 190,70 222,64 256,64 C 290,64 322,70 362,94 "
               "C 456,150 460,258 442,270 C 410,290 360,298 256,298 C 152,298 102,290 70,270 Z")
    gills = ellipse(C, 276, 176, 26)
    p.glow("#32dc96", cap, 30, opacity=0.8)
    p.layer("#0e3a28", gills, blur=2)
    p.layer(radial([(0, "#b8ffd8"), (0.3, "#3ee6a0"), (0.72, "#16a070"), (1, "#074a34")],
                   cx=200, cy=120, rx=300, ry=260), cap)
    p.layer("#03281a", stroke(34, cap), blur=18, opacity=0.7, clip=cap)
    spots = [ellipse(256, 108, 34, 24), ellipse(150, 160, 30, 26), ellipse(362, 164, 30, 24),
             ellipse(100, 236, 18, 16), ellipse(412, 240, 18, 16), ellipse(218, 200, 20, 16),
             ellipse(306, 210, 22, 17), ellipse(188, 96, 12, 10), ellipse(330, 98, 14, 11)]
    spot = " ".join(spots)
    p.glow("#d8ffe8", spot, 10, clip=cap)
    p.layer(radial([(0, "#ffffff"), (1, "#bff5d8")], cx=230, cy=150, rx=260), spot, clip=cap)
    p.layer("#ffffff", ellipse(170, 112, 40, 16), blur=8, opacity=0.55, clip=cap)
    p.layer("#d8fff0", stroke(4, path("M 72,270 C 102,290 152,298 256,298 C 360,298 410,290 440,270")),
            blur=2, opacity=0.6)
    # green light from the cap onto the face
    p.layer("#3ee6a0", ellipse(C, 290, 120, 40), blur=20, opacity=0.55, compose="multiply", clip=body)
    # the face
    eyes = [ellipse(222, 352, 20, 26), ellipse(290, 352, 20, 26)]
    p.layer("#1a1410", " ".join(eyes))
    p.layer("#ffffff", circle(229, 342, 7.5) + " " + circle(297, 342, 7.5))
    p.layer("#ffffff", circle(216, 364, 3.5) + " " + circle(284, 364, 3.5), opacity=0.8)
    p.layer("#ff7aa8", ellipse(198, 394, 17, 10) + " " + ellipse(314, 394, 17, 10), blur=5, opacity=0.8)
    p.layer("#3a2418", stroke(5, path("M 236,398 Q 256,416 276,398")))
    p.layer("#3a2418", stroke(5, path("M 196,318 Q 214,304 236,314"),
                              path("M 316,318 Q 298,304 276,314")), opacity=0.85)
    return vignette(p, 0.55)


# ---------------------------------------------------------------- seat 4 ---
def bolt(cx, cy, h, w):
    """A classic lightning bolt centred on (cx, cy), h tall."""
    k = h / 100.0
    q = w / 60.0
    pts_ = [(12, -50), (-22, 6), (2, 6), (-12, 50), (24, -8), (0, -8), (14, -50)]
    return polygon([(cx + x * q, cy + y * k) for x, y in pts_])


def quaddle():
    """Zolt: a crackling lightning spirit with a crown of bolts."""
    p = Picture(radial([(0, "#6a4a08"), (0.4, "#2c1e06"), (1, "#080602")], cy=270, rx=380))
    clouds = ["-size", "%dx%d" % (S, S), "-seed", "4", "plasma:#4a3a1a-#000000",
              "-blur", "0x10", "-colorspace", "gray", "-auto-level", "-fill", "#8a5a10", "-tint", "100"]
    p.layer(clouds, "rectangle 0,0 %d,%d" % (S, S), opacity=0.35, compose="screen")
    cx, cy, r = C, 292, 112
    rng = random.Random(44)
    # electric arcs out to the rim
    arcs = []
    for i in range(9):
        a = math.radians(i * 40 + rng.uniform(-12, 12))
        x0, y0 = cx + 100 * math.cos(a), cy + 100 * math.sin(a)
        x1, y1 = cx + 250 * math.cos(a), cy + 250 * math.sin(a)
        main = jagged(rng, x0, y0, x1, y1, 9, 16)
        arcs.append(polyline(main))
        j = rng.randrange(3, 6)
        bx, by = main[j]
        b = math.radians(math.degrees(a) + rng.choice((-35, 35)))
        arcs.append(polyline(jagged(rng, bx, by, bx + 70 * math.cos(b), by + 70 * math.sin(b), 4, 9)))
    p.glow("#ffb000", stroke(10, *arcs), 10)
    p.layer("#fff3a0", stroke(3, *arcs), compose="screen")
    p.layer("#ffffff", stroke(1.2, *arcs), compose="screen")
    # a wispy tail of charge below, and a crown of bolts above
    tail = path("M 168,330 C 170,420 214,440 236,470 C 246,484 238,500 226,508 "
                "C 262,500 282,480 276,456 C 300,470 310,490 304,506 C 336,476 340,420 344,330 Z")
    p.glow("#ffae00", tail, 16)
    p.layer(linear_stops([(0, "#fff4a0"), (0.5, "#ffc400"), (1, "#ff7a00")], C, 330, C, 508), tail)
    spikes = []
    for ang, ln, w in ((-90, 128, 64), (-58, 110, 58), (-122, 110, 58), (-28, 84, 50),
                       (-152, 84, 50), (2, 56, 40), (178, 56, 40)):
        a = math.radians(ang)
        # a bolt in local units: tip at y=+50, base around y=-50
        local = [(14, -60), (-20, 4), (2, 4), (-10, 50), (24, -10), (2, -10), (26, -60)]
        k = (ln + 30) / 110.0
        pts_ = [(cx + x * w / 46.0, cy + r - 30 + (y + 60) * k) for x, y in local]
        spikes.append(polygon(rotate(pts_, ang - 90, cx, cy)))
    crown = " ".join(spikes)
    p.glow("#ffae00", crown, 20)
    p.layer(radial([(0, "#ffffff"), (0.45, "#fff27a"), (0.75, "#ffd700"), (1, "#ff8a00")],
                   cx=cx, cy=cy - 30, rx=270), crown)
    head = circle(cx, cy, r)
    p.layer(radial([(0, "#ffffff"), (0.3, "#fff3a0"), (0.7, "#ffd700"), (1, "#f09000")],
                   cx=cx - 30, cy=cy - 40, rx=160), head)
    p.layer("#b86a00", stroke(22, head), blur=12, opacity=0.45, clip=head)
    inner = [polyline(jagged(rng, cx - 90, cy + 40 - 30 * i, cx + 90, cy + 20 - 36 * i, 8, 10)) for i in range(4)]
    p.layer("#ffffff", stroke(2, *inner), blur=1, opacity=0.35, clip=head)
    # a bolt mark on the brow
    mark = bolt(cx, cy - 74, 52, 30)
    p.layer("#ff8a00", mark, blur=4, opacity=0.8)
    p.layer("#fffef0", mark)
    # fierce eyes and a zig-zag grin
    eyes = [polygon([(186, 262), (244, 280), (238, 304), (198, 300)]),
            polygon([(326, 262), (268, 280), (274, 304), (314, 300)])]
    p.layer("#2a1600", " ".join(eyes))
    p.layer("#9af6ff", circle(224, 290, 8) + " " + circle(288, 290, 8), blur=5, compose="screen")
    p.layer("#ffffff", circle(224, 290, 5) + " " + circle(288, 290, 5))
    mouth = path("M 196,334 Q 256,392 316,334 Q 256,360 196,334 Z")
    p.layer("#2a1600", mouth)
    teeth = polygon([(206, 340), (216, 352), (226, 344), (236, 358), (246, 348), (256, 362), (266, 348),
                     (276, 358), (286, 344), (296, 352), (306, 340), (256, 352)])
    p.layer("#fffbe0", teeth, clip=mouth)
    return vignette(p, 0.55)


# ------------------------------------------------------- extra face 5 ---
def varna():
    """Varna: a wave spirit curling out of a night sea."""
    p = Picture(radial([(0, "#1a7a9a"), (0.5, "#0a3450"), (1, "#02080f")], cx=C, cy=200, rx=380))
    p.glow("#c8f0ff", stars(55, 40, 0.7, 2.4, box=(0, 0, S, 220)), 0, opacity=0.8)
    # the sea, in three bands of swell
    for i, (y, c) in enumerate(((400, "#0e5a80"), (440, "#0a4466"), (480, "#06304a"))):
        crest = [(x, y + 14 * math.sin(x / 40.0 + i)) for x in range(0, S + 16, 16)]
        p.layer(c, polygon(crest + [(S, S), (0, S)]))
    # the curl: a body rising in a spiral, foam on its edge
    body = path("M 120,440 C 110,300 170,150 300,130 C 410,115 450,220 400,280 "
                "C 360,330 290,300 300,250 C 310,215 350,220 350,245 "
                "C 330,190 250,210 250,270 C 250,360 330,400 420,440 Z")
    p.glow("#4ad8ff", body, 30, opacity=0.6)
    p.layer(linear("#8ff0ff", "#1680b0", C, 120, C, 440), body)
    p.layer("#ffffff", stroke(9, path("M 140,420 C 140,300 190,170 300,150 C 390,138 430,215 400,262")),
            blur=3, opacity=0.75, clip=body)
    # a face on the swell: two bright eyes and a calm mouth
    for x in (190, 250):
        p.glow("#ffffff", circle(x, 330, 20), 12)
        p.layer("#ffffff", circle(x, 330, 13))
        p.layer("#0a3a5a", circle(x + 3, 332, 6))
    p.layer("#0a3a5a", stroke(6, path("M 196,384 Q 222,398 248,384")))
    # spray
    p.layer("#ffffff", stars(56, 30, 1.5, 5, box=(340, 90, 480, 300)), blur=1, opacity=0.9)
    return vignette(p, 0.6)


# ------------------------------------------------------- extra face 6 ---
def mirra():
    """Mirra: a blossom sprite with a crown of petals."""
    p = Picture(radial([(0, "#9a3a7a"), (0.5, "#4a1238"), (1, "#0c0208")], cx=C, cy=240, rx=380))
    p.glow("#ffd0f0", stars(61, 60, 0.7, 2.6), 0, opacity=0.7)
    petal = [(C - 46, 250), (C - 40, 170), (C, 80), (C + 40, 170), (C + 46, 250)]
    petals = " ".join(polygon(rotate(petal, a, C, 260)) for a in range(0, 360, 45))
    p.glow("#ff7ad0", petals, 26, opacity=0.7)
    p.layer(radial([(0, "#ffffff"), (0.4, "#ffb6e4"), (1, "#e0409a")], cx=C, cy=260, rx=200), petals)
    p.layer("#a0206a", stroke(4, petals), blur=1, opacity=0.6)
    # the face in the heart of the flower
    p.layer(radial([(0, "#fff6c0"), (1, "#f0b030")], cx=C - 20, cy=240, rx=110), circle(C, 265, 92))
    for x in (C - 34, C + 34):
        p.layer("#3a1030", ellipse(x, 250, 11, 15))
        p.layer("#ffffff", circle(x + 4, 244, 4))
    p.layer("#ff6ea0", ellipse(C - 58, 290, 16, 10), blur=6, opacity=0.8)
    p.layer("#ff6ea0", ellipse(C + 58, 290, 16, 10), blur=6, opacity=0.8)
    p.layer("#3a1030", stroke(6, path("M %d,300 Q %d,322 %d,300" % (C - 24, C, C + 24))))
    # pollen drifting up
    p.glow("#fff08a", stars(62, 24, 2, 5, box=(60, 40, 452, 200)), 3)
    return vignette(p, 0.6)


# ------------------------------------------------------- extra face 7 ---
def hoobin():
    """Hoobin: a wise clockwork owl under a full moon."""
    p = Picture(radial([(0, "#4a4a2a"), (0.5, "#1e1e12"), (1, "#050503")], cx=C, cy=200, rx=380))
    p.glow("#fff4c0", circle(400, 110, 70), 40, opacity=0.6)
    p.layer(radial([(0, "#ffffff"), (1, "#f0d890")], cx=390, cy=100, rx=80), circle(400, 110, 62))
    # the branch it sits on
    p.layer("#3a2410", stroke(26, path("M 0,450 C 150,430 340,470 512,440")))
    # body and ear tufts
    body = ellipse(C, 320, 130, 150)
    ears = polygon([(C - 120, 150), (C - 70, 210), (C - 130, 230)]) + " " + \
        polygon([(C + 120, 150), (C + 70, 210), (C + 130, 230)])
    p.layer(linear("#b08a50", "#5a3a1a", C, 170, C, 470), body + " " + ears)
    feathers = " ".join(path("M %d,%d q 14,18 28,0" % (x, y))
                        for y in range(330, 450, 26) for x in range(int(C) - 84 + (y // 26 % 2) * 14, int(C) + 70, 28))
    p.layer("#f0d8a0", stroke(4, feathers), opacity=0.55, clip=body)
    # brass goggles for eyes
    for x in (C - 52, C + 52):
        p.glow("#ffd060", circle(x, 260, 50), 16, opacity=0.7)
        p.layer(radial([(0, "#fff0b0"), (1, "#c08a20")], cx=x, cy=250, rx=50), circle(x, 260, 46))
        p.layer("#1a1208", circle(x, 262, 22))
        p.layer("#ffffff", circle(x + 8, 254, 6))
        p.layer("#6a4a10", stroke(5, circle(x, 260, 46)))
    p.layer("#e0a030", polygon([(C - 16, 300), (C + 16, 300), (C, 334)]))
    return vignette(p, 0.6)


AVATARS = {
    "orlena": orlena,
    "tavek_muro": tavek_muro,
    "corvesta": corvesta,
    "lumfen": lumfen,
    "quaddle": quaddle,
    "varna": varna,
    "mirra": mirra,
    "hoobin": hoobin,
}


def main():
    out = sys.argv[1]
    names = sys.argv[2:] or list(AVATARS)
    os.makedirs(out, exist_ok=True)

    def one(name):
        AVATARS[name]().save(os.path.join(out, name + ".jpg"), 256, 85)
        return name

    with ThreadPoolExecutor(max_workers=2) as ex:
        for name in ex.map(one, names):
            pass


if __name__ == "__main__":
    main()

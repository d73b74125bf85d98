#!/usr/bin/env python3
"""Draws the handwriting test set the way a person draws with a mouse.

Every character is described below by the key points of its strokes, in
writing order and direction, in a 100 x 100 box. A drawing moves each key
point a little (nobody hits the same proportions twice), stretches or tilts
the whole character slightly, puts it at some size and place on the pad's
canvas, and then drags the "mouse" along each stroke: points come at a fixed
event rate while the hand speeds up and slows down, wander by a pixel or two
across the line and land on whole pixels.

Output: characters/*.pts and characters.list (file, expected character),
lines/*.pts and lines.list (file, expected text). A point file has one stroke
per line, "x,y" pairs separated by blanks, and # comment lines.

The output is checked in; run this again only to change the set
(python3 draw.py in this folder). Drawings are seeded by their file name, so
the same definitions always give the same files.
"""

import math
import os
import random
import zlib

# The single-character page's canvas (its minimum size).
CHAR_CANVAS = (339, 330)

# Strokes: "x,y x,y ..." separated by "|".
GLYPHS = {
    "一": "10,50 90,50",
    "二": "25,35 75,35 | 10,68 90,68",
    "三": "22,20 78,20 | 28,50 72,50 | 10,82 90,82",
    "十": "10,45 90,45 | 50,8 50,94",
    "人": "50,6 46,45 12,92 | 47,46 70,76 92,92",
    "大": "10,38 90,38 | 50,6 48,46 12,93 | 52,46 72,76 92,93",
    "八": "40,20 34,58 10,86 | 58,18 70,58 92,86",
    "山": "50,8 50,84 | 16,36 16,84 84,84 | 84,36 84,86",
    "口": "20,20 20,82 | 20,20 80,20 80,82 | 20,80 80,80",
    "中": "22,30 22,68 | 22,30 78,30 78,68 | 22,66 78,66 | 50,6 50,96",
    "田": "16,14 16,86 | 16,14 84,14 84,86 | 16,50 84,50 | 50,14 50,86 | 16,85 84,85",
    "日": "25,8 25,92 | 25,8 75,8 75,92 | 25,50 75,50 | 25,90 75,90",
    "月": "28,8 28,60 14,94 | 28,8 76,8 76,88 66,82 | 28,36 76,36 | 28,62 76,62",
    "木": "10,35 90,35 | 50,6 50,96 | 48,35 12,78 | 52,35 90,76",
    "女": "44,6 24,56 74,92 | 70,40 58,70 16,93 | 8,44 92,44",
    "子": "20,14 76,14 50,38 | 50,38 50,90 40,83 | 8,56 92,56",
    "好": "24,8 10,52 44,86 | 40,36 32,62 8,90 | 4,42 46,42 | 58,14 92,14 74,36 | 74,36 74,92 66,86 | 52,56 96,56",
    "小": "50,6 50,86 42,78 | 30,34 14,68 | 70,34 86,66",
    "上": "45,10 45,86 | 45,46 76,46 | 10,88 90,88",
    "下": "10,15 90,15 | 48,15 48,94 | 52,40 70,58",
    "王": "18,14 82,14 | 22,50 78,50 | 50,14 50,86 | 10,88 90,88",
    "土": "22,40 78,40 | 50,10 50,86 | 10,88 90,88",
    "工": "18,15 82,15 | 50,15 50,86 | 10,88 90,88",
    "千": "72,8 30,24 | 10,46 90,46 | 50,20 50,96",
    "天": "20,18 80,18 | 10,46 90,46 | 50,18 48,48 12,93 | 52,50 72,78 92,93",
    "夫": "20,26 80,26 | 10,50 90,50 | 50,4 48,50 12,93 | 52,54 72,78 92,93",
    "手": "74,6 24,20 | 20,38 80,38 | 12,60 88,60 | 50,20 50,92 40,85",
    "水": "50,4 50,90 40,84 | 14,34 38,34 12,76 | 82,24 58,46 | 56,46 72,72 93,88",
    "火": "24,34 32,52 | 78,28 66,48 | 50,6 48,54 12,93 | 52,56 72,78 92,93",
    "心": "20,44 30,62 | 32,28 40,82 74,86 84,68 | 50,24 58,40 | 78,28 90,48",
    "目": "25,6 25,94 | 25,6 75,6 75,94 | 25,34 75,34 | 25,62 75,62 | 25,92 75,92",
    "石": "10,14 90,14 | 46,14 10,82 | 36,50 36,93 | 36,50 82,50 82,93 | 36,91 82,91",
    "米": "28,14 38,32 | 72,14 62,32 | 10,45 90,45 | 50,6 50,96 | 48,46 12,84 | 52,46 90,82",
    "车": "15,20 85,20 | 48,4 22,56 78,56 | 10,78 90,78 | 56,34 56,96",
    "生": "30,6 14,40 | 20,32 80,32 | 25,60 75,60 | 50,6 50,88 | 10,90 90,90",
    "我": "46,8 14,22 | 8,40 92,40 | 32,14 32,88 22,80 | 8,70 50,56 | 56,6 62,54 88,90 93,76 | 84,54 54,84 | 72,10 82,24",
    "的": "26,4 18,20 | 10,22 10,86 | 10,22 40,22 40,86 | 10,52 40,52 | 10,84 40,84 | 60,4 50,30 | 55,22 90,22 88,88 78,80 | 62,44 70,58",
    "你": "28,4 8,40 | 20,28 20,96 | 54,4 42,34 | 48,24 90,24 84,40 | 68,38 68,92 60,86 | 52,56 42,76 | 82,56 90,72",
    "他": "28,4 8,40 | 20,28 20,96 | 40,36 86,30 82,56 76,52 | 60,10 60,70 | 46,20 46,84 92,84 92,74",
    "在": "10,30 90,30 | 46,6 12,74 | 30,50 30,96 | 46,56 82,56 | 64,38 64,88 | 42,90 93,90",
    "是": "30,4 30,40 | 30,4 70,4 70,40 | 30,22 70,22 | 30,38 70,38 | 8,50 92,50 | 50,50 50,76 | 50,63 78,63 | 34,60 10,92 | 30,74 56,88 93,92",
    "了": "20,14 80,14 50,40 | 50,40 50,92 40,84",
    "不": "10,14 90,14 | 56,14 14,66 | 50,38 50,96 | 62,46 86,66",
    "七": "10,46 90,36 | 40,6 40,84 90,84 90,70",
    "九": "40,8 38,54 10,92 | 12,34 64,34 64,84 92,84 92,72",
    "力": "14,30 82,30 80,86 68,78 | 50,4 45,54 12,92",
    "刀": "20,20 80,20 78,88 66,80 | 45,20 40,60 12,92",
    "又": "14,14 80,14 60,50 12,90 | 30,38 60,70 93,90",
    "门": "20,6 30,20 | 18,28 18,96 | 36,14 86,14 86,92 76,85",
    "四": "12,14 12,88 | 12,14 88,14 88,88 | 38,14 36,54 24,68 | 60,14 60,62 80,62 | 12,86 88,86",
    "五": "15,12 85,12 | 46,12 39,46 | 39,46 76,46 73,88 | 8,88 92,88",
    "六": "48,4 56,20 | 10,34 90,34 | 38,54 18,86 | 62,54 82,86",
    "文": "48,4 56,20 | 10,30 90,30 | 72,30 50,66 12,93 | 28,30 55,66 93,93",
    "方": "48,4 56,18 | 10,28 90,28 | 38,50 78,50 75,88 64,82 | 40,28 35,66 12,93",
    "白": "52,4 42,20 | 22,22 22,93 | 22,22 78,22 78,93 | 22,56 78,56 | 22,91 78,91",
    "出": "25,14 25,46 75,46 | 50,4 50,93 | 75,14 75,46 | 14,56 14,92 86,92 | 86,56 86,96",
    "立": "48,4 56,18 | 18,28 82,28 | 32,42 40,76 | 70,40 60,76 | 10,88 90,88",
    "正": "15,12 85,12 | 50,12 50,88 | 50,50 78,50 | 25,42 25,88 | 8,88 92,88",
    "本": "10,30 90,30 | 50,4 50,96 | 48,30 12,74 | 52,30 90,74 | 30,70 70,70",
    "今": "50,4 12,44 | 50,4 90,44 | 42,38 56,50 | 24,60 76,60 50,94",
    "从": "30,10 26,50 8,90 | 28,52 46,80 | 68,8 62,50 46,93 | 66,50 80,76 95,90",
    "回": "10,10 10,90 | 10,10 90,10 90,90 | 35,34 35,64 | 35,34 65,34 65,64 | 35,62 65,62 | 10,88 90,88",
    "耳": "10,12 90,12 | 28,12 28,82 | 68,12 68,96 | 28,38 68,38 | 28,62 68,62 | 10,90 92,76",
    "个": "50,4 10,46 | 50,4 90,46 | 50,42 50,96",
    "开": "15,20 85,20 | 8,50 92,50 | 35,20 33,66 12,93 | 65,20 65,96",
    "井": "15,30 85,30 | 10,62 90,62 | 35,6 33,66 14,95 | 65,6 65,96",
    "电": "20,24 20,70 | 20,24 80,24 80,70 | 20,47 80,47 | 20,68 80,68 | 50,4 50,86 92,86 92,72",
    "由": "18,30 18,90 | 18,30 82,30 82,90 | 50,4 50,90 | 18,60 82,60 | 18,88 82,88",
    "甲": "18,8 18,62 | 18,8 82,8 82,62 | 18,34 82,34 | 18,60 82,60 | 50,8 50,96",
    "牛": "30,6 14,40 | 20,32 82,32 | 10,62 90,62 | 50,4 50,96",
    "午": "30,6 14,40 | 20,32 82,32 | 10,62 90,62 | 50,32 50,96",
    "己": "16,12 80,12 80,44 | 18,46 80,46 | 18,46 18,88 92,88 92,72",
}


def parse(glyph):
    return [[tuple(float(v) for v in p.split(",")) for p in stroke.split()] for stroke in glyph.split("|")]


def bend(points, rng, size):
    """Key points moved the way a hand misses its proportions: a few percent
    of the character's size, end points shared by two strokes no longer
    quite meet."""
    sigma = 0.022 * size
    out = []
    for x, y in points:
        dx = max(-2.2 * sigma, min(2.2 * sigma, rng.gauss(0, sigma)))
        dy = max(-2.2 * sigma, min(2.2 * sigma, rng.gauss(0, sigma)))
        out.append((x + dx, y + dy))
    return out


def drag(points, rng):
    """The positions a mouse reports while dragged along the polyline: one
    event every 8 ms, the hand accelerating and braking on each segment,
    wobbling across the line by up to a pixel or two."""
    path = [points[0]]
    amplitude = rng.uniform(0.4, 1.4)
    phase = rng.uniform(0, 2 * math.pi)
    wavelength = rng.uniform(25, 60)
    travelled = 0.0
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        length = math.hypot(x1 - x0, y1 - y0)
        if length < 0.5:
            continue
        duration = 50 + 2.2 * length  # ms
        steps = max(2, int(duration / 8))
        nx, ny = -(y1 - y0) / length, (x1 - x0) / length
        for k in range(1, steps + 1):
            t = k / steps
            s = t * t * (3 - 2 * t)  # slow start and end
            along = travelled + s * length
            wobble = amplitude * math.sin(2 * math.pi * along / wavelength + phase) * math.sin(math.pi * s)
            path.append((x0 + s * (x1 - x0) + wobble * nx, y0 + s * (y1 - y0) + wobble * ny))
        travelled += length
    pixels = []
    for x, y in path:
        p = (int(round(x)), int(round(y)))
        if not pixels or pixels[-1] != p:
            pixels.append(p)
    # The release reports the last position once more.
    pixels.append(pixels[-1])
    return pixels


def place(glyph, rng, left, top, size, aspect, slant):
    """The glyph's strokes on the canvas: box `size` wide (times `aspect`
    high) at (left, top), tilted by `slant` (x shift per unit of height)."""
    strokes = []
    for stroke in parse(glyph):
        keys = [(left + (x + slant * (y - 50)) * size / 100.0, top + y * size * aspect / 100.0) for x, y in stroke]
        strokes.append(drag(bend(keys, rng, size), rng))
    return strokes


def write(path, comment, strokes):
    with open(path, "w", encoding="utf-8") as out:
        out.write("# " + comment + "\n")
        for stroke in strokes:
            out.write(" ".join("%d,%d" % p for p in stroke) + "\n")


def seeded(name):
    return random.Random(zlib.crc32(name.encode("utf-8")))


# Each character twice: once small and somewhere off-centre, once large.
CHARACTER_DRAWINGS = [("a", 90, 150), ("b", 190, 290)]
# A second set kept apart for checking that a change to the recogniser is not
# tuned to the first: other seeds (file names) and sizes.
HELD_OUT_DRAWINGS = [("c", 110, 180), ("d", 220, 320)]


def draw_characters(folder, subfolder="characters", drawings=CHARACTER_DRAWINGS):
    os.makedirs(os.path.join(folder, subfolder), exist_ok=True)
    listing = []
    for index, (char, glyph) in enumerate(GLYPHS.items()):
        for variant, low, high in drawings:
            name = "%02d%s-u%04x.pts" % (index + 1, variant, ord(char))
            rng = seeded(name)
            size = rng.uniform(low, high)
            aspect = rng.uniform(0.88, 1.12)
            slant = rng.uniform(-0.06, 0.06)
            width, height = CHAR_CANVAS
            left = rng.uniform(4, max(5, width - size - 4))
            top = rng.uniform(4, max(5, height - size * aspect - 4))
            strokes = place(glyph, rng, left, top, size, aspect, slant)
            write(os.path.join(folder, subfolder, name),
                  "%s drawn %d px wide at (%d, %d) on the %d x %d single-character canvas"
                  % (char, size, left, top, width, height), strokes)
            listing.append("%s/%s %s" % (subfolder, name, char))
    with open(os.path.join(folder, subfolder + ".list"), "w", encoding="utf-8") as out:
        out.write("# point file, the character it shows\n")
        out.write("\n".join(listing) + "\n")


# Lines on the line page: texts once read with a character lost first, then lines of
# characters that stand apart in several pieces (好 他 你 川-like shapes) or
# are flat (一 二 三) and so test where one character ends.
LINES = ["我的中", "中口木", "王小上", "你好", "他在上", "八十一", "山水田", "大小人", "日月", "火车开",
         "一二三", "女子好", "从今天", "手心米", "是我的", "八人工", "上下"]
# The same texts written close together: gaps of a few percent of a character.
CLOSE_LINES = ["我的中", "中口木", "王小上", "你好", "他在上", "山水田", "女子好", "八十一", "口口口", "日月"]
# And written unevenly: narrow characters of different sizes, close together.
UNEVEN_LINES = ["我的中", "中口木", "王小上", "口口口", "大小人", "他好", "上下", "日月田"]


def draw_lines(folder):
    os.makedirs(os.path.join(folder, "lines"), exist_ok=True)
    listing = []
    drawings = ([(text, 0.12, 0.4, False) for text in LINES] + [(text, 0.02, 0.1, False) for text in CLOSE_LINES] +
                [(text, -0.14, -0.04, True) for text in UNEVEN_LINES])
    for index, (text, gap_low, gap_high, uneven) in enumerate(drawings):
        if any(c not in GLYPHS for c in text):
            continue
        name = "line%02d.pts" % (index + 1)
        rng = seeded(name)
        size = rng.uniform(70, 120)
        x = rng.uniform(20, 120)
        baseline = rng.uniform(60, 160)
        strokes = []
        for char in text:
            s = size * (rng.uniform(0.6, 1.0) if uneven else rng.uniform(0.9, 1.1))
            aspect = rng.uniform(1.0, 1.5) if uneven else rng.uniform(0.9, 1.1)
            # Gaps between characters as people leave them: some narrow.
            top = baseline + (size - s * aspect) / 2 + rng.uniform(-0.08, 0.08) * size
            strokes += place(GLYPHS[char], rng, x, top, s, aspect, rng.uniform(-0.05, 0.05))
            x += s + rng.uniform(gap_low, gap_high) * size
        write(os.path.join(folder, "lines", name),
              "%s drawn about %d px high on the line canvas" % (text, size), strokes)
        listing.append("lines/%s %s" % (name, text))
    with open(os.path.join(folder, "lines.list"), "w", encoding="utf-8") as out:
        out.write("# point file, the text it shows\n")
        out.write("\n".join(listing) + "\n")


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    draw_characters(here)
    draw_characters(here, "held-out", HELD_OUT_DRAWINGS)
    draw_lines(here)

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
orders/*.pts and orders.list (the same for characters drawn in two stroke
orders), held-out/ and orders-held-out/ (drawn with other seeds and sizes),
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


# Characters with a component that people write first or last, or two
# strokes whose order is taught both ways. Each is given in the order of the
# stroke table (the order taught) and drawn both so and in the common
# alternative, which is a change of that order:
#   ("first", m)  the last m strokes written first (辶 廴 凵 before what they hold)
#   ("after", k)  the last stroke written right after stroke k (the closing
#                 一 of 国 after its frame, the 乚 of 区 after its 一)
#   ("last", k)   stroke k written last (the falling stroke of 走 after what it
#                 carries, the hook of 风 after what it holds)
#   ("swap", k)   strokes k and k+1 the other way round (丿 before 一 in 右)
WALK = "14,8 22,18 | 6,32 24,32 12,52 24,58 16,78 | 16,78 36,88 66,90 96,95"
STRIDE = "8,22 28,22 12,52 30,58 14,82 | 14,82 40,90 70,92 96,96"
BOX = "10,8 10,92 | 10,8 90,8 90,92"
BOX_CLOSE = "10,90 90,90"
CHEST = "10,12 90,12"
CHEST_CLOSE = "12,12 12,88 92,88"
RUN = "12,12 48,12 | 30,2 30,30 | 6,30 54,30 | 22,40 22,68 | 24,54 44,54 | 14,44 10,72 2,88 | 14,62 40,86 96,94"
ORDER_GLYPHS = [
    ("这", "62,4 68,14 | 40,22 90,22 | 80,22 66,44 40,66 | 50,28 68,46 92,64 | " + WALK, ("first", 3)),
    ("还", "38,10 92,10 | 68,10 40,44 | 62,28 62,72 | 70,36 88,52 | " + WALK, ("first", 3)),
    ("过", "38,24 94,24 | 76,4 76,66 70,60 | 50,36 58,48 | " + WALK, ("first", 3)),
    ("进", "40,20 92,20 | 38,44 94,44 | 58,6 56,44 44,70 | 76,6 76,72 | " + WALK, ("first", 3)),
    ("边", "42,22 88,22 86,66 76,60 | 64,4 60,40 40,68 | " + WALK, ("first", 3)),
    ("远", "50,10 84,10 | 38,30 94,30 | 56,30 52,52 40,68 | 72,30 72,62 94,64 94,54 | " + WALK, ("first", 3)),
    ("运", "48,12 86,12 | 38,32 94,32 | 62,32 46,62 88,58 | 78,46 90,62 | " + WALK, ("first", 3)),
    ("近", "86,4 50,14 | 50,14 50,44 40,70 | 50,36 94,36 | 74,36 74,74 | " + WALK, ("first", 3)),
    ("送", "50,4 56,14 | 80,4 72,16 | 42,24 88,24 | 38,42 94,42 | 66,24 62,48 42,70 | 66,46 92,68 | " + WALK,
     ("first", 3)),
    ("连", "40,14 92,14 | 64,2 46,42 88,42 | 40,58 94,58 | 70,26 70,76 | " + WALK, ("first", 3)),
    ("迎", "54,6 40,14 | 40,14 40,60 52,52 | 62,12 88,12 88,52 82,48 | 62,12 62,76 | " + WALK, ("first", 3)),
    ("道", "48,2 54,10 | 80,2 74,10 | 38,16 94,16 | 66,16 60,26 | 46,28 46,72 | 46,28 84,28 84,72 | 46,42 84,42 | "
     "46,56 84,56 | 46,70 84,70 | " + WALK, ("first", 3)),
    ("通", "46,4 80,4 64,16 | 64,16 70,22 | 46,24 46,74 | 46,24 86,24 86,70 80,66 | 46,40 86,40 | 46,56 86,56 | "
     "66,24 66,74 | " + WALK, ("first", 3)),
    ("选", "52,6 44,24 | 44,18 88,18 | 64,6 64,40 | 38,40 94,40 | 56,40 52,58 40,70 | 72,40 72,64 94,66 94,56 | " + WALK,
     ("first", 3)),
    ("建", "44,8 84,8 84,30 | 34,20 94,20 | 44,30 84,30 | 40,44 90,44 | 36,58 94,58 | 64,2 64,78 | " + STRIDE,
     ("first", 2)),
    ("廷", "80,6 52,14 | 40,30 94,30 | 66,14 66,66 | 38,66 94,66 | " + STRIDE, ("first", 2)),
    ("区", CHEST + " | 74,26 30,72 | 34,32 76,70 | " + CHEST_CLOSE, ("after", 0)),
    ("医", CHEST + " | 40,20 30,34 | 34,32 80,32 | 26,50 84,50 | 56,20 52,52 30,76 | 54,52 84,76 | " + CHEST_CLOSE,
     ("after", 0)),
    ("匹", CHEST + " | 40,26 38,54 26,74 | 58,26 58,66 80,66 80,58 | " + CHEST_CLOSE, ("after", 0)),
    ("匠", CHEST + " | 70,22 40,30 | 40,30 40,52 30,72 | 40,46 84,46 | 62,46 62,80 | " + CHEST_CLOSE, ("after", 0)),
    ("起", RUN + " | 56,18 88,18 88,42 | 58,42 88,42 | 58,42 58,74 96,74 96,64", ("last", 6)),
    ("赶", RUN + " | 58,16 92,16 | 54,42 96,42 | 74,16 74,80", ("last", 6)),
    ("超", RUN + " | 58,8 92,8 90,32 84,28 | 74,8 56,36 | 60,44 60,74 | 60,44 90,44 90,74 | 60,72 90,72",
     ("last", 6)),
    ("风", "30,8 28,60 10,92 | 30,8 74,8 76,70 92,92 94,78 | 64,30 34,72 | 38,36 70,70", ("last", 1)),
    ("凤", "30,8 28,60 10,92 | 30,8 74,8 76,70 92,92 94,78 | 36,30 66,30 40,70 | 42,44 70,72", ("last", 1)),
    ("凡", "32,8 30,60 10,92 | 32,8 74,8 76,70 92,92 94,78 | 46,36 58,52", ("last", 1)),
    ("国", BOX + " | 28,26 72,26 | 30,48 70,48 | 50,26 50,70 | 24,70 76,70 | 60,56 68,64 | " + BOX_CLOSE, ("after", 1)),
    ("回", BOX + " | 32,30 32,66 | 32,30 68,30 68,66 | 32,64 68,64 | " + BOX_CLOSE, ("after", 1)),
    ("因", BOX + " | 22,36 78,36 | 50,18 48,40 22,74 | 52,42 78,74 | " + BOX_CLOSE, ("after", 1)),
    ("团", BOX + " | 22,34 78,34 | 56,18 56,76 48,70 | 52,42 24,68 | " + BOX_CLOSE, ("after", 1)),
    ("园", BOX + " | 34,24 66,24 | 22,40 78,40 | 42,40 38,58 24,74 | 58,40 58,70 80,72 80,62 | " + BOX_CLOSE,
     ("after", 1)),
    ("图", BOX + " | 46,16 26,40 | 38,26 68,26 28,60 | 42,38 76,58 | 40,62 52,68 | 44,74 56,80 | " + BOX_CLOSE,
     ("after", 1)),
    ("围", BOX + " | 26,26 74,26 | 30,42 70,42 | 24,58 76,58 74,74 68,70 | 50,14 50,82 | " + BOX_CLOSE, ("after", 1)),
    ("四", BOX + " | 38,10 34,48 20,62 | 60,10 60,52 80,52 | " + BOX_CLOSE, ("after", 1)),
    ("右", "8,30 92,30 | 52,6 40,50 10,92 | 44,56 44,92 | 44,56 86,56 86,92 | 44,90 86,90", ("swap", 0)),
    ("有", "8,26 92,26 | 50,4 36,46 8,92 | 34,46 34,92 | 34,46 82,46 82,92 74,86 | 34,62 82,62 | 34,76 82,76",
     ("swap", 0)),
    ("布", "8,28 92,28 | 50,4 36,44 8,86 | 30,50 30,86 | 30,50 80,50 80,82 72,76 | 56,36 56,98", ("swap", 0)),
    ("左", "8,28 92,28 | 40,4 28,50 6,92 | 40,50 82,50 | 60,50 60,84 | 34,86 92,86", ("swap", 0)),
    ("友", "8,28 92,28 | 44,4 34,54 8,92 | 40,44 80,44 42,90 | 46,56 92,92", ("swap", 0)),
    ("存", "8,26 92,26 | 52,4 30,50 8,76 | 30,44 30,96 | 46,44 82,44 64,58 | 64,58 64,94 56,88 | 42,70 94,70",
     ("swap", 0)),
    ("在", "8,26 92,26 | 50,4 30,50 6,80 | 28,44 28,96 | 44,52 86,52 | 64,34 64,88 | 40,88 94,88", ("swap", 0)),
    ("灰", "8,24 92,24 | 46,4 30,50 6,90 | 38,44 44,58 | 80,40 70,58 | 58,30 56,62 30,92 | 60,64 94,92", ("swap", 0)),
    ("凶", "70,14 32,60 | 34,20 70,58 | 14,30 14,88 86,88 | 86,26 86,92", ("first", 2)),
]

# Characters that only the lines use: left and right halves that read as
# characters of their own (明 as 日 月, 林 as 木 木).
LINE_GLYPHS = {
    "明": "6,20 6,76 | 6,20 36,20 36,76 | 6,46 36,46 | 6,74 36,74 | 52,6 52,60 40,94 | 52,6 92,6 92,88 82,82 | "
          "52,34 92,34 | 52,60 92,60",
    "见": "22,10 22,60 | 22,10 78,10 78,60 | 44,26 40,64 10,92 | 58,26 58,84 94,86 94,72",
    "林": "4,30 44,30 | 24,4 24,96 | 22,32 4,72 | 26,38 40,52 | 52,30 96,30 | 74,4 74,96 | 72,32 50,80 | 76,34 96,76",
    "动": "8,22 40,22 | 4,40 46,40 | 24,40 8,74 42,68 | 36,56 46,72 | 54,30 94,30 92,86 82,78 | 74,6 70,50 48,90",
    "朋": "10,6 10,60 4,94 | 10,6 42,6 42,90 34,84 | 10,32 42,32 | 10,56 42,56 | 58,6 58,60 50,94 | "
          "58,6 94,6 94,90 84,84 | 58,32 94,32 | 58,56 94,56",
    "和": "40,6 10,16 | 6,34 48,34 | 26,16 26,96 | 24,36 4,72 | 28,44 44,60 | 58,34 58,80 | 58,34 92,34 92,80 | "
          "58,78 92,78",
    "她": "22,6 8,50 42,84 | 38,34 30,62 6,90 | 2,40 46,40 | 54,32 90,28 88,52 82,48 | 70,10 70,70 | "
          "56,22 56,86 96,86 96,74",
    "对": "6,24 42,24 8,80 | 12,40 44,74 | 50,32 96,32 | 80,8 80,92 70,86 | 60,50 68,62",
    "时": "6,24 6,74 | 6,24 34,24 34,74 | 6,48 34,48 | 6,72 34,72 | 44,32 96,32 | 78,6 78,92 68,86 | 56,50 64,62",
    "叫": "6,30 6,70 | 6,30 36,30 36,70 | 6,68 36,68 | 52,20 52,64 70,56 | 80,6 80,96",
    "相": "4,30 42,30 | 22,4 22,96 | 20,32 4,72 | 24,38 38,52 | 52,10 52,90 | 52,10 92,10 92,90 | 52,36 92,36 | "
          "52,62 92,62 | 52,88 92,88",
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
    return place_strokes(parse(glyph), rng, left, top, size, aspect, slant)


def place_strokes(key_strokes, rng, left, top, size, aspect, slant):
    strokes = []
    for stroke in key_strokes:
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


def draw_character(path, char, key_strokes, low, high, how=""):
    """One drawing of the character somewhere on the single-character canvas,
    seeded by the file name."""
    rng = seeded(os.path.basename(path))
    size = rng.uniform(low, high)
    aspect = rng.uniform(0.88, 1.12)
    slant = rng.uniform(-0.06, 0.06)
    width, height = CHAR_CANVAS
    left = rng.uniform(4, max(5, width - size - 4))
    top = rng.uniform(4, max(5, height - size * aspect - 4))
    strokes = place_strokes(key_strokes, rng, left, top, size, aspect, slant)
    write(path, "%s%s drawn %d px wide at (%d, %d) on the %d x %d single-character canvas"
          % (char, how, size, left, top, width, height), strokes)


def write_list(folder, name, listing, what):
    with open(os.path.join(folder, name), "w", encoding="utf-8") as out:
        out.write("# point file, %s\n" % what)
        out.write("\n".join(listing) + "\n")


def draw_characters(folder, subfolder="characters", drawings=CHARACTER_DRAWINGS):
    os.makedirs(os.path.join(folder, subfolder), exist_ok=True)
    listing = []
    for index, (char, glyph) in enumerate(GLYPHS.items()):
        for variant, low, high in drawings:
            name = "%02d%s-u%04x.pts" % (index + 1, variant, ord(char))
            draw_character(os.path.join(folder, subfolder, name), char, parse(glyph), low, high)
            listing.append("%s/%s %s" % (subfolder, name, char))
    write_list(folder, subfolder + ".list", listing, "the character it shows")


def reordered(strokes, change):
    """The strokes in the alternative order `change` (see ORDER_GLYPHS)."""
    kind, at = change
    if kind == "first":
        return strokes[-at:] + strokes[:-at]
    if kind == "after":
        return strokes[:at + 1] + strokes[-1:] + strokes[at + 1:-1]
    if kind == "last":
        return strokes[:at] + strokes[at + 1:] + [strokes[at]]
    if kind == "swap":
        return strokes[:at] + [strokes[at + 1], strokes[at]] + strokes[at + 2:]
    raise ValueError(kind)


def draw_orders(folder, subfolder="orders", drawings=CHARACTER_DRAWINGS):
    """Every character of ORDER_GLYPHS in the taught order and in the
    alternative, each at the sizes of `drawings`."""
    os.makedirs(os.path.join(folder, subfolder), exist_ok=True)
    listing = []
    for index, (char, glyph, change) in enumerate(ORDER_GLYPHS):
        taught = parse(glyph)
        for order, strokes in (("taught", taught), ("other", reordered(taught, change))):
            for variant, low, high in drawings:
                name = "%02d%s-%s-u%04x.pts" % (index + 1, variant, order, ord(char))
                draw_character(os.path.join(folder, subfolder, name), char, strokes, low, high,
                               " (%s order)" % order)
                listing.append("%s/%s %s" % (subfolder, name, char))
    write_list(folder, subfolder + ".list", listing, "the character it shows")


# Lines on the line page: texts once read with a character lost first, then lines of
# characters that stand apart in several pieces (好 他 你 川-like shapes) or
# are flat (一 二 三) and so test where one character ends.
LINES = ["我的中", "中口木", "王小上", "你好", "他在上", "八十一", "山水田", "大小人", "日月", "火车开",
         "一二三", "女子好", "从今天", "手心米", "是我的", "八人工", "上下"]
# The same texts written close together: gaps of a few percent of a character.
CLOSE_LINES = ["我的中", "中口木", "王小上", "你好", "他在上", "山水田", "女子好", "八十一", "口口口", "日月"]
# And written unevenly: narrow characters of different sizes, close together.
UNEVEN_LINES = ["我的中", "中口木", "王小上", "口口口", "大小人", "他好", "上下", "日月田"]
# Characters of a left and a right half, each half a character of its own,
# written at the usual gaps and close together.
WIDE_LINES = ["明天见", "林木", "动力", "朋友", "和她", "对了", "明白", "叫他", "相对", "好的"]


def draw_lines(folder):
    os.makedirs(os.path.join(folder, "lines"), exist_ok=True)
    listing = []
    drawings = ([(text, 0.12, 0.4, False) for text in LINES] + [(text, 0.02, 0.1, False) for text in CLOSE_LINES] +
                [(text, -0.14, -0.04, True) for text in UNEVEN_LINES] +
                [(text, 0.12, 0.4, False) for text in WIDE_LINES] + [(text, 0.02, 0.1, False) for text in WIDE_LINES])
    glyphs = {char: glyph for char, glyph, _ in ORDER_GLYPHS}
    glyphs.update(LINE_GLYPHS)
    glyphs.update(GLYPHS)
    for index, (text, gap_low, gap_high, uneven) in enumerate(drawings):
        if any(c not in glyphs for c in text):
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
            strokes += place(glyphs[char], rng, x, top, s, aspect, rng.uniform(-0.05, 0.05))
            x += s + rng.uniform(gap_low, gap_high) * size
        write(os.path.join(folder, "lines", name),
              "%s drawn about %d px high on the line canvas" % (text, size), strokes)
        listing.append("lines/%s %s" % (name, text))
    write_list(folder, "lines.list", listing, "the text it shows")


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    draw_characters(here)
    draw_characters(here, "held-out", HELD_OUT_DRAWINGS)
    draw_orders(here)
    draw_orders(here, "orders-held-out", HELD_OUT_DRAWINGS)
    draw_lines(here)

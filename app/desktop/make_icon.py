#!/usr/bin/env python3
"""Draws the desktop icon, app/desktop/nightlatch.png (256 x 256): a keyhole under a crescent moon on
the night sky. Run from anywhere: python3 app/desktop/make_icon.py"""

import math
import os
import struct
import zlib

SIZE = 256
SKY_TOP, SKY_BOTTOM = (16, 20, 44), (38, 30, 66)
MOON, KEYHOLE, DOOR = (240, 226, 170), (8, 8, 14), (122, 84, 52)


def inside_rounded_rect(x, y, x0, y0, x1, y1, r):
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def pixel(x, y):
    # 4 x 4 samples per pixel for smooth edges
    acc = [0.0, 0.0, 0.0, 0.0]
    for sy in range(4):
        for sx in range(4):
            px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
            if not inside_rounded_rect(px, py, 8, 8, 248, 248, 44):
                continue
            t = py / SIZE
            c = [SKY_TOP[i] + (SKY_BOTTOM[i] - SKY_TOP[i]) * t for i in range(3)]
            if (px - 178) ** 2 + (py - 74) ** 2 <= 34 ** 2 and (px - 194) ** 2 + (py - 62) ** 2 > 30 ** 2:
                c = list(MOON)
            if inside_rounded_rect(px, py, 60, 104, 196, 236, 14):
                c = list(DOOR)
            if (px - 128) ** 2 + (py - 150) ** 2 <= 20 ** 2 or (abs(px - 128) <= 9 + (py - 150) * 0.18 and 150 <= py <= 206):
                c = list(KEYHOLE)
            for i in range(3):
                acc[i] += c[i]
            acc[3] += 255
    n = 16
    return bytes(int(round(v / n)) for v in acc)


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    rows = [b"".join(pixel(x, y) for x in range(SIZE)) for y in range(SIZE)]
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "nightlatch.png")
    with open(out, "wb") as f:
        f.write(png(SIZE, SIZE, rows))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws the program icon (a clipboard with captured lines) into Vantrel.ico.

Run by hand when the design changes; the .ico is kept in the tree so a build
needs no Python.
"""
import struct
import sys
import zlib


def coverage(x, y, shape, ss=4):
    """Fraction of the pixel (x, y) that lies inside shape, by supersampling."""
    hits = 0
    for i in range(ss):
        for j in range(ss):
            if shape(x + (i + 0.5) / ss, y + (j + 0.5) / ss):
                hits += 1
    return hits / (ss * ss)


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def draw(size):
    s = size / 32.0
    layers = [
        (rounded(4 * s, 3 * s, 28 * s, 30.5 * s, 3 * s), (0x2B, 0x57, 0x9A, 255)),   # board
        (rounded(7 * s, 7 * s, 25 * s, 27.5 * s, 1.2 * s), (0xFA, 0xFA, 0xF7, 255)),  # paper
        (rounded(11 * s, 1.5 * s, 21 * s, 7.5 * s, 1.6 * s), (0x9A, 0xA4, 0xB0, 255)),  # clip
        (rounded(13.5 * s, 2.8 * s, 18.5 * s, 4.6 * s, 0.8 * s), (0x2B, 0x57, 0x9A, 255)),
        (rounded(10 * s, 11 * s, 22 * s, 13 * s, 0.9 * s), (0x3C, 0x8D, 0xDE, 255)),  # lines
        (rounded(10 * s, 15.5 * s, 20 * s, 17.5 * s, 0.9 * s), (0x3C, 0x8D, 0xDE, 255)),
        (rounded(10 * s, 20 * s, 17 * s, 22 * s, 0.9 * s), (0xF2, 0x8C, 0x28, 255)),
    ]
    px = [[(0, 0, 0, 0)] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            r, g, b, a = 0.0, 0.0, 0.0, 0.0
            for shape, (cr, cg, cb, ca) in layers:
                c = coverage(x, y, shape)
                if c == 0:
                    continue
                ea = c * ca / 255.0
                r = cr * ea + r * (1 - ea)
                g = cg * ea + g * (1 - ea)
                b = cb * ea + b * (1 - ea)
                a = ea + a * (1 - ea)
            if a > 0:
                # r, g, b were blended as premultiplied-over-transparent; undo it.
                px[y][x] = (round(r / a), round(g / a), round(b / a), round(a * 255))
    return px


def bmp_entry(px):
    size = len(px)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = b''.join(bytes(c for p in px[y] for c in (p[2], p[1], p[0], p[3]))
                    for y in reversed(range(size)))
    mask_row = ((size + 31) // 32) * 4
    return header + rows + b'\0' * (mask_row * size)


def png_entry(px):
    size = len(px)
    raw = b''.join(b'\0' + bytes(c for p in row for c in p) for row in px)

    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data +
                struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def main(out):
    sizes = [16, 24, 32, 48, 256]
    images = [(png_entry if n == 256 else bmp_entry)(draw(n)) for n in sizes]
    data = struct.pack('<HHH', 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for n, img in zip(sizes, images):
        data += struct.pack('<BBBBHHII', n % 256, n % 256, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    with open(out, 'wb') as f:
        f.write(data + b''.join(images))


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'Vantrel.ico')

#!/usr/bin/env python3
"""What a screenshot shows, for the Windows program's tests: reads an XWD
picture (xwd -silent) from standard input and prints its width, height, the
share of green pixels (green well above red and blue: the chart's bands and
the program's face), the share of near-white ones, and how many colours it
holds, separated by spaces.

    xwdstat.py [STEP]   looks at every STEP-th pixel of every STEP-th row only
"""
import struct
import sys


def main():
    step = int(sys.argv[1]) if len(sys.argv) > 1 else 1
    data = sys.stdin.buffer.read()
    if len(data) < 100:
        sys.exit("no XWD picture on standard input")
    fields = struct.unpack(">25I", data[:100])
    header_size, version, pixmap_format, depth, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask = fields[14:17]
    ncolors = fields[19]
    if version != 7 or pixmap_format != 2 or bits_per_pixel != 32:
        sys.exit(f"unexpected XWD picture (version {version}, format {pixmap_format}, {bits_per_pixel} bits)")
    pixels = data[header_size + 12 * ncolors:]
    order = "<" if byte_order == 0 else ">"

    def channel(value, mask):
        shift = (mask & -mask).bit_length() - 1
        return (value & mask) >> shift

    green = white = 0
    colours = set()
    seen = 0
    for y in range(0, height, step):
        row = pixels[y * bytes_per_line:y * bytes_per_line + 4 * width]
        for (value,) in struct.iter_unpack(order + "I", row if step == 1 else b"".join(
                row[x * 4:x * 4 + 4] for x in range(0, width, step))):
            seen += 1
            r, g, b = channel(value, red_mask), channel(value, green_mask), channel(value, blue_mask)
            colours.add((r, g, b))
            if g > r + 40 and g > b + 40:
                green += 1
            elif r > 230 and g > 230 and b > 230:
                white += 1
    total = max(seen, 1)
    print(width, height, f"{green / total:.3f}", f"{white / total:.3f}", len(colours))


if __name__ == "__main__":
    main()

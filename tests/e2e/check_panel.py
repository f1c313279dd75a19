#!/usr/bin/env python3
"""Checks a screenshot of Brassleaf's main window against the panel's layout: finds the
panel's outer frame, then probes the frame lines, cells, gaps, labels and balance fields
at their pixel positions. Usage: check_panel.py SCREENSHOT.ppm CONTENT_WIDTH"""
import sys

BLACK, WHITE, LIGHT, DARK = (0, 0, 0), (255, 255, 255), (192, 192, 192), (128, 128, 128)


def read_ppm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    assert fields[0] == b"P6" and fields[3] == b"255", "expected a binary 8-bit PPM"
    return int(fields[1]), int(fields[2]), data[pos + 1:]


def main():
    width, height, pixels = read_ppm(sys.argv[1])
    W = int(sys.argv[2])

    def at(x, y):
        i = 3 * (y * width + x)
        return tuple(pixels[i:i + 3])

    # The panel's outer frame: a black column at X and a black top line. Its right edge
    # X + W lies one pixel past a restored window's client area, so the inner black
    # line at X + W - 1 is the rightmost one seen.
    origin = None
    for oy in range(0, 120):
        for ox in range(0, 40):
            if all(at(ox, oy + y) == BLACK and at(ox + W - 1, oy + y + 1) == BLACK for y in (0, 100, 300, 543)) \
                    and at(ox + 300, oy) == BLACK and at(ox + 1, oy + 300) == LIGHT:
                origin = (ox, oy)
                break
        if origin:
            break
    if not origin:
        print("panel frame not found")
        return 1
    ox, oy = origin
    failures = []

    def expect(x, y, colour, what):
        got = at(ox + x, oy + y)
        if got != colour:
            failures.append(f"{what} at {x},{y}: {got} != {colour}")

    for y in (10, 300, 540):
        expect(1, y, LIGHT, "inner left line")
        expect(W - 1, y, BLACK, "inner right line")
        expect(2, y, WHITE, "bevel left line")
        expect(W - 2, y, DARK, "bevel right line")
    for x in (10, 400, W - 10):
        expect(x, 546, BLACK, "outer bottom line")
        expect(x, 2, WHITE, "bevel top line")
        expect(x, 544, DARK, "bevel bottom line")
        expect(x, 484, DARK, "separator above the balance line")
    for x in (3, 400, W - 4):
        expect(x, 26, DARK, "separator under the headings")

    columns = [(3, 22), (24, 67), (90, 39), (128, 385), (512, 81), (592, 81), (672, 91)]
    for r in range(19):
        for c, (x, w) in enumerate(columns):
            expect(x + w // 2, 27 + 24 * r + 11, WHITE, f"inside cell {r},{c}")
        expect(400, 27 + 24 * r + 22, LIGHT, f"gap under row {r}")
        expect(400, 27 + 24 * r + 23, LIGHT, f"gap under row {r}")
    expect(125 + 46, 507 + 10, WHITE, "opening balance field")
    expect(550 + 46, 507 + 10, WHITE, "ending balance field")
    expect(124, 517, LIGHT, "left of the opening balance field")

    def ink(left, right, top, bottom):
        return sum(1 for y in range(top, bottom) for x in range(left, right)
                   if max(at(ox + x, oy + y)) < 96)

    labels = [("R", 0, 21, 3, 26), ("Date", 21, 87, 3, 26), ("Num", 87, 125, 3, 26),
              ("Transaction Description", 125, 509, 3, 26), ("Payment", 509, 589, 3, 26),
              ("Deposit", 589, 669, 3, 26), ("Balance", 669, 759, 3, 26),
              ("Opening Balance", 17, 122, 505, 529), ("Ending Balance", 400, 547, 505, 529)]
    for text, left, right, top, bottom in labels:
        if ink(left + 3, right - 1, top, bottom) < 10:
            failures.append(f'label "{text}" not painted')
    if ink(250, 390, 505, 529) != 0:
        failures.append("ink between the balance labels")

    for failure in failures:
        print(failure)
    print(f"panel at {ox},{oy}: {len(failures)} mismatches")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

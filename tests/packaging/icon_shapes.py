#!/usr/bin/env python3
"""Checks that a desktop icon keeps every part of the drawing apart.

Usage: icon_shapes.py PNG...  (needs ImageMagick's convert)
In each icon, counted as 4-connected pieces of one colour: the black is two
pieces (the page's frame and the chart's axes, the axes inside the frame),
the frame closed on all four sides (no white pixel touches the outside), the
title bar one navy piece with four yellow lights, the two bars one green
piece (light and dark together) and one red piece that touch neither each
other nor the frame, and the shadow one grey piece; the frame's four edges
equally thick. Only the drawing's
colours, each fully opaque or fully transparent. Exits 1 naming the fault.
"""
import re
import subprocess
import sys

COLOURS = {
    "000000": "black", "ffffff": "white", "000080": "navy", "ffff00": "yellow",
    "00ff00": "green", "008000": "green", "ff0000": "red", "808080": "grey",
}


def pixels(path):
    text = subprocess.run(["convert", path, "-depth", "8", "txt:-"], check=True,
                          capture_output=True, text=True).stdout
    grid = {}
    for line in text.splitlines()[1:]:
        match = re.match(r"(\d+),(\d+): .*#([0-9A-Fa-f]{6})([0-9A-Fa-f]{2})?", line)
        x, y, rgb, alpha = match.group(1), match.group(2), match.group(3), match.group(4)
        alpha = (alpha or "ff").lower()
        if alpha == "00":
            colour = "outside"
        elif alpha != "ff" or rgb.lower() not in COLOURS:
            raise ValueError(f"pixel {x},{y} is #{rgb}{alpha}, not a colour of the drawing")
        else:
            colour = COLOURS[rgb.lower()]
        grid[(int(x), int(y))] = colour
    return grid


def pieces(grid, colour):
    left = {p for p, c in grid.items() if c == colour}
    found = []
    while left:
        stack = [left.pop()]
        piece = set(stack)
        while stack:
            x, y = stack.pop()
            for n in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if n in left:
                    left.remove(n)
                    piece.add(n)
                    stack.append(n)
        found.append(piece)
    return found


def touches(piece, grid, colour):
    return any(grid.get(n) == colour for x, y in piece
               for n in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)))


def box(piece):
    xs = [x for x, _ in piece]
    ys = [y for _, y in piece]
    return min(xs), min(ys), max(xs), max(ys)


def run(piece, line):
    """How many pixels of line, from its start, belong to piece."""
    count = 0
    for point in line:
        if point not in piece:
            break
        count += 1
    return count


def check(path):
    grid = pixels(path)
    expected = {"black": 2, "navy": 1, "yellow": 4, "green": 1, "red": 1, "grey": 1}
    found = {colour: pieces(grid, colour) for colour in expected}
    for colour, count in expected.items():
        if len(found[colour]) != count:
            return f"{len(found[colour])} {colour} pieces, not {count}"
    frame, axes = sorted(found["black"], key=len, reverse=True)
    fx0, fy0, fx1, fy1 = box(frame)
    ax0, ay0, ax1, ay1 = box(axes)
    if not (fx0 < ax0 and fy0 < ay0 and ax1 < fx1 and ay1 < fy1):
        return "the axes are not inside the frame"
    width, height = max(x for x, _ in grid) + 1, max(y for _, y in grid) + 1
    for white in pieces(grid, "white"):
        if touches(white, grid, "outside") or any(
                x in (0, width - 1) or y in (0, height - 1) for x, y in white):
            return "the frame is open: white touches the outside"
    # Each edge as thick as the others, measured across its middle.
    mx, my = (fx0 + fx1) // 2, (fy0 + fy1) // 2
    edges = [
        run(frame, [(x, my) for x in range(fx0, fx1 + 1)]),
        run(frame, [(x, my) for x in range(fx1, fx0 - 1, -1)]),
        run(frame, [(mx, y) for y in range(fy0, fy1 + 1)]),
        run(frame, [(mx, y) for y in range(fy1, fy0 - 1, -1)]),
    ]
    if len(set(edges)) != 1:
        return f"the frame's edges are {edges} pixels thick (left, right, top, bottom)"
    green, red = found["green"][0], found["red"][0]
    if touches(green, grid, "red"):
        return "the two bars touch"
    for bar, name in ((green, "green"), (red, "red")):
        if any(p in frame for x, y in bar for p in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1))):
            return f"the {name} bar touches the frame"
    return None


def main():
    failed = False
    for path in sys.argv[1:]:
        try:
            fault = check(path)
        except ValueError as error:
            fault = str(error)
        if fault:
            print(f"{path}: {fault}", file=sys.stderr)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

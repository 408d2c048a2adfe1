#!/usr/bin/python3
"""Prints the accessibility tree of the running applications, as a screen
reader sees it: one line an object, indented by depth, in the form
    role|name|description
with line feeds inside a name or description written as \\n. With an
application name as argument, only that application is printed.

Uses the AT-SPI bus of the session (Debian: at-spi2-core, python3-pyatspi)."""
import sys

import pyatspi


def escape(text):
    return (text or "").replace("\\", "\\\\").replace("\n", "\\n")


def walk(node, depth, out):
    try:
        out.append("  " * depth + "|".join(
            (node.getRoleName(), escape(node.name), escape(node.description))))
        for index in range(node.childCount):
            child = node.getChildAtIndex(index)
            if child is not None:
                walk(child, depth + 1, out)
    except Exception:  # an object that vanished while being read
        pass


def main():
    wanted = sys.argv[1] if len(sys.argv) > 1 else None
    lines = []
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or (wanted and app.name != wanted):
            continue
        walk(app, 0, lines)
    sys.stdout.write("\n".join(lines) + ("\n" if lines else ""))


if __name__ == "__main__":
    main()

"""The layering of the product folders, read from CONTRIBUTING.md's table.

Every `#include "..."` of a product folder must name a header as
`folder/Name.h` of its own folder or of a folder its row allows (a relative
include, looked up beside the including file first, would pass the build's
own check); each folder's target must link exactly the targets of the
folders its row names. A source file in a folder the table does not list
fails too, so that a new folder starts with its row.

Usage: layering_test.py SOURCE_DIR"""
import os
import re
import sys
import tempfile
import unittest

SOURCE = sys.argv.pop(1) if __name__ == "__main__" else None

# The top folders that hold the program; tests/ and bench/ may use anything.
PRODUCT_ROOTS = ("platform", "tax", "case", "display", "app", "calc", "packaging")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
LINK = re.compile(r"target_link_libraries\(\s*([\w-]+)([^)]*)\)", re.S)


def read_table(source):
    """{folder: (target, [allowed folders])} from CONTRIBUTING.md's table."""
    rows = {}
    with open(os.path.join(source, "CONTRIBUTING.md"), encoding="utf-8") as f:
        text = f.read()
    start = text.index("| folder | target |")
    for line in text[start:].splitlines()[2:]:
        if not line.startswith("|"):
            break
        cells = [c.strip() for c in line.strip("|").split("|")]
        folder = cells[0].strip("`")
        target = cells[1].strip("`")
        allowed = re.findall(r"`([^`]+)`", cells[-1])
        rows[folder] = (target, allowed)
    return rows


def product_files(source):
    """(folder, path) of every C++ source and header below the product roots."""
    for root in PRODUCT_ROOTS:
        for folder, _, names in os.walk(os.path.join(source, root)):
            for name in sorted(names):
                if name.endswith((".cpp", ".h")):
                    yield os.path.relpath(folder, source), os.path.join(folder, name)


def include_faults(source, rows):
    """One line for each include the table does not allow."""
    faults = []
    for folder, path in product_files(source):
        where = os.path.relpath(path, source)
        if folder not in rows:
            faults.append(f"{where}: folder {folder} has no row in CONTRIBUTING's table")
            continue
        allowed = {folder, *rows[folder][1]}
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for match in INCLUDE.finditer(text):
            kind, name = match.groups()
            line = text.count("\n", 0, match.start()) + 1
            if ".." in name.split("/") or name.startswith("./"):
                faults.append(f"{where}:{line}: relative include {name}")
            elif kind == '"':
                included = os.path.dirname(name)
                if not included:
                    faults.append(f"{where}:{line}: relative include {name} (no folder)")
                elif included not in allowed:
                    faults.append(f"{where}:{line}: {folder} may not include {name}")
                elif not os.path.isfile(os.path.join(source, name)):
                    faults.append(f"{where}:{line}: {name} is no header of the tree")
    return faults


def cmake_file(source, folder):
    """The CMakeLists.txt that defines the folder's target: its own, or the
    nearest one above it."""
    while folder:
        path = os.path.join(source, folder, "CMakeLists.txt")
        if os.path.isfile(path):
            return path
        folder = os.path.dirname(folder)
    return None


def link_faults(source, rows):
    """One line for each folder whose target's links differ from its row."""
    faults = []
    folder_of = {target: folder for folder, (target, _) in rows.items()}
    for folder, (target, allowed) in rows.items():
        cmake = cmake_file(source, folder)
        if not cmake:
            faults.append(f"{folder}: no CMakeLists.txt")
            continue
        with open(cmake, encoding="utf-8") as f:
            text = f.read()
        linked = set()
        for match in LINK.finditer(text):
            if match.group(1) == target:
                linked |= {folder_of[t] for t in match.group(2).split() if t in folder_of}
        if linked != set(allowed):
            faults.append(f"{folder}: {target} links {sorted(linked)}, its row allows "
                          f"{sorted(allowed)}")
    return faults


class Fixture:
    """A small tree: two folders, `low` and `high`, high may include low."""

    def __init__(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name
        self.write("CONTRIBUTING.md",
                   "| folder | target | what | may include |\n|---|---|---|---|\n"
                   "| `tax` | `low` | below | — |\n"
                   "| `app` | `high` | above | `tax` |\n\n")
        self.write("tax/CMakeLists.txt", "kavrel_add_library(low L.cpp)\n")
        self.write("app/CMakeLists.txt",
                   "kavrel_add_library(high H.cpp)\ntarget_link_libraries(high PUBLIC low)\n")
        self.write("tax/L.h", "#include <cstdint>\n")
        self.write("app/H.h", '#include "tax/L.h"\n')

    def write(self, name, text):
        path = os.path.join(self.root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def faults(self):
        rows = read_table(self.root)
        return include_faults(self.root, rows) + link_faults(self.root, rows)


class CheckerTest(unittest.TestCase):
    """The checker itself, on a fixture: clean, then each kind of fault."""

    def test_faults_of_each_kind(self):
        cases = [
            ("nothing wrong", None, None, []),
            ("relative include", "tax/L.cpp", '#include "../app/H.h"\n',
             ["tax/L.cpp:1: relative include ../app/H.h"]),
            ("include beside the file", "app/H.cpp", '#include "H.h"\n',
             ["app/H.cpp:1: relative include H.h (no folder)"]),
            ("upward include", "tax/L.cpp", '#include "app/H.h"\n',
             ["tax/L.cpp:1: tax may not include app/H.h"]),
            ("folder without a row", "app/new/N.cpp", "\n",
             ["app/new/N.cpp: folder app/new has no row in CONTRIBUTING's table"]),
            ("link beyond the row", "tax/CMakeLists.txt",
             "kavrel_add_library(low L.cpp)\ntarget_link_libraries(low PUBLIC high)\n",
             ["tax: low links ['app'], its row allows []"]),
            ("link missing", "app/CMakeLists.txt", "kavrel_add_library(high H.cpp)\n",
             ["app: high links [], its row allows ['tax']"]),
        ]
        for name, path, text, expected in cases:
            with self.subTest(name):
                fixture = Fixture()
                self.addCleanup(fixture.dir.cleanup)
                if path:
                    fixture.write(path, text)
                self.assertEqual(fixture.faults(), expected)


class TreeTest(unittest.TestCase):
    """This tree."""

    def test_includes_follow_the_table(self):
        self.assertEqual(include_faults(SOURCE, read_table(SOURCE)), [])

    def test_links_follow_the_table(self):
        self.assertEqual(link_faults(SOURCE, read_table(SOURCE)), [])


if __name__ == "__main__":
    unittest.main()

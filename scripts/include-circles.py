#!/usr/bin/python3
"""Include circles among the units of a source folder.

A unit is a header and its source file of the same name (Menus.h with
Menus.cpp). A unit uses another when its header or source includes the
other's header by a quoted name. Prints each circle found, as the units
around it, and exits 1 when there is one.

Usage: include-circles.py FOLDER
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def uses(folder):
    files = [p for p in folder.rglob("*") if p.suffix in (".h", ".cpp")]
    units = {p.stem for p in files if p.suffix == ".h"}
    graph = {unit: set() for unit in units}
    for path in files:
        if path.stem not in graph:
            continue
        for name in INCLUDE.findall(path.read_text(encoding="utf-8")):
            other = pathlib.PurePath(name).stem
            if other in units and other != path.stem:
                graph[path.stem].add(other)
    return graph


def circles(graph):
    """Each strongly connected set of more than one unit (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(unit):
        index[unit] = low[unit] = len(index)
        stack.append(unit)
        on_stack.add(unit)
        for other in sorted(graph[unit]):
            if other not in index:
                visit(other)
                low[unit] = min(low[unit], low[other])
            elif other in on_stack:
                low[unit] = min(low[unit], index[other])
        if low[unit] == index[unit]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == unit:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    for unit in sorted(graph):
        if unit not in index:
            visit(unit)
    return found


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.setrecursionlimit(10000)
    found = circles(uses(pathlib.Path(sys.argv[1])))
    for group in found:
        print("include circle: " + " <-> ".join(group))
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Fails when a unit of util/, engine/ or game/ includes, directly or through
other units, a unit that includes it back.

A unit is a header and its source file (engine/ui_lua.h and engine/ui_lua.cpp);
an edge goes from a unit to every unit whose header one of its two files
includes. Every strongly connected group of more than one unit is a circle.
Usage: include_circles.py <source root>
"""
import os
import re
import sys

FOLDERS = ("util", "engine", "game")
INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')


def unit_edges(root):
    edges = {}
    for folder in FOLDERS:
        for name in sorted(os.listdir(os.path.join(root, folder))):
            if not name.endswith((".h", ".cpp")):
                continue
            unit = folder + "/" + name.rsplit(".", 1)[0]
            targets = edges.setdefault(unit, set())
            with open(os.path.join(root, folder, name), encoding="utf-8") as source:
                for line in source:
                    match = INCLUDE.match(line)
                    if match:
                        target = match.group(1).rsplit(".", 1)[0]
                        if target != unit and target.split("/")[0] in FOLDERS:
                            targets.add(target)
    return edges


def circles(edges):
    """Tarjan's strongly connected components, iteratively."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in sorted(edges):
        if start in index:
            continue
        work = [(start, iter(sorted(edges.get(start, ()))))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges.get(child, ())))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == node:
                        break
                if len(group) > 1:
                    found.append(sorted(group))
    return found


def main():
    groups = circles(unit_edges(sys.argv[1]))
    for group in groups:
        print("include circle: " + " <-> ".join(group))
    return 1 if groups else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Fails when a unit of util/, engine/ or game/ includes, directly or through
other units, a unit that includes it back; when a subsystem folder of engine/
(a room: engine/ui/, engine/script/, ...) does the same with another room;
when a lower layer includes a higher one (util <- engine <- game); when a room
of game/ includes a room above it (GAME_ROOMS, lowest first); or when a unit
stands at engine/'s or game/'s top level instead of in a room (game/main
excepted).

A unit is a header and its source file (engine/ui/ui_lua.h and
engine/ui/ui_lua.cpp); an edge goes from a unit to every unit whose header one
of its two files includes. Every strongly connected group of more than one unit
(or room) is a circle.
Usage: include_circles.py <source root>
"""
import os
import re
import sys

FOLDERS = ("util", "engine", "game")
# The rooms of game/, lowest first: each includes only rooms before it.
GAME_ROOMS = ("settings", "app", "records", "round", "screens")
TOP_LEVEL_ALLOWED = {"game/main"}
INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')


def source_files(root):
    """(unit, path) of every header and source file under the three layers."""
    for folder in FOLDERS:
        for directory, subfolders, names in os.walk(os.path.join(root, folder)):
            subfolders.sort()
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(directory, name)
                relative = os.path.relpath(path, root).replace(os.sep, "/")
                yield relative.rsplit(".", 1)[0], path


def unit_edges(root):
    edges = {}
    for unit, path in source_files(root):
        targets = edges.setdefault(unit, set())
        with open(path, encoding="utf-8") as source:
            for line in source:
                match = INCLUDE.match(line)
                if match:
                    target = match.group(1).rsplit(".", 1)[0]
                    if target != unit and target.split("/")[0] in FOLDERS:
                        targets.add(target)
    return edges


def room(unit):
    """engine/ui for engine/ui/ui_lua, game/round for game/round/round; the
    layer for a unit of util/ or at a layer's top level."""
    parts = unit.split("/")
    return "/".join(parts[:2]) if parts[0] in ("engine", "game") and len(parts) > 2 else parts[0]


def room_edges(edges):
    rooms = {}
    for unit, targets in edges.items():
        layer = unit.split("/")[0]
        if layer not in ("engine", "game"):
            continue
        out = rooms.setdefault(room(unit), set())
        for target in targets:
            if target.split("/")[0] == layer and room(target) != room(unit):
                out.add(room(target))
    return rooms


def game_room_breaches(edges):
    """A room of game/ including a room listed after it in GAME_ROOMS."""
    rank = {"game/" + name: order for order, name in enumerate(GAME_ROOMS)}
    for unit, targets in sorted(edges.items()):
        if room(unit) not in rank:
            continue
        for target in sorted(targets):
            if room(target) in rank and rank[room(target)] > rank[room(unit)]:
                yield unit, target


def layer_breaches(edges):
    order = {folder: rank for rank, folder in enumerate(FOLDERS)}
    for unit, targets in sorted(edges.items()):
        for target in sorted(targets):
            if order[target.split("/")[0]] > order[unit.split("/")[0]]:
                yield unit, target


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
    edges = unit_edges(sys.argv[1])
    failed = False
    for group in circles(edges):
        print("include circle: " + " <-> ".join(group))
        failed = True
    for group in circles(room_edges(edges)):
        print("room circle: " + " <-> ".join(group))
        failed = True
    for unit, target in layer_breaches(edges):
        print("layer breach: " + unit + " includes " + target)
        failed = True
    for unit, target in game_room_breaches(edges):
        print("room breach: " + unit + " includes the higher room of " + target)
        failed = True
    for unit in sorted(edges):
        if unit in TOP_LEVEL_ALLOWED:
            continue
        if unit.split("/")[0] in ("engine", "game") and unit.count("/") == 1:
            print("unit outside a room: " + unit)
            failed = True
        if room(unit).startswith("game/") and room(unit)[5:] not in GAME_ROOMS:
            print("room not in the order of game/'s rooms: " + room(unit))
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

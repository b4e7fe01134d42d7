#!/usr/bin/env python3
"""Fails when the code's dependencies stop pointing one way.

Two rules, read from the tree as it is (no build needed):
  * no include runs up the layer order
        engine < framework < {songs, services} < gameplay < screens < app
    (tools/, content/, tests/, bench/ and fuzz/ sit on top with app/ and may
    include anything);
  * no library links one of a higher layer, and the project's libraries, as
    their CMake files link them, form no cycle.

Prints every offence with its file and exits 1 if there is any.
"""
import os
import re
import sys

LAYERS = {"engine": 0, "framework": 1, "songs": 2, "services": 2, "gameplay": 3, "screens": 4, "app": 5}
TOPS = ["engine", "framework", "songs", "services", "gameplay", "screens", "app", "content", "tools"]
SOURCE_SUFFIXES = (".cpp", ".hpp", ".h", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
LIBRARY = re.compile(r"\b(sqg_[A-Za-z0-9_]+)\b")


def source_files(root, top):
    for folder, _, files in os.walk(os.path.join(root, top)):
        for name in files:
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(folder, name)


def upward_includes(root):
    offences = []
    for top, level in LAYERS.items():
        for path in source_files(root, top):
            with open(path, encoding="utf-8", errors="replace") as source:
                text = source.read()
            for included in INCLUDE.findall(text):
                target = included.split("/", 1)[0]
                if LAYERS.get(target, -1) > level:
                    offences.append(f"{os.path.relpath(path, root)}: includes {included} ({target} is above {top})")
    return offences


def strip_comments(cmake_text):
    return re.sub(r"#[^\n]*", "", cmake_text)


def link_graph(root):
    """Library name -> the project libraries it links, from sqg_module DEPS
    and target_link_libraries calls; and library name -> its top folder."""
    graph, home = {}, {}
    for top in TOPS:
        for folder, _, files in os.walk(os.path.join(root, top)):
            if "CMakeLists.txt" not in files:
                continue
            with open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8") as cmake:
                text = strip_comments(cmake.read())
            for call in re.finditer(r"sqg_module\(\s*(\w+)(.*?)\)", text, re.S):
                home[call.group(1)] = top
                deps = call.group(2).split("DEPS", 1)
                graph.setdefault(call.group(1), set()).update(LIBRARY.findall(deps[1]) if len(deps) > 1 else [])
            for call in re.finditer(r"target_link_libraries\(\s*(\w+)(.*?)\)", text, re.S):
                graph.setdefault(call.group(1), set()).update(LIBRARY.findall(call.group(2)))
    graph = {name: {dep for dep in deps if dep in graph and dep != name} for name, deps in graph.items()}
    return graph, home


def upward_links(graph, home):
    offences = []
    for name, deps in sorted(graph.items()):
        level = LAYERS.get(home.get(name), 99)
        for dep in sorted(deps):
            if LAYERS.get(home.get(dep), -1) > level:
                offences.append(f"{name} ({home[name]}) links {dep} ({home[dep]} is above {home[name]})")
    return offences


def cycles(graph):
    """Strongly connected components of more than one library (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for dep in sorted(graph[node]):
            if dep not in index:
                visit(dep)
                low[node] = min(low[node], low[dep])
            elif dep in on_stack:
                low[node] = min(low[node], index[dep])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    sys.setrecursionlimit(10000)
    for node in sorted(graph):
        if node not in index:
            visit(node)
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    offences = upward_includes(root)
    graph, home = link_graph(root)
    offences += upward_links(graph, home)
    offences += [f"link cycle: {' -> '.join(component)}" for component in cycles(graph)]
    for offence in offences:
        print(offence)
    if offences:
        print(f"check-layers: {len(offences)} offence(s)", file=sys.stderr)
        return 1
    print("check-layers: dependencies point one way")
    return 0


if __name__ == "__main__":
    sys.exit(main())

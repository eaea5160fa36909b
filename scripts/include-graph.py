#!/usr/bin/env python3
"""Checks the tree's include graph: every include names its folder (the core's from core/, the
rest from the top of the tree), folders include only the layers below them, no folder cycle,
the core's top folder holds no sources, and nothing outside the core includes a header the
core keeps private. With --dot it prints the folder graph for Graphviz instead."""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORE = os.path.join(ROOT, "core")
# What each folder above the core may include besides itself and the core's public headers: a
# folder, or a folder inside one.
OUTSIDE = {
    "pdf": set(),
    "app": {"pdf"},
    "tools": {"pdf"},
    "bench": {"app", "tests/support"},
    "tests": {"app", "pdf", "tools"},
}
# Made by the build from resources/Unit1.ui, in the build's own folder.
GENERATED = {"ui_Unit1.h"}

# Each layer and the layers it may include; the leaves include nothing else of the core.
LEAVES = {"simd": set(), "text": set(), "platform": set(), "nonogram": set()}
BELOW = {
    "bands": {"simd"},
    "picture": {"bands", "simd", "text", "platform"},
    "codecs": {"picture", "bands", "simd", "text", "platform"},
    "puzzle": {"codecs", "picture", "bands", "simd", "text", "platform", "nonogram"},
    "formats": {"puzzle", "codecs", "picture", "bands", "simd", "text", "platform", "nonogram"},
    "repair": {"nonogram", "platform"},
}
ALLOWED = {**LEAVES, **BELOW}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def sources(top):
    for folder, _, files in os.walk(top):
        for name in files:
            if name.endswith((".h", ".cpp")):
                yield os.path.join(folder, name)


def public_headers():
    """The headers in the core target's public file set, as core/CMakeLists.txt lists them."""
    text = open(os.path.join(CORE, "CMakeLists.txt"), encoding="utf-8").read()
    block = re.search(r"PUBLIC\s+FILE_SET\s+HEADERS\s+BASE_DIRS\s+\S+\s+FILES(.*?)(?:\)|PRIVATE\s+FILE_SET)", text, re.S)
    if not block:
        sys.exit("core/CMakeLists.txt has no public FILE_SET HEADERS")
    return {line.strip() for line in block.group(1).splitlines() if line.strip() and not line.strip().startswith("#")}


def main():
    problems = []
    edges = {}
    for path in sources(CORE):
        relative = os.path.relpath(path, CORE)
        if os.sep not in relative:
            problems.append(f"core/{relative}: the core's top folder holds only folders")
            continue
        layer = relative.split(os.sep)[0]
        if layer not in ALLOWED:
            problems.append(f"core/{relative}: {layer}/ is not a known layer")
            continue
        for name in INCLUDE.findall(open(path, encoding="utf-8").read()):
            if "/" not in name:
                problems.append(f"core/{relative}: #include \"{name}\" does not name its folder")
                continue
            target = name.split("/")[0]
            if not os.path.exists(os.path.join(CORE, name)):
                if target in OUTSIDE:
                    problems.append(f"core/{relative}: the core may not include {name}")
                continue
            if target != layer:
                edges.setdefault(layer, set()).add(target)
                if target not in ALLOWED[layer]:
                    problems.append(f"core/{relative}: {layer}/ may not include {name}")
    public = public_headers()
    for header in public:
        if not os.path.exists(os.path.join(CORE, header)):
            problems.append(f"core/CMakeLists.txt: public header {header} does not exist")
    for top, above in OUTSIDE.items():
        for path in sources(os.path.join(ROOT, top)):
            where = os.path.relpath(path, ROOT)
            for name in INCLUDE.findall(open(path, encoding="utf-8").read()):
                if name in GENERATED:
                    continue
                if "/" not in name:
                    problems.append(f"{where}: #include \"{name}\" does not name its folder")
                elif os.path.exists(os.path.join(CORE, name)):
                    if name not in public:
                        problems.append(f"{where}: includes {name}, which the core keeps private")
                elif not os.path.exists(os.path.join(ROOT, name)):
                    problems.append(f"{where}: includes {name}, which is neither in core/ nor in the tree")
                else:
                    target = name.split("/")[0]
                    if target != top:
                        edges.setdefault(top, set()).add(target)
                        if not any(name.startswith(allowed + "/") for allowed in above):
                            problems.append(f"{where}: {top}/ may not include {name}")
    # A cycle between folders would show as a folder reaching itself.
    for start in edges:
        seen, stack = set(), list(edges[start])
        while stack:
            folder = stack.pop()
            if folder == start:
                where = f"core/{start}" if start in ALLOWED else start
                problems.append(f"{where}/: its includes run in a cycle back to it")
                break
            if folder not in seen:
                seen.add(folder)
                stack.extend(edges.get(folder, ()))
    if "--dot" in sys.argv:
        print("digraph talvek {")
        for layer in sorted(edges):
            for target in sorted(edges[layer]):
                print(f'  "{layer}" -> "{target}";')
        print("}")
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

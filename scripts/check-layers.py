#!/usr/bin/env python3
"""Checks that the includes of src/ run one way, down the layers.

Reads the libraries (their folders, sources and direct dependencies) from the map the build
writes (layer-map.txt in the build folder) and checks:
  1. every library depends only on libraries of its own layer or below, and no dependency
     leads back to where it started;
  2. every file of a library includes only headers of that library or of a library it
     depends on (directly or through others), so no include reaches up or sideways;
  3. the layers below the widgets include no Qt header, and only platform/sqlcipher includes
     SQLCipher's C API.
Prints each violation and exits 1 when there is one; prints a summary otherwise.

Usage: check-layers.py BUILD_FOLDER SOURCE_FOLDER
"""
import os
import re
import sys

# The layers, bottom to top. Libraries of one layer may use each other (a window opens
# another); a library missing here is still checked by its includes and dependencies.
LAYERS = [
    ["velmora_platform_posix", "velmora_platform_sqlcipher"],
    ["velmora_support"],
    ["velmora_platform_qt", "velmora_platform_mail", "velmora_platform_uno"],
    ["velmora_data"],
    ["velmora_exchange", "velmora_exchange_reader"],
    ["velmora_widgets"],
    ["velmora_editing", "velmora_history", "velmora_import", "velmora_export",
     "velmora_server_commands", "velmora_exchange_mail"],
    ["velmora_app_server", "velmora_app_client"],
]
RANK = {name: rank for rank, names in enumerate(LAYERS) for name in names}
# Below the Qt platform layer and in the data layers: standard library and POSIX only.
NO_QT = {"velmora_platform_posix", "velmora_platform_sqlcipher", "velmora_support",
         "velmora_data", "velmora_exchange", "velmora_exchange_reader"}
SQLCIPHER_API = re.compile(r"^(sqlite3|sqlcipher)[/.]")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def read_map(path):
    libraries = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            name, folder, sources, links = line.rstrip("\n").split("\t")
            libraries[name] = {
                "folder": os.path.realpath(folder),
                "sources": [os.path.realpath(os.path.join(folder, s))
                            for s in sources.split(";") if s],
                "links": [l for l in links.split(";") if l],
            }
    return libraries


def closure(libraries, name):
    seen, todo = set(), [name]
    while todo:
        current = todo.pop()
        for dep in libraries.get(current, {}).get("links", []):
            if dep in libraries and dep not in seen:
                seen.add(dep)
                todo.append(dep)
    return seen


def owners_of(libraries, path):
    """The libraries a file belongs to: the ones compiling it or its .cpp, else every library
    of its folder (a header without a source of its own). A file whose source this build does
    not compile (the windows in a build without the GUI) belongs to none: it is not checked,
    and including it counts as reaching no library of this build."""
    stem, _ = os.path.splitext(path)
    folder = os.path.dirname(path)
    exact = [n for n, l in libraries.items()
             if any(os.path.splitext(s)[0] == stem for s in l["sources"])]
    if exact:
        return exact
    if path.endswith(".cpp") or os.path.isfile(stem + ".cpp"):
        return []
    return [n for n, l in libraries.items() if l["folder"] == folder]


def main():
    build, source = sys.argv[1], os.path.realpath(sys.argv[2])
    src = os.path.join(source, "src")
    libraries = read_map(os.path.join(build, "layer-map.txt"))
    problems = []

    # 1. Dependencies go down, and never in a circle.
    for name, library in sorted(libraries.items()):
        if name in closure(libraries, name):
            problems.append(f"{name} depends on itself through its dependencies")
        for dep in library["links"]:
            if dep in RANK and name in RANK and RANK[dep] > RANK[name]:
                problems.append(f"{name} (layer {RANK[name]}) depends on {dep} "
                                f"(layer {RANK[dep]}) above it")

    # 2. and 3. Every file's includes.
    files = 0
    for root, _, names in os.walk(src):
        for file_name in sorted(names):
            if not file_name.endswith((".cpp", ".h")):
                continue
            path = os.path.realpath(os.path.join(root, file_name))
            owners = owners_of(libraries, path)
            if not owners:
                continue
            files += 1
            reachable = set(owners)
            for owner in owners:
                reachable |= closure(libraries, owner)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            shown = os.path.relpath(path, source)
            for kind, target in INCLUDE.findall(text):
                if kind == "<":
                    if target.startswith("Q") and set(owners) <= NO_QT:
                        problems.append(f"{shown}: <{target}> in a layer without Qt")
                    if SQLCIPHER_API.match(target) and \
                            "velmora_platform_sqlcipher" not in owners:
                        problems.append(f"{shown}: <{target}> outside platform/sqlcipher")
                    continue
                candidates = [os.path.join(os.path.dirname(path), target),
                              os.path.join(src, target)]
                header = next((os.path.realpath(c) for c in candidates if os.path.isfile(c)),
                              None)
                if header is None:
                    continue  # generated (ui_*.h, UNO headers) or outside src/
                header_owners = owners_of(libraries, header)
                if header_owners and not set(header_owners) & reachable:
                    problems.append(f"{shown} ({', '.join(sorted(owners))}) includes "
                                    f"{os.path.relpath(header, source)} of "
                                    f"{', '.join(sorted(header_owners))}, which it does "
                                    f"not depend on")

    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} layer violations")
        return 1
    print(f"layers: {len(libraries)} libraries, {files} files, every include runs downwards")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Checks that the includes of src/ run one way, down the layers.

Reads the libraries (their folders, sources and direct dependencies) from the map the build
writes (layer-map.txt in the build folder) and checks:
  1. every library depends only on libraries of its own layer or below, and no dependency
     leads back to where it started;
  2. every file of a library includes only headers of that library or of a library it
     depends on (directly or through others), so no include reaches up or sideways;
  3. the layers below the widgets include no Qt header, and only platform/sqlcipher includes
     SQLCipher's C API;
  4. the folders of src/ are those of the layer list in README.md, and no file includes a
     header of a folder drawn above its own there, so that the folders' include graph runs
     one way and the README's list is its picture.
Prints each violation and exits 1 when there is one; prints a summary otherwise.

Usage: check-layers.py BUILD_FOLDER SOURCE_FOLDER
"""
import os
import re
import sys

# The layers, bottom to top. Libraries of one layer may use each other (a window opens
# another); a library missing here is still checked by its includes and dependencies.
LAYERS = [
    ["velmora_posix"],
    ["velmora_support"],
    ["velmora_platform_sqlcipher", "velmora_platform_qt", "velmora_platform_mail",
     "velmora_platform_uno"],
    ["velmora_data"],
    ["velmora_overview"],
    ["velmora_widgets"],
    ["velmora_exchange", "velmora_exchange_reader", "velmora_exchange_mail"],
    ["velmora_editing", "velmora_history", "velmora_overview_window", "velmora_import",
     "velmora_export", "velmora_server_commands"],
    ["velmora_app_server", "velmora_app_client"],
]
RANK = {name: rank for rank, names in enumerate(LAYERS) for name in names}
# Below the Qt platform layer and in the data layers: standard library and POSIX only.
NO_QT = {"velmora_posix", "velmora_platform_sqlcipher", "velmora_support",
         "velmora_data", "velmora_overview", "velmora_exchange",
         "velmora_exchange_reader"}
# The README's layer list: a table after this line, one row per folder, | `src/FOLDER/` | ... |
LAYER_LIST = "The layers, bottom to top"
LAYER_ROW = re.compile(r"^\s*\|\s*`src/([^`]+)/`\s*\|")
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


def read_folders(source):
    """The folders of the README's layer list, bottom to top, as paths below src/."""
    with open(os.path.join(source, "README.md"), encoding="utf-8") as f:
        text = f.read()
    start = text.find(LAYER_LIST)
    if start < 0:
        return []
    folders, in_table = [], False
    for line in text[start:].splitlines()[1:]:
        is_row = line.strip().startswith("|")
        if in_table and not is_row:
            break
        in_table = in_table or is_row
        row = LAYER_ROW.match(line)
        if row:
            folders.append(row.group(1))
    return folders


def split_folders(folders):
    """The top folders of src/ whose subfolders the layer list does not draw one after another
    (a top folder in two places would make the top folders' include graph run back up)."""
    tops = [f.split("/")[0] for f in folders]
    return sorted({t for i, t in enumerate(tops) if t in tops[:i] and tops[i - 1] != t})


def folder_of(folders, src, path):
    """The deepest folder of the layer list that holds `path`, or None."""
    relative = os.path.relpath(path, src)
    held = [f for f in folders if relative.startswith(f + os.sep)]
    return max(held, key=len) if held else None


def resolve(path, src, target, search_folders):
    """The header a quoted include names: beside the file, below src/, or in the folder of a
    library the file's library depends on (the folders the build adds to the include path).
    None for a generated header or one outside src/."""
    candidates = [os.path.join(os.path.dirname(path), target), os.path.join(src, target)]
    candidates += [os.path.join(f, target) for f in sorted(search_folders)]
    return next((os.path.realpath(c) for c in candidates if os.path.isfile(c)), None)


def folder_problems(folders, folder_rank, src, source, path, folder, text, search_folders):
    """The includes of one file that reach a folder drawn above the file's own."""
    if folder is None:
        return []
    problems = []
    for kind, target in INCLUDE.findall(text):
        if kind == "<":
            continue
        header = resolve(path, src, target, search_folders)
        header_folder = header and folder_of(folders, src, header)
        if header_folder and folder_rank[header_folder] > folder_rank[folder]:
            problems.append(f"{os.path.relpath(path, source)} (src/{folder}) includes "
                            f"{os.path.relpath(header, source)} of src/{header_folder}, "
                            f"which the layer list of README.md draws above it")
    return problems


def main():
    build, source = sys.argv[1], os.path.realpath(sys.argv[2])
    src = os.path.join(source, "src")
    libraries = read_map(os.path.join(build, "layer-map.txt"))
    folders = read_folders(source)
    folder_rank = {folder: rank for rank, folder in enumerate(folders)}
    problems = []
    if not folders:
        problems.append("README.md has no layer list of the folders of src/")
    for top in split_folders(folders):
        problems.append(f"the layer list of README.md draws the folders of src/{top} apart")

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
            shown = os.path.relpath(path, source)
            folder = folder_of(folders, src, path)
            if folders and folder is None:
                problems.append(f"{shown}: its folder is not in the layer list of README.md")
            with open(path, encoding="utf-8") as f:
                text = f.read()
            owners = owners_of(libraries, path)
            reachable = set(owners)
            for owner in owners:
                reachable |= closure(libraries, owner)
            problems += folder_problems(folders, folder_rank, src, source, path, folder, text,
                                        [libraries[l]["folder"] for l in reachable])
            if not owners:
                continue
            files += 1
            for kind, target in INCLUDE.findall(text):
                if kind == "<":
                    if target.startswith("Q") and set(owners) <= NO_QT:
                        problems.append(f"{shown}: <{target}> in a layer without Qt")
                    if SQLCIPHER_API.match(target) and \
                            "velmora_platform_sqlcipher" not in owners:
                        problems.append(f"{shown}: <{target}> outside platform/sqlcipher")
                    continue
                header = resolve(path, src, target,
                                 [libraries[l]["folder"] for l in reachable])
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
    print(f"layers: {len(libraries)} libraries in {len(folders)} folders, {files} files, "
          f"every include runs downwards")
    return 0


if __name__ == "__main__":
    sys.exit(main())

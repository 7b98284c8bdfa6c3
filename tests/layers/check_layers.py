#!/usr/bin/env python3
"""Checks that the library graph of the source tree is layered.

Every folder belongs to a layer (the longest matching prefix in LAYERS decides). A library may
link, and a source file may include, only what lies in its own layer or below; the libraries
of one layer must not link each other in a cycle. A folder that holds sources but no layer is
an error too, so that a new folder is placed on purpose. The system's own code never includes
the platform's control interface (platform/include/platform/), which only the platform, tools
and tests use. A source file of a library that includes a header of another library must link
that library, directly or through the libraries it links, as its CMakeLists declares.

Usage: check_layers.py SOURCE_ROOT. Prints every offending edge and exits 1, or exits 0.
"""

import os
import re
import sys

# Bottom to top. A folder "…/dialogs" not named here lies in the dialogs layer.
LAYERS = [
    ("text helpers", ["text"]),
    ("platform", ["platform"]),
    ("dialog framework", ["app/framework"]),
    ("record helpers", ["records"]),
    ("quote database", ["quotes/database"]),
    ("engines", ["quotes/acquisition", "card", "pages", "depot", "print", "analysis", "demo"]),
    ("process state", ["app/state"]),
    ("dialogs", []),
    ("shell and programs", ["app", "installer"]),
    ("tools", ["tools"]),
    ("tests, benchmarks and fuzzing harnesses", ["tests", "bench", "fuzz"]),
]
DIALOGS_LAYER = [name for name, _ in LAYERS].index("dialogs")
SOURCE_SUFFIXES = (".h", ".cpp")
SKIPPED = {".git", "build", "build-debug", "build-fuzz", "docs"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
TARGET = re.compile(r'\b(add_library|add_executable|kq_add_test|kq_add_bench|kq_add_screenshots)\s*\(\s*(?:NAME\s+)?([\w:.-]+)')
LINK = re.compile(r'\btarget_link_libraries\s*\(\s*([\w:.-]+)([^)]*)\)', re.DOTALL)
LIBRARY = re.compile(r'\badd_library\s*\(\s*([\w:.-]+)([^)]*)\)', re.DOTALL)
LIBS_ARG = re.compile(r'\bLIBS\b([^)]*)\)', re.DOTALL)


def layer_of(folder):
    """The layer index of a folder relative to the root, or None."""
    best, best_len = None, -1
    for index, (_, prefixes) in enumerate(LAYERS):
        for prefix in prefixes:
            if (folder == prefix or folder.startswith(prefix + "/")) and len(prefix) > best_len:
                best, best_len = index, len(prefix)
    parts = folder.split("/")
    if "dialogs" in parts and not parts[0] in ("tests", "bench", "tools"):
        dialog_prefix = "/".join(parts[: parts.index("dialogs") + 1])
        if len(dialog_prefix) > best_len:
            best = DIALOGS_LAYER
    return best


def source_files(root):
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED and not d.startswith("."))
        for name in sorted(files):
            yield os.path.relpath(os.path.join(folder, name), root)


def resolve_include(root, including, included, by_basename):
    """The file an include names, relative to the root, or None when it is not ours."""
    candidates = [included, os.path.join(os.path.dirname(including), included),
                  os.path.join("platform/include", included), os.path.join("platform", included)]
    for candidate in candidates:
        candidate = os.path.normpath(candidate)
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    # Reached through an include folder that a CMakeLists adds: found by its own name.
    matches = by_basename.get(os.path.basename(included), [])
    matches = [m for m in matches if m.endswith("/" + included) or m == included]
    return matches[0] if len(matches) == 1 else None


def layer_name(index):
    return LAYERS[index][0]


def check_includes(included_by, errors):
    for path, targets in included_by:
        folder = os.path.dirname(path)
        own = layer_of(folder)
        if own is None:
            errors.append(f"{path}: folder {folder} has no layer")
            continue
        for target in targets:
            other = layer_of(os.path.dirname(target))
            if other is not None and other > own:
                errors.append(f"{path} ({layer_name(own)}) includes {target} ({layer_name(other)})")


def cmake_files(root, files):
    """Yields the folder and the text without comments of every CMakeLists.txt."""
    for path in files:
        if os.path.basename(path) == "CMakeLists.txt":
            with open(os.path.join(root, path), encoding="utf-8") as cmake:
                yield os.path.dirname(path), re.sub(r"#[^\n]*", "", cmake.read())


def read_targets(root, files):
    """Maps each target name to its folder, and each to the names it links."""
    folders, links = {}, {}
    for folder, text in cmake_files(root, files):
        for match in TARGET.finditer(text):
            name = match.group(2)
            folders[name] = folder
            if match.group(1).startswith("kq_add_"):
                rest = LIBS_ARG.search(text, match.end())
                if rest:
                    links.setdefault(name, set()).update(rest.group(1).split())
        for match in LINK.finditer(text):
            names = [n for n in match.group(2).split() if n not in ("PUBLIC", "PRIVATE", "INTERFACE")]
            links.setdefault(match.group(1), set()).update(names)
    return folders, links


def check_links(folders, links, errors):
    for name, linked in sorted(links.items()):
        if name not in folders:
            continue
        own = layer_of(folders[name])
        if own is None:
            errors.append(f"target {name} in {folders[name]} has no layer")
            continue
        for other_name in sorted(linked):
            if other_name not in folders:
                continue  # Qt, GoogleTest and other system libraries
            other = layer_of(folders[other_name])
            if other is not None and other > own:
                errors.append(f"{name} ({layer_name(own)}) links {other_name} ({layer_name(other)})")


def check_cycles(folders, links, errors):
    graph = {n: {m for m in links.get(n, ()) if m in folders} for n in folders}
    state = {}

    def visit(node, path):
        state[node] = "open"
        for nxt in sorted(graph[node]):
            if state.get(nxt) == "open":
                cycle = path[path.index(nxt):] + [nxt]
                errors.append("link cycle: " + " -> ".join(cycle))
            elif nxt not in state:
                visit(nxt, path + [nxt])
        state[node] = "done"

    for node in sorted(graph):
        if node not in state:
            visit(node, [node])


SYSTEM_EXCLUDED = ("platform", "tools", "tests", "bench", "fuzz")
CONTROL_INTERFACE = "platform/include/platform/"


def is_system_code(path):
    return path.split("/")[0] not in SYSTEM_EXCLUDED


def includes_of(root, files, by_basename):
    """Yields every source file with the files of ours it includes."""
    for path in files:
        if not path.endswith(SOURCE_SUFFIXES):
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            text = source.read()
        targets = [resolve_include(root, path, included, by_basename) for included in INCLUDE.findall(text)]
        yield path, [t for t in targets if t is not None]


def check_control_interface(included_by, errors):
    for path, targets in included_by:
        if not is_system_code(path):
            continue
        for target in targets:
            if target.startswith(CONTROL_INTERFACE):
                errors.append(f"{path} includes {target}, the platform's control interface")


def library_sources(root, files):
    """Maps each library to its folder and to the source files it names, where it names them."""
    libraries = {}
    for folder, text in cmake_files(root, files):
        for match in LIBRARY.finditer(text):
            named = [os.path.normpath(os.path.join(folder, word.replace("${CMAKE_CURRENT_SOURCE_DIR}/", "")))
                     for word in match.group(2).split() if word.endswith(SOURCE_SUFFIXES)]
            libraries[match.group(1)] = (folder, set(named))
    return libraries


def owner_of(path, libraries):
    """The library a file belongs to: the one of the nearest folder with a library, or the one
    that names it where a folder holds several; None when that cannot be told."""
    folder = os.path.dirname(path)
    while True:
        here = [name for name, (lib_folder, _) in libraries.items() if lib_folder == folder]
        if len(here) == 1:
            return here[0]
        if len(here) > 1:
            stem = os.path.splitext(path)[0]
            naming = [name for name in here
                      if any(os.path.splitext(named)[0] == stem for named in libraries[name][1])]
            return naming[0] if len(naming) == 1 else None
        if not folder:
            return None
        folder = os.path.dirname(folder)


def reachable(name, links):
    seen, todo = set(), [name]
    while todo:
        for linked in links.get(todo.pop(), ()):
            if linked not in seen:
                seen.add(linked)
                todo.append(linked)
    return seen


def check_declared_links(included_by, libraries, links, errors):
    for path, targets in included_by:
        if path.split("/")[0] in ("tests", "bench", "fuzz", "tools"):
            continue  # test programs share folders; their links are checked by the linker
        own = owner_of(path, libraries)
        if own is None:
            continue
        linked = reachable(own, links)
        for target in targets:
            other = owner_of(target, libraries)
            if other is not None and other != own and other not in linked:
                errors.append(f"{path} ({own}) includes {target} ({other}) without linking {other}")


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
    files = list(source_files(root))
    by_basename = {}
    for path in files:
        by_basename.setdefault(os.path.basename(path), []).append(path)
    included_by = list(includes_of(root, files, by_basename))
    errors = []
    check_includes(included_by, errors)
    folders, links = read_targets(root, files)
    check_links(folders, links, errors)
    check_cycles(folders, links, errors)
    check_control_interface(included_by, errors)
    check_declared_links(included_by, library_sources(root, files), links, errors)
    for error in errors:
        print(error)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Checks that includes and links run down the stack of libraries, and that the folders show it.

The stack is what the CMake files say: each library's DEPS (dalvo_library) or its
target_link_libraries (add_library). A library may include only headers of itself and of the
libraries it depends on, directly or through others; a header of a library above it, or of one
beside it that it does not depend on, is an error. A library marked HEADLESS in its dalvo_library
call must not depend on Qt, directly or through another library, nor include a Qt header.

A file belongs to the library whose source folder holds it (the folders of dalvo_library's DIRS
and of the dalvo_library_part calls that compile into it, or the folders of an add_library's
sources) unless the library EXCLUDEs it (a program's main); files in other folders (programs'
own, tests, tools) are not checked. Each library compiles folders of its own: a folder list that
leaves the folder of its CMakeLists.txt ("../"), a folder compiled by two libraries (split between
them by EXCLUDE lists) and a source compiled into two libraries are errors too.

Prints the stack it found, bottom up, one line per library with its folders; then every offence,
and exits with 1 when there is one.

Usage: check_layers.py [source root]
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
SKIP_FOLDERS = {"build", ".git", "tests", "bench"}
QT_PREFIX = "Qt6::"


def cmake_calls(text, command):
    """The argument lists of every call of command in a CMake text, comments removed."""
    text = re.sub(r"#[^\n]*", "", text)
    calls = []
    for match in re.finditer(r"\b" + command + r"\s*\(", text):
        depth, start = 1, match.end()
        position = start
        while position < len(text) and depth:
            if text[position] == "(":
                depth += 1
            elif text[position] == ")":
                depth -= 1
            position += 1
        calls.append(text[start : position - 1].split())
    return calls


def split_keywords(arguments, keywords):
    """dalvo_library's arguments as {keyword: values}; '' holds the leading ones."""
    parts = {"": []}
    current = ""
    for argument in arguments:
        if argument in keywords:
            current = argument
            parts.setdefault(current, [])
        else:
            parts[current].append(argument)
    return parts


def folder_of(cmake_folder, path):
    """A folder list entry as a normalised absolute folder."""
    return os.path.normpath(os.path.join(cmake_folder, path))


def leaves_folder(path):
    """True when a folder or source path of a CMakeLists.txt climbs out of its folder."""
    return os.path.isabs(path) or ".." in os.path.normpath(path).split(os.sep)


def read_libraries(root):
    """{name: {"folders", "deps", "headless", "exclude", "sources", "outside"}} from every CMakeLists.txt.

    "sources" are the explicit sources of an add_library (None for a dalvo_library, which compiles
    every .cpp of its folders); "outside" lists the folder entries that leave their CMakeLists.txt's
    folder, as "<CMakeLists.txt>: <entry>".
    """
    libraries = {}
    library_parts = []  # (library, folders, outside) of dalvo_library_part, compiled into the library
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(s for s in subfolders if s not in SKIP_FOLDERS and not s.startswith("build"))
        if "CMakeLists.txt" not in files:
            continue
        cmake_file = os.path.relpath(os.path.join(folder, "CMakeLists.txt"), root)
        with open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8") as handle:
            text = handle.read()
        for arguments in cmake_calls(text, "dalvo_library"):
            parts = split_keywords(arguments, {"DIRS", "DEPS", "HEADLESS", "EXCLUDE"})
            name = parts[""][0]
            dirs = parts.get("DIRS") or ["."]
            libraries[name] = {
                "folders": {folder_of(folder, d) for d in dirs},
                "deps": parts.get("DEPS", []),
                "headless": "HEADLESS" in parts,
                "exclude": set(parts.get("EXCLUDE", [])),
                "sources": None,
                "outside": [f"{cmake_file}: {d}" for d in dirs if leaves_folder(d)],
            }
        for arguments in cmake_calls(text, "dalvo_library_part"):
            parts = split_keywords(arguments, {"DIRS"})
            dirs = parts.get("DIRS") or ["."]
            folders = {folder_of(folder, d) for d in dirs}
            outside = [f"{cmake_file}: {d}" for d in dirs if leaves_folder(d)]
            library_parts.append((parts[""][0], folders, outside))
        for arguments in cmake_calls(text, "add_library"):
            name, rest = arguments[0], arguments[1:]
            # Targets named by a variable are made by CMake functions (the resource tables), not
            # libraries of ours.
            if "SHARED" in rest or "INTERFACE" in rest or "IMPORTED" in rest or "${" in name:
                continue
            sources = [a for a in rest if a.endswith((".cpp", ".c"))]
            libraries[name] = {
                "folders": {os.path.dirname(folder_of(folder, s)) for s in sources},
                "deps": [],
                "headless": False,
                "exclude": set(),
                "sources": {folder_of(folder, s) for s in sources},
                "outside": [f"{cmake_file}: {s}" for s in sources if leaves_folder(s)],
            }
        for arguments in cmake_calls(text, "target_link_libraries"):
            name = arguments[0]
            if name in libraries and not libraries[name]["deps"]:
                libraries[name]["deps"] = [a for a in arguments[1:] if a not in ("PUBLIC", "PRIVATE", "INTERFACE")]
    for name, folders, outside in library_parts:
        if name in libraries:
            libraries[name]["folders"] |= folders
            libraries[name]["outside"] += outside
    return libraries


def compiled_sources(library):
    """The sources a library compiles: its explicit ones, or every .cpp and .c of its folders but
    the EXCLUDE files."""
    if library["sources"] is not None:
        return set(library["sources"])
    sources = set()
    for folder in library["folders"]:
        if not os.path.isdir(folder):
            continue
        for file_name in os.listdir(folder):
            if file_name.endswith((".cpp", ".c")) and file_name not in library["exclude"]:
                sources.add(os.path.join(folder, file_name))
    return sources


def stack_levels(libraries):
    """{name: level}: 0 for a library that depends on none of ours, else one above its highest."""
    levels = {}

    def level(name, visiting):
        if name in levels:
            return levels[name]
        if name in visiting:  # a cycle: reported by the includes it lets through, not here
            return 0
        visiting.add(name)
        deps = [d for d in libraries[name]["deps"] if d in libraries]
        levels[name] = 1 + max((level(d, visiting) for d in deps), default=-1)
        visiting.discard(name)
        return levels[name]

    for name in libraries:
        level(name, set())
    return levels


def closure(libraries, name, seen=None):
    """name and every library it depends on, directly or not (outside targets included)."""
    seen = set() if seen is None else seen
    if name in seen:
        return seen
    seen.add(name)
    for dep in libraries.get(name, {}).get("deps", []):
        closure(libraries, dep, seen)
    return seen


def folder_offences(libraries, root):
    """Folder lists that leave their folder, folders of two libraries, sources of two libraries."""
    offences = []
    for name, library in sorted(libraries.items()):
        for entry in library["outside"]:
            offences.append(f"{entry}: {name} compiles a folder outside its own")
    owners = {}
    for name, library in libraries.items():
        if library["sources"] is None:
            for folder in library["folders"]:
                owners.setdefault(folder, set()).add(name)
    for folder, names in sorted(owners.items()):
        if len(names) > 1:
            offences.append(f"{os.path.relpath(folder, root)}: one folder of {len(names)} libraries ({', '.join(sorted(names))})")
    compilers = {}
    for name, library in libraries.items():
        for source in compiled_sources(library):
            compilers.setdefault(source, set()).add(name)
    for source, names in sorted(compilers.items()):
        if len(names) > 1:
            offences.append(f"{os.path.relpath(source, root)}: compiled into {', '.join(sorted(names))}")
    return offences


def include_offences(libraries, root):
    """Includes and links that run up the stack or sideways, and Qt in headless libraries."""
    owner_of_folder = {}
    for name, library in libraries.items():
        for folder in library["folders"]:
            owner_of_folder[folder] = name

    offences = []
    for name, library in sorted(libraries.items()):
        allowed = closure(libraries, name)
        if library["headless"]:
            for qt in sorted(d for d in allowed if d.startswith(QT_PREFIX)):
                offences.append(f"{name}: a headless library, links {qt}")
        for folder in sorted(library["folders"]):
            if not os.path.isdir(folder):
                continue
            for file_name in sorted(os.listdir(folder)):
                if not file_name.endswith((".h", ".cpp", ".c")) or file_name in library["exclude"]:
                    continue
                path = os.path.join(folder, file_name)
                with open(path, encoding="utf-8", errors="replace") as handle:
                    text = handle.read()
                relative = os.path.relpath(path, root)
                for kind, header in INCLUDE.findall(text):
                    if kind == "<":
                        if library["headless"] and re.match(r"Q[A-Za-z]", header):
                            offences.append(f"{relative}: a headless library, includes <{header}>")
                        continue
                    header_folder = os.path.normpath(os.path.join(root, os.path.dirname(header)))
                    owner = owner_of_folder.get(header_folder)
                    if owner is None or owner in allowed:
                        continue
                    where = "above it" if name in closure(libraries, owner) else "beside it, not below"
                    offences.append(f'{relative}: {name} includes "{header}" of {owner}, {where}')
    return offences


def print_stack(libraries, root):
    levels = stack_levels(libraries)
    print("stack, bottom up:")
    for name in sorted(libraries, key=lambda n: (levels[n], n)):
        folders = sorted(os.path.relpath(f, root) for f in libraries[name]["folders"])
        print(f"  {levels[name]:2d} {name}: {' '.join(folders) if folders else '(no sources)'}")


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    libraries = read_libraries(root)
    print_stack(libraries, root)
    offences = folder_offences(libraries, root) + include_offences(libraries, root)
    for offence in offences:
        print(offence)
    if offences:
        print(f"layer check: {len(offences)} offence(s): includes, links or folders off the stack", file=sys.stderr)
        return 1
    print(f"layer check: {len(libraries)} libraries, each compiling folders of its own, every include and link "
          "runs down the stack")
    return 0


if __name__ == "__main__":
    sys.exit(main())

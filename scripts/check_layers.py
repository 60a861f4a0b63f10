#!/usr/bin/env python3
"""Checks that includes and links run down the stack of libraries.

The stack is what the CMake files say: each library's DEPS (dalvo_library) or its
target_link_libraries (add_library). A library may include only headers of itself and of the
libraries it depends on, directly or through others; a header of a library above it, or of one
beside it that it does not depend on, is an error. A library marked HEADLESS in its dalvo_library
call must not depend on Qt, directly or through another library, nor include a Qt header.

A file belongs to the library whose source folder holds it (the folders of dalvo_library's DIRS
and of the dalvo_library_part calls that compile into it,
or the folders of an add_library's sources) unless the library EXCLUDEs it (a program's main);
files in other folders (programs' own, tests, tools) are not checked. Prints every offence and exits with 1 when there is one.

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


def read_libraries(root):
    """{name: {"folders": set, "deps": list, "headless": bool}} from every CMakeLists.txt."""
    libraries = {}
    library_parts = []  # (library, folders) of dalvo_library_part, compiled into the library
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = [s for s in subfolders if s not in SKIP_FOLDERS and not s.startswith("build")]
        if "CMakeLists.txt" not in files:
            continue
        with open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8") as handle:
            text = handle.read()
        for arguments in cmake_calls(text, "dalvo_library"):
            parts = split_keywords(arguments, {"DIRS", "DEPS", "HEADLESS", "EXCLUDE"})
            name = parts[""][0]
            dirs = parts.get("DIRS") or ["."]
            libraries[name] = {
                "folders": {os.path.normpath(os.path.join(folder, d)) for d in dirs},
                "deps": parts.get("DEPS", []),
                "headless": "HEADLESS" in parts,
                "exclude": set(parts.get("EXCLUDE", [])),
            }
        for arguments in cmake_calls(text, "dalvo_library_part"):
            parts = split_keywords(arguments, {"DIRS"})
            folders = {os.path.normpath(os.path.join(folder, d)) for d in parts.get("DIRS") or ["."]}
            library_parts.append((parts[""][0], folders))
        for arguments in cmake_calls(text, "add_library"):
            name, rest = arguments[0], arguments[1:]
            if "SHARED" in rest or "INTERFACE" in rest or "IMPORTED" in rest:
                continue
            sources = [a for a in rest if a.endswith((".cpp", ".c"))]
            libraries[name] = {
                "folders": {os.path.normpath(os.path.dirname(os.path.join(folder, s))) for s in sources},
                "deps": [],
                "headless": False,
                "exclude": set(),
            }
        for arguments in cmake_calls(text, "target_link_libraries"):
            name = arguments[0]
            if name in libraries and not libraries[name]["deps"]:
                libraries[name]["deps"] = [a for a in arguments[1:] if a not in ("PUBLIC", "PRIVATE", "INTERFACE")]
    for name, folders in library_parts:
        libraries[name]["folders"] |= folders
    return libraries


def closure(libraries, name, seen=None):
    """name and every library it depends on, directly or not (outside targets included)."""
    seen = set() if seen is None else seen
    if name in seen:
        return seen
    seen.add(name)
    for dep in libraries.get(name, {}).get("deps", []):
        closure(libraries, dep, seen)
    return seen


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    libraries = read_libraries(root)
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
                    if owner is not None and owner not in allowed:
                        offences.append(f'{relative}: {name} includes "{header}" of {owner}, which it does not depend on')

    for offence in offences:
        print(offence)
    if offences:
        print(f"layer check: {len(offences)} include(s) or link(s) run up the stack", file=sys.stderr)
        return 1
    print(f"layer check: {len(libraries)} libraries, every include and link runs down the stack")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Groups the sources of one test executable into unity batches (one translation unit each).

Two sources of one batch clash where both declare the same name at file scope: helpers of the
same name in unnamed namespaces, constants, fixtures, macros, or two support headers that define
a name each their own way. This reads the declarations every source makes at column 0 (the code
is formatted, so file-scope declarations start there), in the source itself and in the
checkout's headers it includes, and puts each source into the first batch where no name it
declares is declared elsewhere; a name that comes from the same header in both is no clash.

A source whose code sits in a namespace named after its file (namespace <file name without
extension>, at column 0, around the code after the includes or inside a namespace the source
shares with its fixture's header) declares its names in that namespace: they meet no other
source's, and its using-directives reach no source after it.

Usage: unity_groups.py <checkout> <batch size> <source>...
Prints one line "<group number> <source>" per source, in the order the executable is to list them.
"""

import os
import re
import sys

# A macro, a type, or a variable, function or alias at file scope; the name is the last group.
DECLARATIONS = [
    re.compile(r"^#\s*define\s+([A-Za-z_]\w*)"),
    re.compile(r"^(?:template\s*<.*>\s*)?(?:struct|class|union|enum\s+class|enum\s+struct|enum)\s+"
               r"(?:\[\[[^\]]*\]\]\s*)?([A-Za-z_]\w*)\b(?!\s*;)"),
    re.compile(r"^(?!return\b|namespace\b|using\s+namespace\b|extern\b|typedef\b|TEST|INSTANTIATE|"
               r"TYPED_TEST|REGISTER_TYPED)[A-Za-z_][\w:<>,*&\s]*?[\s*&]([A-Za-z_]\w*)\s*(?:\(|=|\[|\{|;)"),
    re.compile(r"^typedef\s.*?([A-Za-z_]\w*)\s*;"),
]
# A type or a constant (kName) defined inside a function, whose name must not be that of a
# file-scope name of another source of the batch (it would shadow it).
LOCAL_TYPE = re.compile(r"^\s+(?:(?:struct|class|union|enum\s+class|enum)\s+([A-Za-z_]\w*)\s*(?:\{|:[^:])|"
                        r"(?:static\s+)?(?:constexpr|const)\b[^=;(]*?\b(k[A-Z]\w*)\s*(?:=|\[|\{))")
INCLUDE = re.compile(r'^#\s*include\s+"([^"]+)"')
# A using-directive at file scope (or in a namespace, which the format does not indent) brings a
# whole namespace into scope for every source after it in the batch; a using-declaration
# declares the one name, as the entity it names.
USING = re.compile(r"^using\s+namespace\s+[\w:]+\s*;")
USING_DECLARATION = re.compile(r"^using\s+((?:[\w]*::)+(\w+))\s*;")
KEYWORDS = {"operator", "const", "override", "final", "noexcept", "default", "delete"}

_cache = {}
# The key of a function declared in a source's own namespace, which clashes only with a
# function of its name at file scope.
ADL = "(adl)"


def own_namespace(path):
    """The lines opening and closing the namespace named after the file, which a source wraps its
    code in so that its names meet no other source's."""
    stem = os.path.splitext(os.path.basename(path))[0]
    return (re.compile(r"^namespace\s+%s\s*\{" % re.escape(stem)),
            re.compile(r"^\}\s*//\s*namespace\s+%s\s*$" % re.escape(stem)), stem)


def outside_own_namespace(path, lines):
    """The lines of the file outside the namespace named after it."""
    opening, closing, _ = own_namespace(path)
    inside = False
    for line in lines:
        if not inside and opening.match(line):
            inside = True
        elif inside and closing.match(line):
            inside = False
        elif not inside:
            yield line


def leaks(path):
    """The using-directives by which the source brings names into scope for the sources after
    it (empty when none)."""
    try:
        with open(path, encoding="utf-8", errors="replace") as source:
            return tuple(sorted({re.sub(r"\s+", " ", line.strip())
                                 for line in outside_own_namespace(path, source) if USING.match(line)}))
    except OSError:
        return ()


def local_types(path):
    """The names of the types the source defines inside its functions."""
    try:
        with open(path, encoding="utf-8", errors="replace") as source:
            return {found.group(1) or found.group(2) for found in map(LOCAL_TYPE.match, source) if found}
    except OSError:
        return set()


def declarations(path, root, seen):
    """name -> (file declaring it, whether it names a type), for the file and the headers it
    includes."""
    if path in seen:
        return {}
    seen.add(path)
    if path in _cache:
        own, includes = _cache[path]
    else:
        own, includes = {}, []
        try:
            with open(path, encoding="utf-8", errors="replace") as source:
                lines = source.read().splitlines()
        except OSError:
            lines = []
        opening, closing, stem = own_namespace(path)
        inside = False
        for line in lines:
            if opening.match(line) or (inside and closing.match(line)):
                inside = not inside
                continue
            # A name in the file's own namespace is that namespace's, a macro everyone's.
            prefix = stem + "::" if inside and not line.startswith("#") else ""
            included = INCLUDE.match(line)
            if included:
                # The checkout's headers by their path from its root, or beside the includer.
                for header in (os.path.join(root, included.group(1)),
                               os.path.join(os.path.dirname(path), included.group(1))):
                    if os.path.isfile(header):
                        includes.append(os.path.normpath(header))
                        break
                continue
            if not line or line[0] in " \t}/)" or line.startswith("#include"):
                continue
            used = USING_DECLARATION.match(line)
            if used:
                own.setdefault(prefix + used.group(2), ("using " + used.group(1).lstrip(":"), False))
                continue
            for number, pattern in enumerate(DECLARATIONS):
                found = pattern.match(line)
                if found and found.group(1) not in KEYWORDS:
                    is_type = number in (1, 3) or line.startswith("using ")
                    own.setdefault(prefix + found.group(1), (path, is_type))
                    if prefix and number == 2 and line[found.end() - 1] == "(":
                        # Argument-dependent lookup still finds a function of that name at file
                        # scope (another source's or a test header's) for the program's types.
                        own.setdefault(ADL + found.group(1), (path, False))
                    break
        _cache[path] = (own, includes)
    names = {}
    for header in includes:
        # Of the program's own headers only the types count: a test's helper of the same name
        # as a function of the program is an overload, while a type of the same name makes the
        # program's type ambiguous in the sources after it.
        program = not header.startswith(os.path.join(root, "tests") + os.sep)
        for name, (origin, is_type) in declarations(header, root, seen).items():
            if is_type or not program:
                names.setdefault(name, (origin, is_type))
    names.update(own)
    return names


def main():
    root, size, sources = sys.argv[1], max(1, int(sys.argv[2])), sys.argv[3:]
    # Sources that bring names into scope come last in their batch, after all the others, and
    # share it only with sources that bring the same names: they start the batches, the others
    # fill them, and the sources are listed (and so included) with those after all the others.
    ordered = sorted(sources, key=lambda source: (not leaks(source), source))
    # [names: dict name -> origin, sources in it, the names its sources bring, local types]
    groups = []
    placed = []
    for source in ordered:
        names = declarations(source, root, set())
        brought = leaks(source)
        local = local_types(source)
        # The emptiest batch that takes the source, so that the batches stay even.
        for number in sorted(range(len(groups)), key=lambda index: (groups[index][1], index)):
            taken, count, leaked, locals_ = groups[number]
            if count >= size or (brought and leaked and brought != leaked):
                continue
            if any(taken.get(name, origin)[0] != origin[0] for name, origin in names.items()
                   if not name.startswith(ADL)):
                continue
            if any(name[len(ADL):] in taken if name.startswith(ADL) else ADL + name in taken
                   for name in names):
                continue
            if any(name in taken for name in local) or any(name in locals_ for name in names):
                continue
            taken.update(names)
            groups[number] = [taken, count + 1, leaked or brought, locals_ | local]
            break
        else:
            number = len(groups)
            groups.append([dict(names), 1, brought, set(local)])
        placed.append((number, source))
    for number, source in sorted(placed, key=lambda item: (bool(leaks(item[1])), item[1])):
        print(number, source)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Parses every statement of a generated script with sqlglot.

Usage: sql_parse_check.py SCRIPT SEPARATOR DIALECT

The script is split as the program's script runner splits it: at a line holding only the
separator (blanks around it allowed), outside quotes and comments. Each statement that holds
more than blanks is numbered from 1 and printed as one line:

    ok N                   sqlglot parsed it
    ok N (comment only)    nothing but comments: the server runs nothing
    error N: message       sqlglot refused it, or only kept it as an unparsed command

A statement sqlglot keeps only as an opaque command (its fallback for what its grammar does
not know) has not been parsed and counts as an error. Exit 1 when any statement is an error,
2 on a usage or reading error, 3 when sqlglot is not installed, 0 otherwise.
"""

import re
import sys


def is_blank(character):
    return character in " \t"


def is_line_end(character):
    return character in "\r\n"


def find_separator(source, start, mark):
    """The offset of the next separator at or after start, or -1 (the runner's rule)."""
    size = len(source)
    at = start
    line_start = True
    while at < size:
        character = source[at]
        if line_start and source.startswith(mark, at):
            ahead = at + len(mark)
            while ahead < size and is_blank(source[ahead]):
                ahead += 1
            if ahead >= size or is_line_end(source[ahead]):
                return at
        if is_line_end(character):
            line_start = True
            at += 1
            continue
        if is_blank(character):
            at += 1
            continue
        line_start = False
        if character in "'\"`":
            close = at + 1
            while True:
                close = source.find(character, close)
                if close < 0:
                    return -1
                if close + 1 < size and source[close + 1] == character:
                    close += 2
                    continue
                break
            at = close + 1
            continue
        if source.startswith("--", at):
            found = [p for p in (source.find("\r", at + 2), source.find("\n", at + 2)) if p >= 0]
            if not found:
                return -1
            at = min(found)
            continue
        if source.startswith("/*", at):
            close = source.find("*/", at + 2)
            if close < 0:
                return -1
            at = close + 2
            continue
        at += 1
    return -1


def split_script(source, mark):
    """The statements the runner sends: the pieces between separators that are not blank."""
    pieces = []
    position = 0
    while True:
        found = find_separator(source, position, mark) if mark else -1
        if found < 0:
            pieces.append(source[position:])
            break
        pieces.append(source[position:found])
        position = found + len(mark)
    return [piece for piece in pieces if piece.strip(" \t\r\n")]


def without_comments(text):
    """The text with its comments taken out (quoted text kept)."""
    result = []
    at = 0
    size = len(text)
    while at < size:
        character = text[at]
        if character in "'\"`":
            close = at + 1
            while True:
                close = text.find(character, close)
                if close < 0:
                    close = size - 1
                    break
                if close + 1 < size and text[close + 1] == character:
                    close += 2
                    continue
                break
            result.append(text[at:close + 1])
            at = close + 1
        elif text.startswith("--", at):
            end = [p for p in (text.find("\r", at), text.find("\n", at)) if p >= 0]
            at = min(end) if end else size
        elif text.startswith("/*", at):
            close = text.find("*/", at + 2)
            at = size if close < 0 else close + 2
        else:
            result.append(character)
            at += 1
    return "".join(result)


def one_line(message):
    message = re.sub(r"\x1b\[[0-9;]*m", "", str(message))
    return " ".join(message.split())


def first_line(text):
    for line in text.splitlines():
        if line.strip():
            return line.strip()[:80]
    return ""


def check(statement, dialect):
    """None when sqlglot parses the statement, else the reason."""
    import sqlglot
    from sqlglot import exp

    try:
        expressions = sqlglot.parse(statement, read=dialect)
    except Exception as error:  # sqlglot raises ParseError and TokenError
        return one_line(error)
    for expression in expressions:
        if isinstance(expression, exp.Command):
            return "not parsed: kept as an opaque command (%s)" % one_line(expression.this)
    return None


def main(arguments):
    if len(arguments) != 4:
        sys.stderr.write("usage: sql_parse_check.py SCRIPT SEPARATOR DIALECT\n")
        return 2
    path, mark, dialect = arguments[1:]
    try:
        import sqlglot  # noqa: F401
    except ImportError as error:
        sys.stderr.write("sqlglot is not installed: %s\n" % error)
        return 3
    try:
        with open(path, encoding="utf-8", newline="") as script:
            source = script.read()
    except (OSError, UnicodeDecodeError) as error:
        sys.stderr.write("cannot read %s: %s\n" % (path, error))
        return 2
    failed = False
    for number, statement in enumerate(split_script(source, mark), start=1):
        if not without_comments(statement).strip(" \t\r\n"):
            print("ok %d (comment only)" % number)
            continue
        reason = check(statement, dialect)
        if reason is None:
            print("ok %d" % number)
        else:
            failed = True
            print("error %d: %s [%s]" % (number, reason, first_line(statement)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

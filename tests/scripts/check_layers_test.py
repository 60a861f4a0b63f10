#!/usr/bin/env python3
"""The layer check (scripts/check_layers.py) over small source trees written for each case: a tree
that keeps the stack passes and prints it bottom up; each way of breaking the stack or the
folders fails with its own line."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check_layers.py")

# Two libraries, one above the other, and a third beside the upper one.
BASE = {
    "low/CMakeLists.txt": "dalvo_library(low_lib HEADLESS)\n",
    "low/a.h": "#pragma once\n",
    "low/a.cpp": '#include "low/a.h"\n',
    "high/CMakeLists.txt": "dalvo_library(high_lib DEPS low_lib)\n",
    "high/b.h": "#pragma once\n",
    "high/b.cpp": '#include "high/b.h"\n#include "low/a.h"\n',
    "side/CMakeLists.txt": "dalvo_library(side_lib DEPS low_lib)\n",
    "side/c.h": "#pragma once\n",
    "side/c.cpp": '#include "side/c.h"\n',
    "other/d.cpp": "\n",
}


def run_check(changes):
    """The check's exit code and output over BASE with the changes (None removes a file)."""
    files = dict(BASE)
    files.update(changes)
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            if text is None:
                continue
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as handle:
                handle.write(text)
        result = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True, check=False)
    return result.returncode, result.stdout


class CheckLayersTest(unittest.TestCase):
    def test_a_tree_on_the_stack_passes_and_prints_it_bottom_up(self):
        code, output = run_check({})
        self.assertEqual(code, 0, output)
        lines = output.splitlines()
        self.assertEqual(lines[0], "stack, bottom up:")
        self.assertEqual(lines[1:4], ["   0 low_lib: low", "   1 high_lib: high", "   1 side_lib: side"])

    def test_each_offence_fails_with_its_line(self):
        cases = [
            ("an include of a library above",
             {"low/a.cpp": '#include "high/b.h"\n'},
             'low/a.cpp: low_lib includes "high/b.h" of high_lib, above it'),
            ("an include of a library beside",
             {"high/b.cpp": '#include "side/c.h"\n'},
             'high/b.cpp: high_lib includes "side/c.h" of side_lib, beside it, not below'),
            ("a folder list that climbs out",
             {"high/CMakeLists.txt": "dalvo_library(high_lib DIRS . ../other DEPS low_lib)\n"},
             "high/CMakeLists.txt: ../other: high_lib compiles a folder outside its own"),
            ("a library part that climbs out",
             {"side/CMakeLists.txt": "dalvo_library(side_lib DEPS low_lib)\ndalvo_library_part(side_lib DIRS ../other)\n"},
             "side/CMakeLists.txt: ../other: side_lib compiles a folder outside its own"),
            ("a folder split between two libraries by EXCLUDE lists",
             {"split/CMakeLists.txt": "dalvo_library(s1 EXCLUDE y.cpp)\ndalvo_library(s2 EXCLUDE x.cpp)\n",
              "split/x.cpp": "\n", "split/y.cpp": "\n"},
             "split: one folder of 2 libraries (s1, s2)"),
            ("a source compiled into two libraries",
             {"CMakeLists.txt": "add_library(extra_lib STATIC low/a.cpp)\n"},
             "low/a.cpp: compiled into extra_lib, low_lib"),
            ("a Qt header in a headless library",
             {"low/a.cpp": "#include <QWidget>\n"},
             "low/a.cpp: a headless library, includes <QWidget>"),
            ("a headless library linking Qt",
             {"low/CMakeLists.txt": "dalvo_library(low_lib HEADLESS DEPS Qt6::Widgets)\n"},
             "low_lib: a headless library, links Qt6::Widgets"),
        ]
        for label, changes, expected in cases:
            with self.subTest(label):
                code, output = run_check(changes)
                self.assertEqual(code, 1, output)
                self.assertIn(expected, output.splitlines())

    def test_a_program_main_excluded_from_its_library_is_no_split(self):
        code, output = run_check({
            "tool/CMakeLists.txt": "dalvo_library(tool_lib DEPS low_lib EXCLUDE main.cpp)\n",
            "tool/main.cpp": '#include "high/b.h"\n',
            "tool/reader.cpp": '#include "low/a.h"\n',
        })
        self.assertEqual(code, 0, output)


if __name__ == "__main__":
    unittest.main()

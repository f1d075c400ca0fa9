#!/usr/bin/env python3
"""The manual pages, made from the command tree by scripts/make-man-pages.py:
one page per command and no other, each flag with its --help text, clean
under mandoc's lint; and a tree with a command the pages have no text for
stops the generator instead of shipping a page without it.

usage: man_pages_test.py [EMULATOR...] COMMAND_TREE_MANUAL
(the emulator that runs the listing program in a cross build)
"""

import json
import os
import re
import shlex
import stat
import subprocess
import sys
import tempfile
import unittest

SOURCE_DIR = os.environ.get("QUELM_SOURCE_DIR", os.path.join(os.path.dirname(__file__), ".."))
GENERATOR = os.path.join(SOURCE_DIR, "scripts", "make-man-pages.py")
LISTING = ""


def generate(listing, out_dir):
    return subprocess.run([sys.executable, GENERATOR, listing, "9.8.7", "1700000000", out_dir],
                          capture_output=True, text=True)


class ManPagesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory(prefix="quelm-man-")
        cls.addClassCleanup(cls.scratch.cleanup)
        cls.pages = os.path.join(cls.scratch.name, "man1")
        made = generate(LISTING, cls.pages)
        if made.returncode != 0:
            raise AssertionError(made.stderr)
        cls.tree = json.loads(subprocess.run([LISTING], capture_output=True, text=True, check=True).stdout)

    def page(self, path):
        with open(os.path.join(self.pages, path.replace(" ", "-") + ".1"), encoding="utf-8") as f:
            return f.read()

    def test_one_page_per_command(self):
        self.assertEqual(sorted(os.listdir(self.pages)),
                         sorted(c["path"].replace(" ", "-") + ".1" for c in self.tree))
        self.assertIn("quelm-sdk-generate-experiment.1", os.listdir(self.pages))
        self.assertIn("quelm-sdk-generate-chart.1", os.listdir(self.pages))

    def test_pages_carry_the_tree(self):
        sections = ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "EXAMPLES", "SEE ALSO"]
        for command in self.tree:
            with self.subTest(command=command["path"]):
                page = self.page(command["path"])
                self.assertEqual(re.findall(r'^\.SH "?([A-Z ]+)"?$', page, re.M),
                                 [s for s in sections[:3]] + (["COMMANDS"] if command["commands"] else []) +
                                 sections[3:5] + (["FILES"] if "FILES" in page else []) + sections[5:])
                title = command["path"].replace(" ", "-").upper().replace("-", "\\-")
                self.assertIn(f'.TH {title} 1 2023-11-14 "quelm-sdk 9.8.7"', page)
                for line in command["flag_table"].splitlines():
                    help_text = re.split(r"\s{2,}", line.strip(), maxsplit=1)[1]
                    self.assertIn("\n" + help_text.replace("-", "\\-") + "\n", page)
                for child in command["commands"]:
                    self.assertIn(f"\\fB{child['name']}\\fR\n", page)

    def test_chart_page(self):
        page = self.page("quelm-sdk generate chart")
        self.assertIn('\\fB\\-t\\fR, \\fB\\-\\-type\\fR \\fIstring\\fR\ntype of the chaos chart (default "all")\n',
                      page)
        self.assertIn("\\fB\\-f\\fR, \\fB\\-\\-file\\fR \\fIstring\\fR\npath of the attribute.yaml manifest\n"
                      ".br\nRequired.\n", page)
        self.assertIn(".BR quelm\\-sdk (1),\n.BR quelm\\-sdk\\-generate (1)\n", page)
        self.assertIn("\\fBchart created successfully\\fR", page)

    def test_mandoc_lint_is_clean(self):
        pages = sorted(os.path.join(self.pages, name) for name in os.listdir(self.pages))
        lint = subprocess.run(["mandoc", "-Tlint", "-Wstyle", *pages], capture_output=True, text=True)
        self.assertEqual((lint.returncode, lint.stdout + lint.stderr), (0, ""))

    def test_a_command_without_its_text_stops_the_generator(self):
        tree = self.tree + [dict(self.tree[-1], path="quelm-sdk generate report")]
        listing = os.path.join(self.scratch.name, "listing")
        with open(listing, "w", encoding="utf-8") as f:
            f.write("#!/bin/sh\ncat <<'EOF'\n" + json.dumps(tree) + "\nEOF\n")
        os.chmod(listing, stat.S_IRWXU)
        made = generate(listing, os.path.join(self.scratch.name, "new"))
        self.assertNotEqual(made.returncode, 0)
        self.assertIn("no text for the command 'quelm-sdk generate report'", made.stderr)


def listing_command(words, scratch):
    """The listing program as one path, as the generator takes it: under an
    emulator, a script that runs it there."""
    if len(words) == 1:
        return words[0]
    wrapper = os.path.join(scratch, "command_tree_manual")
    with open(wrapper, "w", encoding="utf-8") as f:
        f.write("#!/bin/sh\nexec " + " ".join(shlex.quote(w) for w in words) + ' "$@"\n')
    os.chmod(wrapper, 0o755)
    return wrapper


if __name__ == "__main__":
    _wrapper_dir = tempfile.TemporaryDirectory(prefix="quelm-man-listing-")
    LISTING = listing_command(sys.argv[1:], _wrapper_dir.name)
    del sys.argv[1:]
    unittest.main()

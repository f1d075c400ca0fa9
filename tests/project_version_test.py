#!/usr/bin/env python3
"""cmake/project-version.cmake, which everything outside CMake reads the
version through, on the forms of project() that CMake accepts and on the
files it must refuse; and on this repository's CMakeLists.txt, against the
PROJECT_VERSION that CMake itself set.

usage: project_version_test.py [CMAKE PROJECT_VERSION]"""

import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
HELPER = os.path.join(ROOT, "cmake", "project-version.cmake")
CMAKE, CMAKE_VERSION = (sys.argv.pop(1), sys.argv.pop(1)) if len(sys.argv) > 2 else ("cmake", None)


def read_version(text):
    """(status, stdout, stderr) of the helper on a CMakeLists.txt of `text`."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "CMakeLists.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        done = subprocess.run([CMAKE, f"-DFILE={path}", "-P", HELPER], capture_output=True, text=True, check=False)
    return done.returncode, done.stdout, done.stderr


class ProjectVersionTest(unittest.TestCase):
    def test_every_form_of_project(self):
        cases = [
            ("no trailing words", "project(quelm-sdk VERSION 0.1.0)\n", "0.1.0"),
            ("trailing words", "cmake_minimum_required(VERSION 3.25)\nproject(quelm-sdk VERSION 0.1.0 LANGUAGES C CXX)\n",
             "0.1.0"),
            ("VERSION last, across lines, quoted", 'project(\n  "quelm-sdk"\n  LANGUAGES C CXX\n  VERSION "2.10.3"\n)\n',
             "2.10.3"),
            ("upper case, blanks before the parenthesis", "PROJECT  (quelm-sdk VERSION 1.2.3.4)", "1.2.3.4"),
            ("a bracket argument", "project(quelm-sdk VERSION [==[0.4]==])", "0.4"),
            ("comments inside and before", "# project(old VERSION 9.9)\n#[[ project(old VERSION 8)\n]]\n"
             "project(quelm-sdk # VERSION 7\n  VERSION 0.5.0) # )\n", "0.5.0"),
            ("a description that looks like arguments", 'set(x "project(a VERSION 6)")\n'
             'project(quelm-sdk DESCRIPTION "the tool (VERSION 3) \\" )" VERSION 0.6.0 HOMEPAGE_URL u)', "0.6.0"),
            ("inside if()", "if(TRUE)\n  project(quelm-sdk VERSION 0.7.0)\nendif()\n", "0.7.0"),
        ]
        for what, text, version in cases:
            with self.subTest(what):
                self.assertEqual(read_version(text), (0, version + "\n", ""))

    def test_files_without_a_version_are_refused(self):
        cases = [
            ("no project()", "cmake_minimum_required(VERSION 3.25)\n# project(quelm-sdk VERSION 0.1.0)\n",
             "no project() call"),
            ("project() without VERSION", "project(quelm-sdk C CXX)\n", "project(quelm-sdk) has no VERSION"),
            ("VERSION as another keyword's value", "project(quelm-sdk DESCRIPTION VERSION)\n", "has no VERSION"),
            ("a version that is not numbers", "project(quelm-sdk VERSION 0.1.0-rc1)\n", "has no VERSION"),
            ("an unclosed quote", 'project(quelm-sdk VERSION "0.1.0)\n', "a quoted argument that is never closed"),
        ]
        for what, text, message in cases:
            with self.subTest(what):
                status, out, err = read_version(text)
                self.assertNotEqual(status, 0)
                self.assertEqual(out, "")
                self.assertIn(message, " ".join(err.split()))

    @unittest.skipUnless(CMAKE_VERSION, "run without the version CMake set")
    def test_this_repository_as_cmake_reads_it(self):
        self.assertEqual(read_version(open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8").read()),
                         (0, CMAKE_VERSION + "\n", ""))


if __name__ == "__main__":
    unittest.main()

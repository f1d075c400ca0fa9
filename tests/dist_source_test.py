#!/usr/bin/env python3
"""scripts/dist-source.sh, which gives make dist the tree it builds, in
scratch repositories: the commit alone, or a commit of the uncommitted
changes under a -dirty name, never an untracked file, the work tree and
stash list as they were, and a copy that a new commit updates file by file."""

import os
import shutil
import subprocess
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
IDENTITY = {"GIT_AUTHOR_NAME": "t", "GIT_AUTHOR_EMAIL": "t@localhost", "GIT_COMMITTER_NAME": "t",
            "GIT_COMMITTER_EMAIL": "t@localhost", "GIT_CONFIG_GLOBAL": os.devnull, "GIT_CONFIG_NOSYSTEM": "1"}


class DistSourceTest(unittest.TestCase):
    def setUp(self):
        self.repo = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.repo)
        for path in ("scripts/dist-source.sh", "cmake/project-version.cmake"):
            os.makedirs(os.path.join(self.repo, os.path.dirname(path)), exist_ok=True)
            shutil.copy2(os.path.join(ROOT, path), os.path.join(self.repo, path))
        self.write("CMakeLists.txt", "project(demo VERSION 1.2.3)\n")
        self.write(".gitignore", "/build/\n")
        self.write("templates/a.tmpl", "a\n")
        self.write("templates/b.tmpl", "b\n")
        self.git("init", "-q")
        self.commit()

    def write(self, path, text):
        full = os.path.join(self.repo, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)

    def git(self, *args):
        return subprocess.run(["git", *args], cwd=self.repo, env={**os.environ, **IDENTITY}, check=True,
                              capture_output=True, text=True).stdout

    def commit(self):
        self.git("add", "-A")
        self.git("commit", "-q", "-m", "c")

    def export(self):
        """(release, commit, messages) of a run, which must succeed."""
        done = subprocess.run([os.path.join(self.repo, "scripts", "dist-source.sh")], env={**os.environ, **IDENTITY},
                              capture_output=True, text=True, check=False)
        self.assertEqual(done.returncode, 0, done.stderr)
        release, commit = done.stdout.splitlines()
        return release, commit, done.stderr

    def exported(self, path):
        full = os.path.join(self.repo, "build", "dist-src", path)
        if not os.path.exists(full):
            return None
        with open(full, encoding="utf-8") as f:
            return f.read()

    def test_a_clean_tree_gives_its_commit(self):
        self.write("templates/untracked.tmpl", "u\n")
        release, commit, messages = self.export()
        self.assertEqual((release, commit), ("1.2.3", self.git("rev-parse", "HEAD").strip()))
        self.assertNotIn("uncommitted", messages)
        self.assertIn("untracked files in the work tree are left out", messages)
        self.assertEqual((self.exported("templates/a.tmpl"), self.exported("templates/untracked.tmpl")), ("a\n", None))

    def test_uncommitted_changes_are_built_under_a_dirty_name(self):
        self.write("templates/a.tmpl", "edited\n")
        os.remove(os.path.join(self.repo, "templates/b.tmpl"))
        self.write("templates/staged.tmpl", "s\n")
        self.git("add", "templates/staged.tmpl")
        self.write("CMakeLists.txt", "project(demo\n  VERSION 1.3.0)\n")
        status = self.git("status", "--porcelain")
        release, commit, messages = self.export()
        self.assertEqual(release, "1.3.0-dirty")
        self.assertNotEqual(commit, self.git("rev-parse", "HEAD").strip())
        self.assertIn("uncommitted changes", messages)
        self.assertIn(" M templates/a.tmpl", messages)
        self.assertEqual([self.exported(f"templates/{name}.tmpl") for name in ("a", "b", "staged")],
                         ["edited\n", None, "s\n"])
        self.assertEqual((self.git("status", "--porcelain"), self.git("stash", "list")), (status, ""))

    def test_a_new_commit_rewrites_only_what_it_changed(self):
        self.export()
        unchanged = os.path.join(self.repo, "build", "dist-src", "templates", "b.tmpl")
        os.utime(unchanged, (1_000_000_000, 1_000_000_000))
        self.write("templates/a.tmpl", "second\n")
        self.commit()
        self.assertEqual(self.export()[0], "1.2.3")
        self.assertEqual((self.exported("templates/a.tmpl"), os.stat(unchanged).st_mtime), ("second\n", 1_000_000_000))

    def test_a_copy_changed_by_hand_is_made_afresh(self):
        self.export()
        copy = os.path.join(self.repo, "build", "dist-src")
        with open(os.path.join(copy, "templates", "a.tmpl"), "w", encoding="utf-8") as f:
            f.write("changed in the copy\n")
        with open(os.path.join(copy, "stray.txt"), "w", encoding="utf-8") as f:
            f.write("x\n")
        self.export()
        self.assertEqual((self.exported("templates/a.tmpl"), self.exported("stray.txt")), ("a\n", None))


if __name__ == "__main__":
    unittest.main()

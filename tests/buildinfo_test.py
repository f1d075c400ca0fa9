#!/usr/bin/env python3
"""scripts/buildinfo.sh, which records what shapes a release's bytes, and
scripts/check-buildinfo.sh, which holds a machine to such a record, against a
stand-in dpkg-query that answers from a table: the record's lines and order,
a package missing, and every kind of difference named."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SCRIPTS = os.path.join(ROOT, "scripts")

# Answers as `dpkg-query -W -f=FORMAT NAME...` does, for the packages of the
# table in $FAKE_DPKG_TABLE ({name: [status, version]}).
FAKE_DPKG_QUERY = """#!%s
import json, os, sys
table = json.load(open(os.environ["FAKE_DPKG_TABLE"]))
form = next(a[3:] for a in sys.argv if a.startswith("-f="))
status = 0
for name in (a for a in sys.argv[1:] if not a.startswith("-")):
    if name not in table:
        print("dpkg-query: no packages found matching " + name, file=sys.stderr)
        status = 1
        continue
    state, version = table[name]
    out = form.replace("${binary:Package}", name).replace("${Version}", version)
    sys.stdout.write(out.replace("${db:Status-Abbrev}", state).replace("\\\\n", "\\n"))
sys.exit(status)
""" % sys.executable


def pins():
    """The package names and content pins of scripts/dist-pins.sh."""
    out = subprocess.run(["bash", "-c", '. "$0"; printf "%s\\n" "${buildinfo_packages[@]}"; '
                          'echo "zig $zig_version $zig_integrity"; echo "libyaml $libyaml_version $libyaml_dsc_sha256"',
                          os.path.join(SCRIPTS, "dist-pins.sh")], capture_output=True, text=True, check=True).stdout
    lines = out.splitlines()
    return lines[:-2], lines[-2:]


class BuildinfoTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        bin_dir = os.path.join(self.folder.name, "bin")
        os.mkdir(bin_dir)
        fake = os.path.join(bin_dir, "dpkg-query")
        with open(fake, "w", encoding="utf-8") as f:
            f.write(FAKE_DPKG_QUERY)
        os.chmod(fake, 0o755)
        self.packages, self.content_pins = pins()
        self.table = {name: ["ii ", f"1.{i}-1"] for i, name in enumerate(self.packages)}
        self.env = {**os.environ, "PATH": bin_dir + os.pathsep + os.environ["PATH"],
                    "FAKE_DPKG_TABLE": os.path.join(self.folder.name, "table.json")}

    def run_script(self, *args):
        with open(self.env["FAKE_DPKG_TABLE"], "w", encoding="utf-8") as f:
            json.dump(self.table, f)
        return subprocess.run([*args], env=self.env, capture_output=True, text=True, check=False)

    def record(self):
        done = self.run_script(os.path.join(SCRIPTS, "buildinfo.sh"))
        self.assertEqual(done.returncode, 0, done.stderr)
        return done.stdout

    def check(self, text):
        path = os.path.join(self.folder.name, "BUILDINFO")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        done = self.run_script(os.path.join(SCRIPTS, "check-buildinfo.sh"), path)
        return done.returncode, done.stdout.splitlines()

    def test_the_record_has_one_sorted_line_per_package_and_pin(self):
        lines = self.record().splitlines()
        wanted = [f"{name} {self.table[name][1]}" for name in self.packages] + self.content_pins
        self.assertEqual(lines, sorted(wanted, key=lambda line: line.encode()))
        self.assertIn("libc6-dev:amd64", [line.split()[0] for line in lines])
        self.assertTrue(all(len(line.split()) == 2 for line in lines if line not in self.content_pins))

    def test_the_record_refuses_a_missing_or_removed_package(self):
        del self.table["g++-12"]
        self.table["llvm-14"][0] = "rc "  # removed, its configuration left
        done = self.run_script(os.path.join(SCRIPTS, "buildinfo.sh"))
        self.assertEqual((done.returncode, done.stdout), (1, ""))
        self.assertIn("not installed: g++-12 llvm-14", done.stderr)

    def test_a_matching_machine_passes(self):
        self.assertEqual(self.check(self.record()), (0, [f"this machine matches {self.folder.name}/BUILDINFO"]))

    def test_every_difference_is_named(self):
        recorded = self.record()
        gcc, tar, cmake = (self.table[name][1] for name in ("gcc-12", "tar", "cmake"))
        self.table["gcc-12"][1] = "12.2.0-14+deb12u2"
        del self.table["tar"]
        self.table["qemu-user-static"] = ["ii ", "7.2"]
        zig = next(line for line in self.content_pins if line.startswith("zig "))
        text = recorded.replace(zig, zig[:-3] + "AA=").replace(f"cmake {cmake}", "cmake 9.9")
        text = "".join(line for line in text.splitlines(True) if not line.startswith("gzip "))
        text += "qemu-user-static 7.2\nodd line with four words\n"
        status, lines = self.check(text)
        self.assertEqual(status, 1)
        self.assertEqual(sorted(lines), sorted([
            f"gcc-12: BUILDINFO has {gcc}, this machine has 12.2.0-14+deb12u2",
            f"tar: BUILDINFO has {tar}, this machine has none installed",
            f"zig: BUILDINFO has {zig[4:-3]}AA=, this checkout pins {zig[4:]}",
            f"cmake: BUILDINFO has 9.9, this machine has {cmake}",
            "odd: a line of BUILDINFO that is neither NAME VERSION nor NAME VERSION CHECKSUM",
            "gzip: not in BUILDINFO, but this checkout's make dist records it",
        ]))

if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""What `make dist` leaves in build/dist besides the archives, checked as a
user's tools see it:

- each archive's SBOM passes CycloneDX's own 1.5 schema, names the sha256 of
  the archive's binary and the versions BUILDINFO records, and is listed in
  SHA256SUMS;
- each archive ships the manual pages, and unpacked into
  contribute/developer-guide of a clone as the README says, leaves git
  status clean;
- the Debian packages pass lintian without an error or a warning, and
  installed into a scratch root, the binary generates the sample from a
  clone's contribute/developer-guide, bash loads the completion and man
  renders every page.

usage: dist_test.py   (after make dist and scripts/ensure-deps.sh test-dist)
"""

import hashlib
import json
import os
import platform
import re
import subprocess
import tarfile
import tempfile
import unittest
import urllib.parse
import warnings

import jsonschema
import yaml

SOURCE_DIR = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
DIST = os.path.join(SOURCE_DIR, "build", "dist")
SCHEMA_DIR = os.path.join(SOURCE_DIR, "build", "toolchain", "cyclonedx-library-10.5.1", "res", "schema")
TARGETS = ["linux-amd64", "linux-arm64", "darwin-amd64", "darwin-arm64"]
PAGES = ["quelm-sdk-generate-chart.1", "quelm-sdk-generate-experiment.1", "quelm-sdk-generate.1",
         "quelm-sdk-help.1", "quelm-sdk.1"]
# What a linux-arm64 binary runs under on another processor.
LAUNCHER = {"amd64": [], "arm64": [] if platform.machine() == "aarch64" else ["qemu-aarch64-static"]}


def version():
    names = os.listdir(DIST)
    found = {re.fullmatch(r"quelm-sdk-(.+)-linux-amd64\.tar\.gz", n) for n in names} - {None}
    if len(found) != 1:
        raise AssertionError(f"no single linux-amd64 archive in {DIST}: {names}")
    return found.pop().group(1)


def cyclonedx_validator():
    """The 1.5 schema with the two schemas it refers to, from the npm
    package, so that nothing is fetched."""
    def load(name):
        with open(os.path.join(SCHEMA_DIR, name), encoding="utf-8") as f:
            return json.load(f)
    bom = load("bom-1.5.SNAPSHOT.schema.json")
    store = {}
    for name in ("spdx.SNAPSHOT.schema.json", "jsf-0.82.SNAPSHOT.schema.json"):
        schema = load(name)
        store[schema["$id"]] = schema
        store["http://cyclonedx.org/schema/" + name] = schema
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", DeprecationWarning)  # RefResolver: the form that Debian's jsonschema has
        resolver = jsonschema.RefResolver.from_schema(bom, store=store)
    return jsonschema.Draft7Validator(bom, resolver=resolver, format_checker=jsonschema.FormatChecker())


def member(archive, name):
    with tarfile.open(archive) as tar:
        top = tar.getnames()[0].split("/")[0]
        return tar.extractfile(f"{top}/{name}").read()


def clone(into):
    subprocess.run(["git", "clone", "-q", "--shared", SOURCE_DIR, into], check=True)
    return os.path.join(into, "contribute", "developer-guide")


class SbomTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.version = version()
        cls.validator = cyclonedx_validator()
        with open(os.path.join(DIST, "BUILDINFO"), encoding="utf-8") as f:
            cls.recorded = {line.split()[0]: line.split()[1] for line in f if line.strip()}
        with open(os.path.join(DIST, "SHA256SUMS"), encoding="utf-8") as f:
            cls.sums = dict(reversed(line.split()) for line in f)

    def sbom(self, target):
        with open(os.path.join(DIST, f"quelm-sdk-{self.version}-{target}.cdx.json"), encoding="utf-8") as f:
            return json.load(f)

    def test_every_sbom_passes_the_schema(self):
        for target in TARGETS:
            with self.subTest(target=target):
                errors = [e.message for e in self.validator.iter_errors(self.sbom(target))]
                self.assertEqual(errors, [])

    def test_the_schema_refuses_broken_sboms(self):
        # An unknown licence id is caught only through the SPDX schema it refers to.
        broken = [
            lambda b: b.pop("bomFormat"),
            lambda b: b["components"][0]["licenses"][0]["license"].update(id="Not-A-Licence"),
            lambda b: b["metadata"]["component"]["hashes"][0].update(alg="SHA-257"),
            lambda b: b.update(serialNumber="1234"),
        ]
        for n, breaks in enumerate(broken):
            with self.subTest(case=n):
                bom = self.sbom("linux-amd64")
                breaks(bom)
                self.assertFalse(self.validator.is_valid(bom))

    def test_the_tool_and_what_it_links(self):
        linked = {
            "linux-amd64": {"libyaml": "libyaml", "glibc": "libc6-dev:amd64", "libstdc++": "libstdc++-12-dev:amd64",
                            "libgcc": "libgcc-12-dev:amd64"},
            "linux-arm64": {"libyaml": "libyaml", "glibc": "libc6-dev-arm64-cross",
                            "libstdc++": "libstdc++-12-dev-arm64-cross", "libgcc": "libgcc-12-dev-arm64-cross"},
            "darwin-amd64": {"libyaml": "libyaml", "libc++": "zig", "libc++abi": "zig", "compiler_rt": "zig"},
        }
        linked["darwin-arm64"] = linked["darwin-amd64"]
        for target in TARGETS:
            with self.subTest(target=target):
                name = f"quelm-sdk-{self.version}-{target}"
                bom = self.sbom(target)
                tool = bom["metadata"]["component"]
                binary = member(os.path.join(DIST, name + ".tar.gz"), "quelm-sdk")
                self.assertEqual((tool["name"], tool["version"], tool["hashes"]),
                                 ("quelm-sdk", self.version, [{"alg": "SHA-256",
                                                               "content": hashlib.sha256(binary).hexdigest()}]))
                self.assertEqual({c["name"]: c["version"] for c in bom["components"]},
                                 {c: self.recorded[r] for c, r in linked[target].items()})
                for c in bom["components"]:
                    self.assertTrue(c["purl"].startswith(("pkg:deb/debian/", "pkg:npm/")), c["purl"])
                    self.assertIn("@" + urllib.parse.quote(c["version"]) + "?", c["purl"] + "?")
                self.assertIn(f"pkg:deb/debian/libyaml@{self.recorded['libyaml']}?arch=source",
                              [c["purl"] for c in bom["components"]])
                self.assertEqual(bom["dependencies"][0],
                                 {"ref": tool["bom-ref"], "dependsOn": [c["bom-ref"] for c in bom["components"]]})
                self.assertIn(name + ".cdx.json", self.sums)

    def test_checksums_hold(self):
        self.assertEqual(sorted(self.sums), sorted(n for n in os.listdir(DIST) if n != "SHA256SUMS"))
        subprocess.run(["sha256sum", "--quiet", "-c", "SHA256SUMS"], cwd=DIST, check=True)


class ArchiveTest(unittest.TestCase):
    def test_unpacked_archives_leave_git_status_clean(self):
        with tempfile.TemporaryDirectory(prefix="quelm-unpack-") as scratch:
            tool_dir = clone(os.path.join(scratch, "repo"))
            for target in TARGETS:
                with self.subTest(target=target):
                    archive = os.path.join(DIST, f"quelm-sdk-{version()}-{target}.tar.gz")
                    subprocess.run(["tar", "-xzf", archive, "--strip-components=1"], cwd=tool_dir, check=True)
                    self.assertEqual(sorted(os.listdir(os.path.join(tool_dir, "man", "man1"))), PAGES)
                    status = subprocess.run(["git", "status", "--porcelain", "--untracked-files=all"],
                                            cwd=tool_dir, capture_output=True, text=True, check=True).stdout
                    self.assertEqual(status, "")
            # What the contributor generates is what shows.
            with open(os.path.join(tool_dir, "new.yaml"), "w", encoding="utf-8"):
                pass
            status = subprocess.run(["git", "status", "--porcelain"], cwd=tool_dir, capture_output=True,
                                    text=True, check=True).stdout
            self.assertEqual(status, "?? contribute/developer-guide/new.yaml\n")


class DebianPackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.version = version()

    def deb(self, arch):
        return os.path.join(DIST, f"quelm-sdk_{self.version}-1_{arch}.deb")

    def test_lintian_finds_no_error_or_warning(self):
        for arch in ("amd64", "arm64"):
            with self.subTest(arch=arch):
                lint = subprocess.run(["lintian", "--fail-on", "error,warning", self.deb(arch)],
                                      capture_output=True, text=True)
                self.assertEqual(lint.returncode, 0, lint.stdout + lint.stderr)
                self.assertNotRegex(lint.stdout, r"(?m)^[EW]: ")

    def test_installed_into_a_scratch_root(self):
        for arch in ("amd64", "arm64"):
            with self.subTest(arch=arch), tempfile.TemporaryDirectory(prefix="quelm-deb-") as scratch:
                root = os.path.join(scratch, "root")
                subprocess.run(["dpkg-deb", "-x", self.deb(arch), root], check=True)
                self.check_layout(root)
                self.check_generates(root, arch, os.path.join(scratch, "repo"))
                self.check_completion(root)
                self.check_pages(root)

    def test_copyright_leaves_no_notice_out(self):
        notices = member(os.path.join(DIST, f"quelm-sdk-{self.version}-linux-amd64.tar.gz"), "THIRD-PARTY-NOTICES")
        with tempfile.NamedTemporaryFile(suffix="-NOTICES") as extra:
            extra.write(notices + b"\nzlib, linked statically\n" + b"=" * 23 + b"\n\nThe zlib licence.\n")
            extra.flush()
            made = subprocess.run(["python3", os.path.join(SOURCE_DIR, "scripts", "dist-deb-copyright.py"),
                                   extra.name], capture_output=True, text=True)
        self.assertNotEqual(made.returncode, 0)
        self.assertIn("'zlib, linked statically'", made.stderr)

    def check_layout(self, root):
        files = sorted(os.path.relpath(os.path.join(d, f), root) for d, _, fs in os.walk(root) for f in fs)
        self.assertEqual(files, sorted([
            "usr/bin/quelm-sdk",
            "usr/share/bash-completion/completions/quelm-sdk",
            "usr/share/zsh/vendor-completions/_quelm-sdk",
            "usr/share/fish/vendor_completions.d/quelm-sdk.fish",
            "usr/share/doc/quelm-sdk/copyright",
            "usr/share/doc/quelm-sdk/changelog.Debian.gz",
            "usr/share/lintian/overrides/quelm-sdk",
        ] + [f"usr/share/man/man1/{page}.gz" for page in PAGES]))
        with open(os.path.join(root, "usr/share/doc/quelm-sdk/copyright"), encoding="utf-8") as f:
            licences = re.findall(r"(?m)^License: (.*)$", f.read())
        self.assertEqual(licences, ["Apache-2.0", "Expat", "LGPL-2.1+", "GPL-3+ with GCC-Runtime-3.1 exception"])

    def check_generates(self, root, arch, repo):
        tool_dir = clone(repo)
        with open(os.path.join(tool_dir, "attribute.yaml"), encoding="utf-8") as f:
            sample = yaml.safe_load(f)
        for kind in ("experiment", "chart"):
            run = subprocess.run(LAUNCHER[arch] + [os.path.join(root, "usr/bin/quelm-sdk"), "generate", kind,
                                                   "-f", "attribute.yaml"],
                                 cwd=tool_dir, capture_output=True, text=True)
            self.assertEqual((run.returncode, run.stdout, run.stderr), (0, f"{kind} created successfully\n", ""))
        experiment = os.path.join(repo, "experiments", sample["category"], sample["name"])
        for made in (f"experiment/{sample['name']}.go", f"charts/{sample['name']}.chartserviceversion.yaml",
                     f"charts/{sample['category']}.package.yaml"):
            self.assertTrue(os.path.isfile(os.path.join(experiment, made)), made)

    def check_completion(self, root):
        script = ('source "$1"; complete -p quelm-sdk; COMP_WORDS=(quelm-sdk generate ""); COMP_CWORD=2; '
                  '_quelm_sdk; echo "${COMPREPLY[*]}"')
        loaded = subprocess.run(["bash", "-c", script, "bash",
                                 os.path.join(root, "usr/share/bash-completion/completions/quelm-sdk")],
                                capture_output=True, text=True, check=True).stdout
        self.assertEqual(loaded.splitlines(), ["complete -F _quelm_sdk quelm-sdk", "chart experiment"])

    def check_pages(self, root):
        for page in PAGES:
            path = os.path.join(root, "usr/share/man/man1", page + ".gz")
            shown = subprocess.run(["man", "-l", path], capture_output=True, text=True,
                                   env=dict(os.environ, MANWIDTH="80", MAN_KEEP_FORMATTING="", PAGER="cat"))
            self.assertEqual((shown.returncode, shown.stderr), (0, ""), page)
            self.assertIn("EXIT STATUS", shown.stdout)
            self.assertIn(page[:-2], shown.stdout)


if __name__ == "__main__":
    unittest.main()

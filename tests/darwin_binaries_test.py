#!/usr/bin/env python3
"""The darwin binaries of `make dist`, which cannot run here, checked by their
Mach-O headers: the staged quelm-sdk of each darwin archive and every
executable of its cross build (the tool, the unit tests and the other
programs) are built for the archive's processor, load nothing but the
system's libraries and run on macOS 11 or later.

usage: darwin_binaries_test.py [REPOSITORY_ROOT]
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
import macho  # noqa: E402

ARCHES = {"amd64": "x86_64", "arm64": "arm64"}


def project_version(root):
    """The version of project(), read as everything outside CMake reads it."""
    helper = os.path.join(root, "cmake", "project-version.cmake")
    done = subprocess.run(["cmake", "-P", helper], capture_output=True, text=True, check=False)
    if done.returncode != 0:
        sys.exit(done.stderr.strip() or f"cmake -P {helper} failed")
    return done.stdout.strip()


def staged_tool(root, version, target):
    """The quelm-sdk that make dist staged for `target`: in the folder of the
    version, or of VERSION-dirty when it was built from uncommitted changes."""
    stage = os.path.join(root, "build", "dist-stage")
    for release in (f"{version}-dirty", version):
        path = os.path.join(stage, f"quelm-sdk-{release}-{target}", "quelm-sdk")
        if os.path.isfile(path):
            return path
    return os.path.join(stage, f"quelm-sdk-{version}-{target}", "quelm-sdk")


def executables(tree):
    """The Mach-O files below `tree` that may be run (object files may not),
    less CMake's probes of the compiler, which nothing ships or runs."""
    for folder, subfolders, names in os.walk(tree):
        subfolders[:] = sorted(d for d in subfolders if d != "CMakeFiles")
        for name in sorted(names):
            path = os.path.join(folder, name)
            if os.path.isfile(path) and not os.path.islink(path) and os.access(path, os.X_OK):
                with open(path, "rb") as f:
                    if macho.is_macho(f.read(4)):
                        yield path


def check(path, cpu, root):
    """One line on the file; true when it has no problem."""
    with open(path, "rb") as f:
        data = f.read()
    path = os.path.relpath(path, root)
    try:
        found = macho.parse(data)
    except macho.NotMachO as e:
        print(f"FAIL {path}: {e}")
        return False
    faults = macho.problems(found, cpu) + macho.signature_problems(data)
    if faults:
        print(f"FAIL {path}: " + "; ".join(faults))
        return False
    minimum = ".".join(map(str, found.minimum_macos))
    print(f"ok   {path}: {found.cpu}, macOS {minimum}+, loads {' '.join(found.libraries)}")
    return True


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    version = project_version(root)
    good = True
    for arch, cpu in ARCHES.items():
        staged = staged_tool(root, version, f"darwin-{arch}")
        cross = os.path.join(root, "build", "cross", f"darwin-{arch}")
        built = list(executables(cross)) if os.path.isdir(cross) else []
        if not os.path.isfile(staged) or os.path.join(cross, "quelm-sdk") not in built:
            print(f"FAIL darwin-{arch}: no {staged} or no Mach-O tool in {cross}; run make dist first")
            good = False
            continue
        results = [check(path, cpu, root) for path in [staged, *built]]
        print(f"darwin-{arch}: {results.count(True)} of {len(results)} binaries pass")
        good = good and all(results)
    return 0 if good else 1


if __name__ == "__main__":
    sys.exit(main())

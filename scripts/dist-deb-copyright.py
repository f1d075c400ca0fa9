#!/usr/bin/env python3
"""Writes the machine-readable Debian copyright file of the quelm-sdk package
from the THIRD-PARTY-NOTICES of the linux archive it is made from: the tool's
own licence, then one paragraph per library linked into /usr/bin/quelm-sdk,
with every licence text that the notices carry. A section of the notices
that this script does not know stops it, so no licence is left out.

usage: dist-deb-copyright.py THIRD-PARTY-NOTICES
"""

import re
import sys

HEADER = """\
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: quelm-sdk
Source: https://github.com/quelm-project/quelm-chaos
Comment: /usr/bin/quelm-sdk is linked statically. The Files paragraphs after
 the first name the libraries linked into it, by the Debian packages they were
 built from, not files of this package.

Files: *
Copyright: the quelm-sdk developers
License: Apache-2.0
 Licensed under the Apache License, Version 2.0. On Debian systems, the full
 text of the licence is in /usr/share/common-licenses/Apache-2.0.
"""

LGPL_NOTICE = ("This library is free software; you can redistribute it and/or modify it under the terms of the "
               "GNU Lesser General Public License as published by the Free Software Foundation; either version "
               "2.1 of the License, or (at your option) any later version. On Debian systems, the full text of "
               "the licence is in /usr/share/common-licenses/LGPL-2.1. Debian's copyright file of the library "
               "follows.")
GPL_NOTICE = ("These libraries are free software; you can redistribute them and/or modify them under the terms "
              "of the GNU General Public License as published by the Free Software Foundation; either version 3 "
              "of the License, or (at your option) any later version, with the GCC Runtime Library Exception, "
              "version 3.1, below. On Debian systems, the full text of the GPL is in "
              "/usr/share/common-licenses/GPL-3.")


def sections(notices):
    """[(title, body)] of the notices: a title is a line underlined with "="."""
    lines = notices.split("\n")
    starts = [i for i in range(len(lines) - 1) if lines[i] and re.fullmatch(r"=+", lines[i + 1])
              and len(lines[i + 1]) == len(lines[i])]
    return [(lines[s], "\n".join(lines[s + 2:(starts[n + 1] if n + 1 < len(starts) else len(lines))]).strip("\n"))
            for n, s in enumerate(starts)]


def field_text(text):
    """A multi-line field's continuation lines: one blank before each, "."
    for an empty line."""
    return "\n".join(" " + line.rstrip() if line.strip() else " ." for line in text.split("\n"))


def wrap(text):
    words, lines, line = text.split(), [], ""
    for word in words:
        if line and len(line) + 1 + len(word) > 78:
            lines.append(line)
            line = word
        else:
            line = f"{line} {word}" if line else word
    return "\n".join(lines + [line])


def paragraphs(notices):
    out = []
    for title, body in sections(notices):
        if title.startswith("libyaml "):
            copyright_lines = [l for l in body.split("\n") if l.startswith("Copyright")]
            licence = "\n".join(l for l in body.split("\n") if not l.startswith("Copyright")).strip("\n")
            holders = "\n".join(" " + l.removeprefix("Copyright (c) ") for l in copyright_lines).lstrip()
            out.append(f"Files: libyaml/*\nCopyright: {holders}\nLicense: Expat\n{field_text(licence)}")
        elif title.startswith("GNU C Library (glibc)"):
            debian_copyright = body.split("Debian's copyright file of the library:", 1)[1].strip("\n")
            out.append("Files: glibc/*\nCopyright: Free Software Foundation, Inc. and others\n"
                       f"License: LGPL-2.1+\n{field_text(wrap(LGPL_NOTICE) + chr(10) * 2 + debian_copyright)}")
        elif title == "GNU Lesser General Public License, version 2.1":
            continue  # the text Debian keeps in common-licenses, which the glibc paragraph names
        elif title.startswith("GCC's runtime libraries"):
            exception = body.split(":\n", 1)[1].strip("\n")
            out.append("Files: libstdc++/* libgcc/*\nCopyright: Free Software Foundation, Inc.\n"
                       "License: GPL-3+ with GCC-Runtime-3.1 exception\n"
                       f"{field_text(wrap(GPL_NOTICE) + chr(10) * 2 + exception)}")
        else:
            raise SystemExit(f"dist-deb-copyright: a section of the notices it does not know: {title!r}")
    return out


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as f:
        notices = f.read()
    sys.stdout.write("\n\n".join([HEADER.rstrip("\n")] + paragraphs(notices)) + "\n")


if __name__ == "__main__":
    main()

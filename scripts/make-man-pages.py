#!/usr/bin/env python3
"""Writes the manual pages of quelm-sdk, one a command of its command tree:
quelm-sdk.1, quelm-sdk-generate.1, quelm-sdk-generate-chart.1, ...

usage: make-man-pages.py LISTING VERSION DATE OUT_DIR

LISTING is the command_tree_manual program (tests/listing), which prints the
tree as the tool builds it: synopsis, descriptions, examples, commands and
the flag table exactly as --help prints it. What the tree cannot say (exit
statuses, files, further examples) is written here, per command; a command
of the tree without that text stops the run, so the pages never fall behind
the tree. DATE is a Unix time (SOURCE_DATE_EPOCH), printed as the pages' date.
"""

import datetime
import json
import os
import re
import subprocess
import sys
import textwrap

ROOT = "quelm-sdk"

STATUS_HELP = ("0", "The help was shown.")
STATUS_USAGE = ("2", "A command-line error: an unknown command, flag or help topic, a flag without "
                     "its value, a bad switch value or a stray word. \\fBError:\\fR and the usage "
                     "(or a pointer to \\fB\\-\\-help\\fR) go to standard error; nothing is read or made.")


def status_generated(kind):
    return ("0", f"Success: \\fB{kind} created successfully\\fR on standard output, or the help.")


STATUS_FAILED = ("1", "The generation was refused or failed: one line, \\fIYYYY/MM/DD HH:MM:SS\\fR "
                      "\\fBerror:\\fR \\fI...\\fR, on standard error. Files written before the failure stay.")

READS_TEMPLATES = ("templates/", "The templates, read from the working directory "
                                  "(\\fIcontribute/developer-guide\\fR of the repository).")
READS_ATTRIBUTES = ("attribute.yaml", "The attribute file named by \\fB\\-f\\fR: one YAML document that "
                                       "describes the experiment; \\fBname\\fR and \\fBcategory\\fR are required.")
REPOSITORY = ("The repository root is the working directory's grandparent; it must already hold "
              "\\fIexperiments/\\fR, \\fIchaoslib/quelm/\\fR and \\fIpkg/\\fR.")

# Per command path: what DESCRIPTION adds to the tree's own text, the exit
# statuses, the files read and written, and examples beyond the tree's.
TEXTS = {
    "quelm-sdk": {
        "summary": "scaffolding for a new chaos experiment",
        "description": [
            "Generates the Go sources, test manifest and chart metadata of a new chaos experiment "
            "from an attribute file, into the repository whose \\fIcontribute/developer-guide\\fR "
            "it is run from. The templates are the repository's, so the tool runs from there "
            "whatever copy of it is installed.",
        ],
        "status": [STATUS_HELP, STATUS_USAGE],
        "files": [READS_TEMPLATES],
        "examples": ["quelm-sdk help generate chart"],
    },
    "quelm-sdk generate": {
        "description": ["Groups the two generators. With no command, or a word that names neither, "
                        "it shows this help."],
        "status": [STATUS_HELP, STATUS_USAGE],
        "files": [],
        "examples": ["quelm-sdk generate --help"],
    },
    "quelm-sdk generate experiment": {
        "description": [
            "Writes the experiment's Go sources, its chaos library, environment and types packages "
            "and its test manifest. " + REPOSITORY,
            "A name that another category already uses for its experiment is refused, since both "
            "would share one chaos library. Generating the same name in the same category again "
            "rewrites the files in place.",
        ],
        "status": [status_generated("experiment"), STATUS_FAILED, STATUS_USAGE],
        "files": [
            READS_ATTRIBUTES, READS_TEMPLATES,
            ("../../experiments/CATEGORY/NAME/experiment/NAME.go", "Written: the experiment."),
            ("../../experiments/CATEGORY/NAME/test/test.yml", "Written: its test manifest."),
            ("../../chaoslib/quelm/NAME/lib/NAME.go", "Written: its chaos library."),
            ("../../pkg/CATEGORY/NAME/environment/environment.go", "Written: its environment."),
            ("../../pkg/CATEGORY/NAME/types/types.go", "Written: its types."),
        ],
        "examples": ["quelm-sdk generate experiment --file attribute.yaml"],
    },
    "quelm-sdk generate chart": {
        "description": [
            "Writes the chart metadata of the experiment and of its category, as "
            "\\fB\\-t\\fR chooses: \\fBcategory\\fR, \\fBexperiment\\fR or \\fBall\\fR (both). "
            "Any other value, letter case included, is refused before anything is made. " + REPOSITORY,
        ],
        "status": [status_generated("chart"), STATUS_FAILED, STATUS_USAGE],
        "files": [
            READS_ATTRIBUTES, READS_TEMPLATES,
            ("icons/k8s.png", "The default icon, read from the working directory."),
            ("../../experiments/CATEGORY/NAME/charts/",
             "Written with \\fB\\-t category\\fR or \\fBall\\fR: \\fICATEGORY.chartserviceversion.yaml\\fR, "
             "\\fICATEGORY.package.yaml\\fR and \\fIicons/CATEGORY.png\\fR; with \\fB\\-t experiment\\fR or "
             "\\fBall\\fR: \\fINAME.chartserviceversion.yaml\\fR, \\fIexperiment.yaml\\fR, \\fIrbac.yaml\\fR, "
             "\\fIengine.yaml\\fR and \\fIicons/NAME.png\\fR."),
        ],
        "examples": ["quelm-sdk generate chart -f attribute.yaml -t category"],
    },
    "quelm-sdk help": {
        "description": [],
        "status": [STATUS_HELP, ("2", "The first word names no command: \\fBUnknown help topic\\fR "
                                      "and the usage on standard error. A later word that names "
                                      "none shows the help of the command before it.")],
        "files": [],
        "examples": ["quelm-sdk help generate experiment"],
    },
}


def page_name(path):
    return path.replace(" ", "-")


def roff_page_name(path):
    return page_name(path).replace("-", "\\-")


def text(paragraph):
    """Running text, in lines short enough for any terminal's source view:
    backslashes kept as written (the texts above use roff escapes on
    purpose), a leading control character neutralised."""
    lines = textwrap.wrap(paragraph, 78, break_long_words=False, break_on_hyphens=False) or [""]
    return "\n".join("\\&" + line if line[:1] in (".", "'") else line for line in lines)


def literal(line):
    """A line shown as it is: the tree's own texts, commands in examples."""
    line = line.replace("\\", "\\e").replace("-", "\\-")
    return text(line)


def flag_texts(table):
    """{long name: (left column, help)} from the flag table as --help prints it."""
    texts = {}
    for line in table.splitlines():
        match = re.match(r"^  ((?:-(\w), )?--([\w-]+)(?: (\w+))?)\s{2,}(.*)$", line) or \
            re.match(r"^  ((?:    )?--([\w-]+)(?: (\w+))?)\s{2,}(.*)$", line)
        if not match:
            raise SystemExit(f"make-man-pages: a flag line it cannot read: {line!r}")
        groups = match.groups()
        texts[groups[-3]] = (groups[0], groups[-1])
    return texts


def flag_term(flag, value_word):
    parts = []
    if flag["letter"]:
        parts.append(f"\\fB\\-{flag['letter']}\\fR")
    parts.append(f"\\fB\\-\\-{flag['name']}\\fR" + (f" \\fI{value_word}\\fR" if value_word else ""))
    return ", ".join(parts)


def render(command, tree, version, date):
    path = command["path"]
    texts = TEXTS.get(path)
    if texts is None:
        raise SystemExit(f"make-man-pages: no text for the command {path!r}: add it to TEXTS")
    name = page_name(path)
    summary = texts.get("summary") or command["summary"]
    roff_name = roff_page_name(path)
    out = [f'.TH {roff_name.upper()} 1 {date} "quelm-sdk {version}" "User Commands"',
           ".SH NAME", f"{roff_name} \\- {summary}", ".SH SYNOPSIS"]
    for i, line in enumerate(command["synopsis"]):
        if i:
            out.append(".br")
        out.append(literal(line))
    out.append(".SH DESCRIPTION")
    paragraphs = ([literal(line) for line in command["description"].splitlines()] if command["description"]
                  else [])
    for i, para in enumerate(paragraphs + [text(p) for p in texts["description"]]):
        if i:
            out.append(".PP")
        out.append(para)
    if command["commands"]:
        out.append(".SH COMMANDS")
        for child in command["commands"]:
            out += [".TP", f"\\fB{child['name']}\\fR", literal(child["summary"]),
                    f"See \\fB{page_name(path + ' ' + child['name'])}\\fR(1)."]
    out.append(".SH OPTIONS")
    shown = flag_texts(command["flag_table"])
    for flag in command["flags"]:
        left, help_text = shown[flag["name"]]
        value_word = left.split(" ")[-1] if flag["value"] else ""
        out += [".TP", flag_term(flag, value_word), literal(help_text)]
        if flag["required"]:
            out += [".br", "Required."]
    out.append(".SH EXIT STATUS")
    for status, meaning in texts["status"]:
        out += [".TP", f"\\fB{status}\\fR", text(meaning)]
    if texts["files"]:
        out.append(".SH FILES")
        for file, meaning in texts["files"]:
            out += [".TP", f"\\fI{literal(file)}\\fR", text(meaning)]
    examples = (["cd contribute/developer-guide"] + [line for line in command["example"].splitlines() if line]
                + texts["examples"])
    out += [".SH EXAMPLES", ".EX"] + [literal(line) for line in examples] + [".EE"]
    out.append(".SH SEE ALSO")
    related = [c["path"] for c in tree if c["path"] != path and (
        c["path"] == ROOT or path.startswith(c["path"] + " ")
        or (c["path"].startswith(path + " ") and c["path"].count(" ") == path.count(" ") + 1))]
    out.append(",\n".join(f".BR {roff_page_name(p)} (1)" for p in related))
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 5:
        raise SystemExit(__doc__)
    listing, version, epoch, out_dir = sys.argv[1:]
    tree = json.loads(subprocess.run([listing], capture_output=True, check=True, text=True).stdout)
    date = datetime.datetime.fromtimestamp(int(epoch), datetime.timezone.utc).strftime("%Y-%m-%d")
    unused = set(TEXTS) - {c["path"] for c in tree}
    if unused:
        raise SystemExit(f"make-man-pages: text for commands the tree does not have: {sorted(unused)}")
    os.makedirs(out_dir, exist_ok=True)
    for command in tree:
        with open(os.path.join(out_dir, page_name(command["path"]) + ".1"), "w", encoding="utf-8") as f:
            f.write(render(command, tree, version, date))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The completion scripts of bash, zsh and fish, asked through their own
shells, against the command tree itself.

usage: shell_completion_test.py [EMULATOR...] COMMAND_TREE_LISTING

COMMAND_TREE_LISTING prints the tree as a run sees it: every command with its
commands and flags. From it come the questions (the commands after each
command, its flags after "-", a value flag's values) and the answers every
shell must give, so a command or flag added to the tree without its
completion fails here.
"""

import fcntl
import os
import pty
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time
import unittest

SOURCE_DIR = os.environ.get("QUELM_SOURCE_DIR", os.path.join(os.path.dirname(__file__), ".."))
TOOL_DIR = os.path.join(SOURCE_DIR, "contribute", "developer-guide")
SCRIPTS = {shell: os.path.join(TOOL_DIR, "quelm-sdk." + shell + "-completion") for shell in ("bash", "zsh", "fish")}
# The listing program, after the emulator that runs it in a cross build.
LISTING = []
# The values the generator gives a meaning to (every other one writes no
# chart file); the tree knows only the default.
CHART_TYPES = ["all", "category", "experiment"]
# The files in the scratch folder that the questions run in.
FILES = ["attribute.yaml", "other.yaml"]


def command_tree():
    """{command path after the root's name: (commands, flags)}; a flag that
    takes a value ends in "="."""
    listed = subprocess.run(LISTING, capture_output=True, text=True, check=True).stdout
    tree = {}
    for line in listed.splitlines():
        path, commands, flags = line.split("\t")
        words = tuple(path.split()[1:])
        tree[words] = (commands.split()[1:], flags.split()[1:])
    return tree


def questions(tree):
    """(words before the cursor, word at the cursor, the candidates wanted)."""
    asked = []
    for path, (commands, flags) in tree.items():
        if path[:1] == ("help",):
            continue
        asked.append((path, "", sorted(commands)))
        asked.append((path, "-", sorted(flag.rstrip("=") for flag in flags)))
        for flag in flags:
            if flag == "--type=" or flag == "-t=":
                asked.append((path + (flag[:-1],), "", CHART_TYPES))
                asked.append((path + (flag[:-1],), "c", ["category"]))
            elif flag == "--file=" or flag == "-f=":
                asked.append((path + (flag[:-1],), "", FILES))
                asked.append((path + (flag[:-1],), "att", ["attribute.yaml"]))
            elif flag.endswith("="):
                raise AssertionError(f"no question for the values of {flag} on {path}")
        # The help command names the same commands, but never itself.
        help_flags = sorted(flag.rstrip("=") for flag in tree[("help",)][1])
        asked.append((("help",) + path, "", sorted(c for c in commands if c != "help")))
        asked.append((("help",) + path, "-", help_flags))
    return asked


def ask_bash(before, cursor, cwd):
    script = ('source "$1"; shift; COMP_WORDS=(quelm-sdk "$@"); COMP_CWORD=$#; _quelm_sdk; '
              'printf "%s\\n" "${COMPREPLY[@]}"')
    out = subprocess.run(["bash", "-c", script, "bash", SCRIPTS["bash"], *before, cursor], cwd=cwd,
                         capture_output=True, text=True, check=True, timeout=30).stdout
    return sorted(line for line in out.splitlines() if line)


def ask_fish(before, cursor, cwd):
    line = " ".join(("quelm-sdk",) + before + (cursor,))
    out = subprocess.run(["fish", "--no-config", "-c", 'source $argv[1]; complete -C $argv[2]',
                          SCRIPTS["fish"], line], cwd=cwd, capture_output=True, text=True, check=True,
                         timeout=30).stdout
    return sorted(entry.split("\t")[0] for entry in out.splitlines() if entry)


class Zsh:
    """An interactive zsh on a terminal of its own, where a tab runs the
    completion system and every candidate it adds is printed."""

    SETUP = r"""
PS1='' PROMPT='' RPROMPT=''
unsetopt zle_bracketed_paste 2>/dev/null
%(fpath)s
autoload -U compinit && compinit -u -D
compadd() {
  # The forms that only fill the caller's arrays add nothing.
  if [[ ${@[1,(i)(-|--)]} == *-(O|A|D)\ * ]]; then builtin compadd "$@"; return; fi
  local -a hits
  builtin compadd -O hits "$@"
  local hit
  for hit in $hits; do print -r -- "CANDIDATE:$IPREFIX$hit"; done
  builtin compadd "$@"
}
finish() { print -r -- "COMPLETION-$((40 + 2))"; }
bindkey '^I' complete-word
%(source)s
print -r -- "READY-$((40 + 2))"
"""

    def __init__(self, cwd, from_fpath=False):
        """The script is sourced, or else autoloaded as _quelm-sdk from a
        folder of $fpath, the two ways to load it."""
        if from_fpath:
            functions = os.path.join(cwd, ".zsh-functions")
            os.makedirs(functions, exist_ok=True)
            shutil.copy(SCRIPTS["zsh"], os.path.join(functions, "_quelm-sdk"))
            loading = {"fpath": f"fpath=({functions} $fpath)", "source": ""}
        else:
            loading = {"fpath": "", "source": f"source {SCRIPTS['zsh']}"}
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(cwd)
            os.execvpe("zsh", ["zsh", "-f", "-i"], dict(os.environ, TERM="dumb", HOME=cwd))
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 250, 0, 0))
        # zsh drops what was typed before its line editor started: first a
        # line to see it answer, then the set-up from a file, in one line.
        os.write(self.fd, b"print -r -- STARTED-$((40 + 2))\n")
        self.read_until("STARTED-42")
        setup = os.path.join(cwd, ".zsh-completion-setup")
        with open(setup, "w", encoding="utf-8") as f:
            f.write(self.SETUP % loading)
        os.write(self.fd, f"source {setup}\n".encode())
        self.read_until("READY-42")

    def close(self):
        os.kill(self.pid, signal.SIGKILL)
        os.waitpid(self.pid, 0)
        os.close(self.fd)

    def read_until(self, marker):
        seen = b""
        deadline = time.monotonic() + 30
        while marker.encode() not in seen:
            ready, _, _ = select.select([self.fd], [], [], max(0.0, deadline - time.monotonic()))
            if not ready:
                raise AssertionError(f"zsh said no {marker}: {seen[-2000:]!r}")
            seen += os.read(self.fd, 65536)
        return seen.decode(errors="replace")

    def ask(self, before, cursor):
        # The completion system runs these hooks once, then forgets them.
        os.write(self.fd, b"comppostfuncs=(finish); print -r -- ASKING-$((40 + 2))\n")
        self.read_until("ASKING-42")
        line = " ".join(("quelm-sdk",) + before + (cursor,))
        os.write(self.fd, line.encode() + b"\t")
        said = self.read_until("COMPLETION-42")
        # Clear the line for the next question.
        os.write(self.fd, b"\x15")
        return sorted(set(re.findall(r"CANDIDATE:([^\r\n]*)", said)))


class CompletionTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="quelm-completion-")
        cls.addClassCleanup(shutil.rmtree, cls.scratch, ignore_errors=True)
        for name in FILES:
            open(os.path.join(cls.scratch, name), "w").close()
        cls.tree = command_tree()
        cls.questions = questions(cls.tree)

    def check(self, ask):
        for before, cursor, wanted in self.questions:
            with self.subTest(line=" ".join(("quelm-sdk",) + before + (cursor + "<TAB>",))):
                self.assertEqual(ask(before, cursor), wanted)

    def test_the_questions_cover_the_tree(self):
        self.assertEqual(sorted(self.tree), [(), ("generate",), ("generate", "chart"), ("generate", "experiment"),
                                             ("help",)])
        self.assertIn((("generate", "chart"), "-", ["--file", "--help", "--type", "-f", "-h", "-t"]),
                      self.questions)

    def test_values_after_equals_sign(self):
        # bash splits the word at "=" (its own test covers that); these two
        # complete the value inside it.
        shell = Zsh(self.scratch)
        try:
            for ask in (shell.ask, lambda before, cursor: ask_fish(before, cursor, self.scratch)):
                for flag, cursor, wanted in (("--type", "c", "category"), ("-t", "e", "experiment"),
                                             ("--file", "att", "attribute.yaml"), ("-f", "oth", "other.yaml")):
                    with self.subTest(ask=ask, flag=flag):
                        self.assertEqual(ask(("generate", "chart"), f"{flag}={cursor}"), [f"{flag}={wanted}"])
        finally:
            shell.close()

    def test_bash(self):
        self.check(lambda before, cursor: ask_bash(before, cursor, self.scratch))

    def test_fish(self):
        self.check(lambda before, cursor: ask_fish(before, cursor, self.scratch))

    def test_zsh(self):
        for from_fpath in (False, True):
            shell = Zsh(self.scratch, from_fpath)
            try:
                self.check(shell.ask)
            finally:
                shell.close()


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    LISTING, sys.argv[1:] = sys.argv[1:], []
    unittest.main(verbosity=2)

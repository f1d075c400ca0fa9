#!/usr/bin/env bash
# Makes build/dist-src the tree that make dist builds: HEAD's, or, when
# tracked files have uncommitted changes, that of the commit `git stash
# create` makes of them (HEAD's tree with the work tree's tracked files; the
# work tree, the index and the stash list stay as they are). It says so, and
# the release is then named VERSION-dirty. Untracked files never get in.
# The copy keeps its own index, build/dist-src.index, so that a new commit
# rewrites only the files it changed and the builds stay incremental; a copy
# changed since is made afresh. Prints the release's name: VERSION (of the
# copy's project()) or VERSION-dirty; then the commit's id.
#   scripts/dist-source.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
src=build/dist-src
index=$root/build/dist-src.index

git_src() { GIT_INDEX_FILE=$index git --work-tree="$root/$src" "$@"; }

commit_to_build() {
  if git diff --quiet HEAD --; then
    git rev-parse HEAD
    return
  fi
  {
    echo "dist: the work tree has uncommitted changes; the archives are built from them and named -dirty:"
    git status --short --untracked-files=no
  } >&2
  GIT_AUTHOR_NAME=dist GIT_AUTHOR_EMAIL=dist@localhost GIT_COMMITTER_NAME=dist GIT_COMMITTER_EMAIL=dist@localhost \
    git stash create "make dist"
}

export_tree() {
  if [ -d "$src" ] && ! { [ -f "$index" ] && git_src update-index -q --refresh && git_src diff-files --quiet &&
      [ -z "$(git_src ls-files --others)" ]; }; then
    rm -rf "$src" "$index"
  fi
  mkdir -p "$src"
  git_src read-tree --reset -u "$1"
}

commit=$(commit_to_build)
dirty=
[ "$commit" = "$(git rev-parse HEAD)" ] || dirty=-dirty
if [ -n "$(git ls-files --others --exclude-standard)" ]; then
  echo "dist: untracked files in the work tree are left out" >&2
fi
export_tree "$commit"
echo "$(cmake -DFILE="$src/CMakeLists.txt" -P "$src/cmake/project-version.cmake")$dirty"
echo "$commit"

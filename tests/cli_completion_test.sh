#!/usr/bin/env bash
# The bash completion script offers the tree's words, flags and values.
set -u
source "${QUELM_SOURCE_DIR:?}/contribute/developer-guide/quelm-sdk.bash-completion"

failures=0
# expect "WANTED" WORD...: completes the last word of `quelm-sdk WORD...`.
expect() {
  local wanted=$1
  shift
  COMP_WORDS=(quelm-sdk "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  _quelm_sdk
  local got="${COMPREPLY[*]}"
  if [[ $got != "$wanted" ]]; then
    echo "FAIL: quelm-sdk $* -> [$got], want [$wanted]" >&2
    failures=$((failures + 1))
  fi
}

expect "generate help" ""
expect "generate" g
expect "chart experiment" generate ""
expect "chart" generate c
expect "--help -h" generate -
expect "--file -f --type -t --help -h" generate chart -
expect "--file -f --help -h" generate experiment -
expect "all category experiment" generate chart -t ""
expect "category" generate chart --type = c
expect "all category experiment" generate chart --type =
expect "chart experiment" -f a.yaml generate ""
expect "chart experiment" -f generate generate ""
expect "generate" help ""
expect "chart experiment" help generate ""
expect "" generate chart -- ""

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
touch "$scratch/attribute.yaml" "$scratch/other.yaml"
cd "$scratch" || exit 1
expect "attribute.yaml" generate chart -f att
expect "attribute.yaml" generate experiment --file = att
expect "attribute.yaml other.yaml" generate experiment -f ""

[[ $failures -eq 0 ]] && echo "completion: all cases pass"
exit $((failures > 0))

# Sourced by the whole-process benchmarks.
#
#   scratch_guide WORK SRC   makes WORK/repo with the levels the tool writes
#                            below and its contribute/developer-guide, whose
#                            templates/ holds a trivial template ({{.Name}})
#                            for every template of SRC; prints that folder
#   pin                      the command prefix that runs a program on one
#                            processor of this script's (empty without taskset)
#
# Both programs of a comparison run on one processor, so that moving between
# processors, and what else the machine runs on the others, weigh on neither.
scratch_guide() {
  local guide=$1/repo/contribute/developer-guide template
  mkdir -p "$guide/templates" "$1/repo/experiments" "$1/repo/chaoslib/quelm" "$1/repo/pkg"
  for template in "$2"/contribute/developer-guide/templates/*.tmpl; do
    echo '{{.Name}}' >"$guide/templates/$(basename "$template")"
  done
  echo "$guide"
}

pin=()
if command -v taskset >/dev/null 2>&1; then
  pin=(taskset -c "$(taskset -pc $$ | sed 's/.*: //; s/[-,].*//')")
fi

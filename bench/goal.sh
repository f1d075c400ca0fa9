# Sourced by the benchmark scripts: one line per goal, in the form that
# scripts/run-benchmarks.sh gathers for its summary.
#
#   goal WHAT VALUE BOUND [UNIT]   VALUE against the goal of at most BOUND
#
#   bound WHAT VALUE BOUND [UNIT]  VALUE against the bound of at most BOUND
#
# A goal is for timings: a missed goal is a reading, not a failure (the
# machine may be busy), so the status is 0 either way. What does not depend
# on the machine's load, the decode's peak memory, has a bound instead: the
# status is 1 when VALUE exceeds it (bench/yaml_bench_memory.cc prints the
# same forms), and a bound exceeded fails `make bench`.
goal() {
  awk -v what="$1" -v value="$2" -v bound="$3" -v unit="${4:-}" 'BEGIN {
    printf "%s %s %.2f%s (goal: at most %.2f%s)\n",
      (value + 0 <= bound + 0 ? "goal met:   " : "GOAL MISSED:"), what, value, unit, bound, unit
  }'
}

bound() {
  awk -v what="$1" -v value="$2" -v bound="$3" -v unit="${4:-}" 'BEGIN {
    kept = value + 0 <= bound + 0
    printf "%s %s %.2f%s (bound: at most %.2f%s)\n",
      (kept ? "bound kept:    " : "BOUND EXCEEDED:"), what, value, unit, bound, unit
    exit !kept
  }'
}

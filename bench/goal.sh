# Sourced by the benchmark scripts: one line per goal, in the form that
# scripts/run-benchmarks.sh gathers for its summary.
#
#   goal WHAT VALUE BOUND [UNIT]   VALUE against the goal of at most BOUND
#
# A missed goal is a reading, not a failure (the machine may be busy), so
# the status is 0 either way.
goal() {
  awk -v what="$1" -v value="$2" -v bound="$3" -v unit="${4:-}" 'BEGIN {
    printf "%s %s %.2f%s (goal: at most %.2f%s)\n",
      (value + 0 <= bound + 0 ? "goal met:   " : "GOAL MISSED:"), what, value, unit, bound, unit
  }'
}

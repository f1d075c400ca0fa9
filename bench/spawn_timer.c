/* Times whole processes, interleaved so that both sides see the same machine.
 *
 *   spawn_timer RUNS -- COMMAND_A... -- COMMAND_B...
 *
 * Runs A and B alternately RUNS times each (output to /dev/null, in the
 * current directory) and prints the median wall time of each in
 * microseconds and their ratio A/B; then the same for the processor time
 * (user and system) each spent, which a loaded machine disturbs less, and
 * the median peak resident set of each in kilobytes. A failing run stops it. */

#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

extern char** environ;

static double run_once(char** argv, double* cpu_us, double* peak_kb) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  struct timespec start, end;
  clock_gettime(CLOCK_MONOTONIC, &start);
  pid_t pid;
  if (posix_spawn(&pid, argv[0], &actions, NULL, argv, environ) != 0) {
    perror(argv[0]);
    exit(1);
  }
  int status;
  struct rusage usage;
  wait4(pid, &status, 0, &usage);
  clock_gettime(CLOCK_MONOTONIC, &end);
  *peak_kb = (double)usage.ru_maxrss;
  *cpu_us = (double)(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 +
            (double)(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
  posix_spawn_file_actions_destroy(&actions);
  if (status != 0) {
    fprintf(stderr, "%s failed (status %d)\n", argv[0], status);
    exit(1);
  }
  return (double)(end.tv_sec - start.tv_sec) * 1e6 + (double)(end.tv_nsec - start.tv_nsec) / 1e3;
}

static int by_value(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

static double median(double* samples, int n) {
  qsort(samples, (size_t)n, sizeof *samples, by_value);
  return n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

int main(int argc, char** argv) {
  int split = 0;
  for (int i = 3; i < argc; ++i) {
    if (strcmp(argv[i], "--") == 0) split = i;
  }
  if (argc < 5 || strcmp(argv[2], "--") != 0 || split == 0) {
    fprintf(stderr, "usage: spawn_timer RUNS -- COMMAND_A... -- COMMAND_B...\n");
    return 2;
  }
  const int runs = atoi(argv[1]);
  char** a = argv + 3;
  char** b = argv + split + 1;
  argv[split] = NULL;
  double* times_a = calloc((size_t)runs, sizeof(double));
  double* times_b = calloc((size_t)runs, sizeof(double));
  double* cpus_a = calloc((size_t)runs, sizeof(double));
  double* cpus_b = calloc((size_t)runs, sizeof(double));
  double* peaks_a = calloc((size_t)runs, sizeof(double));
  double* peaks_b = calloc((size_t)runs, sizeof(double));
  run_once(a, cpus_a, peaks_a);  // warm the caches on both sides first
  run_once(b, cpus_b, peaks_b);
  for (int i = 0; i < runs; ++i) {
    times_a[i] = run_once(a, &cpus_a[i], &peaks_a[i]);
    times_b[i] = run_once(b, &cpus_b[i], &peaks_b[i]);
  }
  const double ma = median(times_a, runs), mb = median(times_b, runs);
  const double ca = median(cpus_a, runs), cb = median(cpus_b, runs);
  printf("%-10s %8.0f us\n%-10s %8.0f us\nratio      %8.2fx\n", "tool", ma, "floor", mb, ma / mb);
  printf("tool cpu   %8.0f us\nfloor cpu  %8.0f us\ncpu ratio  %8.2fx\n", ca, cb, ca / cb);
  printf("tool peak  %8.0f KB\nfloor peak %8.0f KB\n", median(peaks_a, runs), median(peaks_b, runs));
  free(times_a);
  free(times_b);
  free(cpus_a);
  free(cpus_b);
  free(peaks_a);
  free(peaks_b);
  return 0;
}

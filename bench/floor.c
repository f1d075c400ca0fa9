/* The bare floor of one tool run: the same system work with nothing else.
 *
 *   floor experiment|chart ROOT REFERENCE
 *
 * Run from ROOT/contribute/developer-guide like the tool. Reads the attribute
 * file, makes the same directories (stat, then mkdir), and for every output
 * reads one file (REFERENCE/<output>, in place of the template the tool
 * reads) and replaces the same path with the same bytes, whole, as the tool
 * must: a new file beside it, renamed over it; in chart mode it spawns the
 * same two "cp" processes with captured output, each copying to a new file
 * that is then renamed over the icon. No parsing, no rendering, no checks,
 * no C++ runtime. */

#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

/* posix_spawn takes the environment as an explicit argument, so cp gets this process's own. */
extern char** environ;

static const char* root;
static const char* reference;
/* One file's bytes at a time: read_all fills it from the start, and render must write them out
   before the next read. copy_icon uses it as scratch space for output it discards. */
static char buffer[1 << 20];

/* Makes one level only, and only when stat reports that nothing is there, so callers must name a
   parent before its child. */
static void make_dir(const char* relative) {
  char path[4096];
  struct stat st;
  snprintf(path, sizeof path, "%s/%s", root, relative);
  if (stat(path, &st) != 0 && errno == ENOENT) mkdir(path, 0755);
}

/* Each read lands behind the bytes already held, so a file that arrives in pieces ends up
   contiguous. The returned size is the only mark of where this file ends, since older bytes may
   follow it in the buffer. */
static size_t read_all(const char* path) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  size_t size = 0;
  ssize_t n;
  if (fd < 0) {
    perror(path);
    exit(1);
  }
  while ((n = read(fd, buffer + size, sizeof buffer - size)) > 0) size += (size_t)n;
  close(fd);
  return size;
}

/* A name for the new file in the folder of `path`. */
static void temporary_beside(const char* path, char* temporary, size_t size) {
  const char* slash = strrchr(path, '/');
  snprintf(temporary, size, "%.*s/.floor-%d.tmp", (int)(slash - path), path, (int)getpid());
}

static void render(const char* relative) {
  char from[4096], to[4096];
  snprintf(from, sizeof from, "%s/%s", reference, relative);
  snprintf(to, sizeof to, "%s/%s", root, relative);
  size_t size = read_all(from);
  char temporary[4096];
  temporary_beside(to, temporary, sizeof temporary);
  int fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0 || write(fd, buffer, size) != (ssize_t)size || close(fd) != 0 || rename(temporary, to) != 0) {
    perror(to);
    exit(1);
  }
}

static void copy_icon(const char* relative) {
  char src[4096], dest[4096];
  snprintf(src, sizeof src, "%s/contribute/developer-guide/icons/k8s.png", root);
  snprintf(dest, sizeof dest, "%s/%s", root, relative);
  char temporary[4096];
  temporary_beside(dest, temporary, sizeof temporary);
  close(open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) exit(1);
  /* As the tool makes them: not every system has pipe2. */
  for (int i = 0; i < 2; ++i) {
    if (fcntl(out[i], F_SETFD, FD_CLOEXEC) != 0 || fcntl(err[i], F_SETFD, FD_CLOEXEC) != 0) exit(1);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  char* argv[] = {"cp", src, temporary, NULL};
  pid_t pid;
  if (posix_spawn(&pid, "/usr/bin/cp", &actions, NULL, argv, environ) != 0) exit(1);
  close(out[1]);
  close(err[1]);
  struct pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  while (fds[0].fd >= 0 || fds[1].fd >= 0) {
    poll(fds, 2, -1);
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd >= 0 && fds[i].revents && read(fds[i].fd, buffer, sizeof buffer) <= 0) {
        close(fds[i].fd);
        fds[i].fd = -1;
      }
    }
  }
  int status;
  waitpid(pid, &status, 0);
  if (status != 0 || rename(temporary, dest) != 0) exit(1);
}

/* Relies on main having made experiments/generic/pod-network-latency. Each directory is made
   before the file that goes into it. */
static void experiment(void) {
  make_dir("experiments/generic/pod-network-latency/experiment");
  render("experiments/generic/pod-network-latency/experiment/pod-network-latency.go");
  make_dir("chaoslib/quelm/pod-network-latency");
  make_dir("chaoslib/quelm/pod-network-latency/lib");
  render("chaoslib/quelm/pod-network-latency/lib/pod-network-latency.go");
  make_dir("pkg/generic");
  make_dir("pkg/generic/pod-network-latency");
  make_dir("pkg/generic/pod-network-latency/environment");
  make_dir("pkg/generic/pod-network-latency/types");
  render("pkg/generic/pod-network-latency/environment/environment.go");
  render("pkg/generic/pod-network-latency/types/types.go");
  make_dir("experiments/generic/pod-network-latency/test");
  render("experiments/generic/pod-network-latency/test/test.yml");
}

static void chart(void) {
  const char* charts = "experiments/generic/pod-network-latency/charts";
  char path[4096];
  make_dir(charts);
/* The comma expression formats the name and yields path: "rbac.yaml" becomes
   experiments/generic/pod-network-latency/charts/rbac.yaml. All uses share one buffer, so a result
   holds only until the next CHART. */
#define CHART(file) (snprintf(path, sizeof path, "%s/%s", charts, file), path)
  render(CHART("generic.chartserviceversion.yaml"));
  render(CHART("generic.package.yaml"));
  make_dir(CHART("icons/"));
  copy_icon(CHART("icons/generic.png"));
  /* The directory exists by now, so this costs a stat and no mkdir, as does the second icons/
     call. */
  make_dir(charts);
  render(CHART("pod-network-latency.chartserviceversion.yaml"));
  render(CHART("experiment.yaml"));
  render(CHART("rbac.yaml"));
  render(CHART("engine.yaml"));
  make_dir(CHART("icons/"));
  copy_icon(CHART("icons/pod-network-latency.png"));
#undef CHART
}

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: floor experiment|chart ROOT REFERENCE\n");
    return 2;
  }
  root = argv[2];
  reference = argv[3];
  /* Opened relative to the current directory, not through root. The bytes are dropped, as only the
     cost of reading counts. */
  read_all("attribute.yaml");
  make_dir("experiments/generic");
  make_dir("experiments/generic/pod-network-latency");
  if (strcmp(argv[1], "chart") == 0) {
    chart();
  } else {
    experiment();
  }
  puts(strcmp(argv[1], "chart") == 0 ? "chart created successfully" : "experiment created successfully");
  return 0;
}

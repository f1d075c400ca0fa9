/* The floor of decoding an attribute file as a whole process: read the file
 * into memory and take every libyaml event of it, with nothing else.
 *
 *   yaml_scan FILE
 *
 * Reads like the tool (one buffer sized by fstat), parses from memory,
 * deletes each event as it goes and prints the number of events. */

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <yaml.h>

static unsigned char* read_all(const char* path, size_t* size) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) {
    perror(path);
    exit(1);
  }
  size_t room = (size_t)st.st_size + 1;
  unsigned char* text = malloc(room);
  ssize_t n;
  *size = 0;
  while (text != NULL && (n = read(fd, text + *size, room - *size)) > 0) *size += (size_t)n;
  close(fd);
  if (text == NULL) exit(1);
  return text;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: yaml_scan FILE\n");
    return 2;
  }
  size_t size;
  unsigned char* text = read_all(argv[1], &size);
  yaml_parser_t parser;
  if (!yaml_parser_initialize(&parser)) return 1;
  yaml_parser_set_input_string(&parser, text, size);
  size_t events = 0;
  for (;;) {
    yaml_event_t event;
    if (!yaml_parser_parse(&parser, &event)) {
      fprintf(stderr, "%s: line %zu: %s\n", argv[1], parser.problem_mark.line + 1, parser.problem);
      return 1;
    }
    const int end = event.type == YAML_STREAM_END_EVENT;
    yaml_event_delete(&event);
    ++events;
    if (end) break;
  }
  yaml_parser_delete(&parser);
  free(text);
  printf("%zu events\n", events);
  return 0;
}

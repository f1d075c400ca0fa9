// Writes the large attribute file of the yaml benchmarks to a path, for the
// whole-process comparison (bench/decode_process_bench.sh).
//
//   yaml_bench_file PATH [PERMISSIONS]      50,000 permissions (some 10 MB) by default
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/yaml_bench_data.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: yaml_bench_file PATH [PERMISSIONS]\n");
    return 2;
  }
  const std::string text = LargeAttributeFile(argc == 3 ? std::atoi(argv[2]) : 50000);
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr || std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}

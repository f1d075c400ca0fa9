// The heavy render as a whole: read the template file, parse, execute, write
// the output file; the record is built before the clock starts. Compared with
// the reference engine by template_bench_compare.sh.
//
//   template_bench_render TEMPLATE OUTPUT MAINTAINERS REPEATS

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/template_bench_data.h"
#include "gotemplate/template.h"

namespace {

bool ReadFile(const char* path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  *text = std::move(s).str();
  return static_cast<bool>(in);
}

bool WriteFile(const char* path, const std::string& text) {
  std::FILE* f = std::fopen(path, "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// One render; the output's size, or -1 after printing the failure.
long Render(const char* template_path, const char* output_path, const format::Value& data) {
  std::string text;
  if (!ReadFile(template_path, &text)) {
    std::fprintf(stderr, "cannot read %s\n", template_path);
    return -1;
  }
  gotemplate::Template t;
  errors::Error err = gotemplate::Template::Parse(BaseName(template_path), text, &t);
  std::string out;
  if (!err) err = t.Execute(data, &out);
  if (err) {
    std::fprintf(stderr, "%s\n", err.message().c_str());
    return -1;
  }
  if (!WriteFile(output_path, out)) {
    std::fprintf(stderr, "cannot write %s\n", output_path);
    return -1;
  }
  return static_cast<long>(out.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: template_bench_render TEMPLATE OUTPUT MAINTAINERS REPEATS\n");
    return 2;
  }
  const gotemplate::sample::Experiment record = templatebench::BuildRecord(std::atoi(argv[3]));
  const format::Value data = gotemplate::sample::View(record);
  std::vector<double> times;
  long size = 0;
  for (int r = 0; r < std::atoi(argv[4]); ++r) {
    const auto start = std::chrono::steady_clock::now();
    size = Render(argv[1], argv[2], data);
    if (size < 0) return 1;
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  std::printf("c++  bytes=%ld best_ms=%.1f median_ms=%.1f\n", size, times.front(), times[times.size() / 2]);
  return 0;
}

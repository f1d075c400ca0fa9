#ifndef QUELM_CLI_SINK_H_
#define QUELM_CLI_SINK_H_

// Where a run of a command tree writes its text. The caller hands a run two
// sinks, one for help and handler output and one for errors; tests collect
// into strings, the program writes to its standard streams.

#include <cstdio>
#include <string>
#include <string_view>

namespace cli {

class Sink {
 public:
  virtual ~Sink() = default;
  virtual void Write(std::string_view text) = 0;
};

// Collects everything written, in order.
class StringSink final : public Sink {
 public:
  void Write(std::string_view text) override { text_.append(text); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Writes through to an open C stream (stdout, stderr), which it does not own.
class FileSink final : public Sink {
 public:
  explicit FileSink(std::FILE* file) : file_(file) {}
  void Write(std::string_view text) override;
  // Flushes the stream: 0 when everything written reached it, else the
  // errno value of the first write that failed.
  int Finish();

 private:
  std::FILE* file_;
  int failure_ = 0;
};

// The two sinks of one run.
struct Streams {
  Sink& out;  // help and handler output
  Sink& err;  // command-line errors
};

}  // namespace cli

#endif  // QUELM_CLI_SINK_H_

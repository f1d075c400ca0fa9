#ifndef QUELM_BENCH_TEMPLATE_BENCH_DATA_H_
#define QUELM_BENCH_TEMPLATE_BENCH_DATA_H_

// The record of the heavy render: `maintainers` maintainers (every seventh
// named Alice), twenty keywords with "kill" among them, and one permission
// per ten maintainers. template_bench_go/main.go builds the same record.

#include <string>

#include "gotemplate/sample_data.h"

namespace templatebench {

inline gotemplate::sample::Experiment BuildRecord(int maintainers) {
  gotemplate::sample::Experiment e = gotemplate::sample::Small();
  e.Keywords.clear();
  e.Maintainers.clear();
  e.Permissions.clear();
  for (int i = 0; i < 20; ++i) e.Keywords.push_back(i == 3 ? "kill" : "keyword-" + std::to_string(i));
  for (int i = 0; i < maintainers; ++i) {
    const std::string n = std::to_string(i);
    e.Maintainers.push_back({i % 7 == 0 ? "Alice" : "maintainer-" + n, "m" + n + "@example.io"});
  }
  for (int i = 0; i < maintainers / 10; ++i) {
    e.Permissions.push_back({{"", "apps"}, {"pods", "deployments", "pods/log"}, {"get", "list", "watch", "delete"}});
  }
  return e;
}

}  // namespace templatebench

#endif  // QUELM_BENCH_TEMPLATE_BENCH_DATA_H_

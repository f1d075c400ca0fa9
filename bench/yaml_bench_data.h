/*
 * Builds a YAML document in memory: a fixed head that ends by opening the permissions list, one
 * three-line entry per requested permission, and a closing key. The text depends on the count
 * alone, so separate programs can measure identical input.
 */
#ifndef QUELM_BENCH_YAML_BENCH_DATA_H_
#define QUELM_BENCH_YAML_BENCH_DATA_H_

// A large attribute file: the usual attributes and `permissions` RBAC rules,
// about 200 bytes each (50,000 make some 10 MB).

#include <string>

inline std::string LargeAttributeFile(int permissions) {
  std::string text =
      "name: pod-delete\nversion: 0.1.0\ncategory: generic\n"
      "description: \"Deletes a pod belonging to a deployment\"\n"
      "keywords: [pods, kubernetes, delete]\nplatforms:\n  - GKE\n  - Minikube\n"
      "auxiliaryappcheck: false\nmaturity: alpha\nprovider:\n  name: Quelm\npermissions:\n";
  // An entry with a five-digit index takes 197 bytes, so 210 each plus 100 for the 29-byte last
  // line lets the loop append without reallocating.
  text.reserve(text.size() + static_cast<std::size_t>(permissions) * 210 + 100);
  for (int i = 0; i < permissions; ++i) {
    // The index makes one API group differ in each entry: batch0, batch1 and so on.
    text += "  - apigroups: [\"\", \"apps\", \"batch";
    text += std::to_string(i);
    text +=
        "\"]\n"
        "    resources: [\"pods\", \"deployments\", \"jobs\", \"pods/log\", \"events\"]\n"
        "    verbs: [\"create\", \"delete\", \"get\", \"list\", \"patch\", \"update\", \"deletecollection\"]\n";
  }
  text += "minkubernetesversion: 1.12.0\n";
  return text;
}

#endif  // QUELM_BENCH_YAML_BENCH_DATA_H_

// Prints the attribute file's keys as the records' field tables declare
// them, one a line, for the tests that hold the editor schema to them:
//
//   name text
//   permissions records
//   permissions[].apigroups texts
//   provider record
//   provider.name text

#include <cstdio>
#include <string>
#include <string_view>

#include "types/experiment.h"
#include "yaml/schema.h"

namespace {

std::string_view KindWord(yaml::FieldKind kind) {
  switch (kind) {
    case yaml::FieldKind::kText:
      return "text";
    case yaml::FieldKind::kFlag:
      return "flag";
    case yaml::FieldKind::kTextList:
      return "texts";
    case yaml::FieldKind::kRecord:
      return "record";
    case yaml::FieldKind::kRecordList:
      return "records";
  }
  return "unknown";
}

void List(const yaml::RecordSchema& record, const std::string& prefix) {
  for (const yaml::Field& field : record.fields) {
    const std::string path = prefix + std::string(field.key);
    std::printf("%s %s\n", path.c_str(), std::string(KindWord(field.kind)).c_str());
    if (field.kind == yaml::FieldKind::kRecord) List(*field.record, path + ".");
    if (field.kind == yaml::FieldKind::kRecordList) List(*field.list->element, path + "[].");
  }
}

}  // namespace

int main() {
  List(types::kExperimentSchema, "");
  return 0;
}

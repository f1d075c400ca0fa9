/*
 * Loads an experiment record from YAML in two stages, reading the whole file into memory and then
 * decoding it against the experiment schema, with a separate message prefix for each stage.
 */
#include "generate_experiment/config.h"

#include <string>

#include "format/format.h"
#include "sys/file.h"
#include "yaml/decode.h"

namespace generate_experiment {

errors::Error getConfig(types::Experiment& experimentDetails, std::string_view attributeFile) {
  std::string yamlFile;
  if (errors::Error err = sys::ReadFile(attributeFile, &yamlFile)) {
    return errors::Error::New(format::Sprintf("Unable to read the yaml file, err: %v", err.message()));
  }
  if (errors::Error err = yaml::Decode(yamlFile, types::kExperimentSchema, &experimentDetails)) {
    return errors::Error::New(format::Sprintf("Unable to unmarshal, err: %v", err.message()));
  }
  return {};
}

}  // namespace generate_experiment

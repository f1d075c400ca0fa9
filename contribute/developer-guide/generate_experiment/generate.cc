#include "generate_experiment/generate.h"

namespace generate_experiment {

// Placeholder until the generator lands, so the command line links.
errors::Error GenerateExperiment(std::string_view, std::string_view, std::string_view) {
  return errors::Error::New("generator not built yet");
}

}  // namespace generate_experiment

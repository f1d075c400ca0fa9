#include "generate_experiment/render.h"

#include <string>

#include "gotemplate/template.h"
#include "sys/file.h"
#include "sys/replace.h"
#include "types/view.h"

namespace generate_experiment {

errors::Error generateFile(const types::Experiment& experimentDetails, std::string_view fileName,
                           std::string_view templatePath) {
  std::string text;
  if (errors::Error err = sys::ReadFile(templatePath, &text)) return err;
  const std::string_view templateName = templatePath.substr(templatePath.rfind('/') + 1);
  gotemplate::Template parsed;
  if (errors::Error err = gotemplate::Template::Parse(templateName, text, &parsed)) return err;
  std::string rendered;
  if (errors::Error err = parsed.Execute(types::View(experimentDetails), &rendered)) return err;
  return sys::ReplaceFile(fileName, rendered);
}

}  // namespace generate_experiment

/*
 * Writes the Go sources and the test manifest of an experiment. Each step builds a path one level
 * at a time, making every new directory before going deeper, because the directory helper does not
 * create parents. Only when the directories stand is the record rendered into the files. The steps
 * share no state beyond the record and the file system, and each relies on its base directory
 * being there already.
 */
#include "generate_experiment/experiment_steps.h"

#include <string>

#include "generate_experiment/directory.h"
#include "generate_experiment/render.h"

namespace generate_experiment {

errors::Error createExperiment(std::string_view experimentRootDIR, const types::Experiment& experimentDetails) {
  const std::string experimentDIR = std::string(experimentRootDIR) + "/experiment";
  if (errors::Error err = createDirectoryIfNotPresent(experimentDIR)) return err;
  // A Name of "pod-delete" gives {exp}/experiment/pod-delete.go.
  const std::string experimentFilePath = experimentDIR + "/" + experimentDetails.Name + ".go";
  return generateFile(experimentDetails, experimentFilePath, "./templates/experiment.tmpl");
}

// {root}/chaoslib/quelm must exist beforehand, as the first directory made here is the one below
// it. Name is used twice, for that directory and for the file inside lib. The category is not part
// of the path, so equal names in two categories meet in the same file.
errors::Error createChaosLib(std::string_view quelmRootDir, const types::Experiment& experimentDetails) {
  const std::string chaoslibRootDIR = std::string(quelmRootDir) + "/chaoslib/quelm/" + experimentDetails.Name;
  if (errors::Error err = createDirectoryIfNotPresent(chaoslibRootDIR)) return err;
  const std::string chaoslibDIR = chaoslibRootDIR + "/lib";
  if (errors::Error err = createDirectoryIfNotPresent(chaoslibDIR)) return err;
  const std::string chaoslibFilePath = chaoslibDIR + "/" + experimentDetails.Name + ".go";
  return generateFile(experimentDetails, chaoslibFilePath, "./templates/chaoslib.tmpl");
}

errors::Error createENV(std::string_view quelmRootDir, const types::Experiment& experimentDetails) {
  // Category comes first here, so {root}/pkg must exist and one category directory can hold
  // several experiments.
  const std::string experimentPKGDirectory = std::string(quelmRootDir) + "/pkg/" + experimentDetails.Category;
  if (errors::Error err = createDirectoryIfNotPresent(experimentPKGDirectory)) return err;
  const std::string experimentPKGSubDirectory = experimentPKGDirectory + "/" + experimentDetails.Name;
  if (errors::Error err = createDirectoryIfNotPresent(experimentPKGSubDirectory)) return err;
  const std::string environmentDIR = experimentPKGSubDirectory + "/environment";
  if (errors::Error err = createDirectoryIfNotPresent(environmentDIR)) return err;
  const std::string typesDIR = experimentPKGSubDirectory + "/types";
  if (errors::Error err = createDirectoryIfNotPresent(typesDIR)) return err;

  const std::string environmentFilePath = environmentDIR + "/environment.go";
  // If this render fails, types.go is not attempted, though its directory has been made.
  if (errors::Error err = generateFile(experimentDetails, environmentFilePath, "./templates/environment.tmpl")) {
    return err;
  }
  const std::string typesFilePath = typesDIR + "/types.go";
  return generateFile(experimentDetails, typesFilePath, "./templates/types.tmpl");
}

// The file name is fixed, so only the experiment root keeps the manifests of different experiments
// apart.
errors::Error createOkteto(std::string_view experimentRootDIR, const types::Experiment& experimentDetails) {
  const std::string testDIR = std::string(experimentRootDIR) + "/test";
  if (errors::Error err = createDirectoryIfNotPresent(testDIR)) return err;
  const std::string testDeploymentFilePath = testDIR + "/test.yml";
  return generateFile(experimentDetails, testDeploymentFilePath, "./templates/experiment_k8s_deployment.tmpl");
}

}  // namespace generate_experiment

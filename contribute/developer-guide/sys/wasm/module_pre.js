// The module's core (quelm.mjs): the variables a run is given replace
// emscripten's made-up environment (PATH=/, PWD=/, ...).
Module["preRun"] = (Module["preRun"] || []).concat(function () {
  var given = Module["quelmEnvironment"] || {};
  Object.keys(given).forEach(function (name) {
    ENV[name] = given[name];
  });
});

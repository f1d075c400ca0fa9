// The Node runner (quelm-sdk.js): the program sees the process's own
// environment and terminal, as a native program would. emscripten would
// otherwise hand it a made-up environment (USER=web_user, PATH=/, ...) and
// no terminal at all. Files are the real ones (NODERAWFS), standard output
// and error are descriptors 1 and 2, the exit status is the process's.
Module["preRun"] = (Module["preRun"] || []).concat(function () {
  // A name set to undefined is left out of the made-up defaults.
  ["USER", "LOGNAME", "PATH", "PWD", "HOME", "LANG", "_"].forEach(function (name) {
    ENV[name] = undefined;
  });
  Object.keys(process.env).forEach(function (name) {
    ENV[name] = process.env[name];
  });
  // A write to a pipe nobody reads kills a native program with SIGPIPE. Node
  // ignores that signal and cannot die of it, so the runner ends as a shell
  // reports such a death, with status 128 + 13, and says nothing.
  // emscripten cuts every name of a path opened to 255 characters, so that
  // a name too long would open another file (or none); the system refuses it.
  var open = FS.open;
  FS.open = function (path) {
    if (typeof path === "string" && path.split("/").some(function (name) {
      return Buffer.byteLength(name) > 255;
    })) {
      throw new FS.ErrnoError(ERRNO_CODES.ENAMETOOLONG);
    }
    return open.apply(this, arguments);
  };
  var write = FS.write;
  FS.write = function () {
    try {
      return write.apply(this, arguments);
    } catch (e) {
      if (e instanceof FS.ErrnoError && e.errno === ERRNO_CODES.EPIPE) process.exit(128 + 13);
      throw e;
    }
  };
});
// SIGINT, SIGTERM and SIGHUP are held back while the program runs, so that
// a file being replaced is never left as a temporary file: Node takes them
// as events, which wait until the program has returned. The run then ends
// as the first of them would have ended it, by the signal itself.
var quelmHeldSignal = null;
["SIGINT", "SIGTERM", "SIGHUP"].forEach(function (signal) {
  process.on(signal, function () {
    quelmHeldSignal = quelmHeldSignal || signal;
  });
});
Module["quit"] = function (status, toThrow) {
  process.exitCode = status;
  // After one more turn of Node's loop, which hands over a signal that came.
  setImmediate(function () {
    if (quelmHeldSignal) {
      process.removeAllListeners(quelmHeldSignal);
      process.kill(process.pid, quelmHeldSignal);
    }
    process.exit(status);
  });
  throw toThrow;
};
Module["quelmIsTerminal"] = function (fd) {
  return require("tty").isatty(fd);
};

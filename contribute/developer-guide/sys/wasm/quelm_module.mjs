// generate(): one run of the tool, in a file system of its own laid out as a
// repository, with the command line `generate MODE -f attribute.yaml [-t TYPE]`
// run from its contribute/developer-guide. bundle_module.py puts this after
// the core (createQuelmCore) and the constants QUELM_WASM_BASE64 and
// QUELM_SHIPPED, in quelm.mjs and quelm.js.

const kRoot = "/repo";
const kToolDir = kRoot + "/contribute/developer-guide";
const kAttributeFile = "attribute.yaml";
// The folders the tool expects to find, as in a checkout.
const kSkeleton = ["experiments", "chaoslib/quelm", "pkg", "contribute/developer-guide/templates",
                   "contribute/developer-guide/icons"];

function decodeBase64(text) {
  if (typeof atob === "function") {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }
  return new Uint8Array(Buffer.from(text, "base64"));
}

const utf8 = new TextEncoder();

// The shipped inputs, for a page to show and to reset to.
const shipped = Object.freeze({
  templates: Object.freeze({ ...QUELM_SHIPPED.templates }),
  templateNames: Object.freeze(Object.keys(QUELM_SHIPPED.templates).sort()),
  icon: decodeBase64(QUELM_SHIPPED.icon),
  attributeFile: QUELM_SHIPPED.attributeFile,
  schema: QUELM_SHIPPED.schema,
});

// Compiled once, instantiated afresh for every run: a run starts from a
// clean memory and file system, as a process does.
let compiled = null;
function compiledModule() {
  if (!compiled) compiled = WebAssembly.compile(decodeBase64(QUELM_WASM_BASE64));
  return compiled;
}

function asBytes(data) {
  if (typeof data === "string") return utf8.encode(data);
  if (data instanceof Uint8Array) return data;
  if (data instanceof ArrayBuffer) return new Uint8Array(data);
  if (ArrayBuffer.isView(data)) return new Uint8Array(data.buffer, data.byteOffset, data.byteLength);
  throw new TypeError("expected text or bytes");
}

function sameBytes(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
  return true;
}

// The inputs of a run, by path below the repository root.
function inputsOf(options) {
  const inputs = new Map();
  const templates = { ...QUELM_SHIPPED.templates, ...(options.templates || {}) };
  for (const [name, text] of Object.entries(templates)) {
    if (name.includes("/") || name === "" || name === "." || name === "..") {
      throw new TypeError("template name " + JSON.stringify(name) + " is not a file name");
    }
    inputs.set("contribute/developer-guide/templates/" + name, asBytes(text));
  }
  inputs.set("contribute/developer-guide/icons/k8s.png", options.icon ? asBytes(options.icon) : shipped.icon);
  inputs.set("contribute/developer-guide/" + kAttributeFile, asBytes(options.attributeFile ?? ""));
  return inputs;
}

function seed(FS, inputs) {
  for (const folder of kSkeleton) FS.mkdirTree(kRoot + "/" + folder);
  for (const [path, bytes] of inputs) {
    FS.writeFile(kRoot + "/" + path, bytes);
    FS.chmod(kRoot + "/" + path, 0o644);
  }
  // cp is looked up on PATH before it is done in-process.
  FS.mkdirTree("/usr/bin");
  FS.writeFile("/usr/bin/cp", "");
  FS.chmod("/usr/bin/cp", 0o755);
  FS.chdir(kToolDir);
}

// Every regular file below the root that the run made or changed, sorted
// by path.
function writtenFiles(FS, inputs) {
  const files = [];
  const walk = (relative) => {
    const absolute = relative ? kRoot + "/" + relative : kRoot;
    for (const name of FS.readdir(absolute).sort()) {
      if (name === "." || name === "..") continue;
      const path = relative ? relative + "/" + name : name;
      const st = FS.lstat(kRoot + "/" + path);
      if (FS.isDir(st.mode)) {
        walk(path);
      } else if (FS.isFile(st.mode)) {
        const bytes = FS.readFile(kRoot + "/" + path);
        const input = inputs.get(path);
        if (!input || !sameBytes(input, bytes)) files.push({ path, bytes, mode: st.mode & 0o7777 });
      }
    }
  };
  walk("");
  return files;
}

function commandLine(options) {
  const args = ["generate", String(options.mode), "-f", kAttributeFile];
  if (options.chartType !== undefined && options.chartType !== null) args.push("-t", String(options.chartType));
  return args;
}

const decoder = () => new TextDecoder("utf-8");

// Runs `quelm-sdk generate MODE -f attribute.yaml [-t TYPE]` on the given
// attribute file (text), with the shipped templates less those replaced in
// `templates` (file name -> text) and the shipped icon unless `icon`
// (bytes) is given. Resolves to { status, stdout, stderr, files }, files
// being what the run left written, [{ path, bytes, mode }], path relative
// to the repository root.
async function generate({ attributeFile, mode, chartType, templates, icon } = {}) {
  const inputs = inputsOf({ attributeFile, templates, icon });
  const module = await compiledModule();
  const out = [];
  const err = [];
  const core = await createQuelmCore({
    noInitialRun: true,
    quelmEnvironment: { PATH: "/usr/bin", PWD: kToolDir, HOME: "/home/web_user" },
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module));
      return {};
    },
    preRun: [(M) => {
      // Standard input is empty, as /dev/null (a page has no other).
      M.FS.init(() => null, (byte) => byte !== null && out.push(byte), (byte) => byte !== null && err.push(byte));
      seed(M.FS, inputs);
    }],
    print() {},
    printErr() {},
  });
  let status;
  try {
    status = core.callMain(commandLine({ mode, chartType }));
  } catch (e) {
    // Only a trap lands here (the tool's own ending is a status): a crash.
    err.push(...utf8.encode(String(e && e.message ? e.message : e) + "\n"));
    status = 134;
  }
  return {
    status,
    stdout: decoder().decode(new Uint8Array(out)),
    stderr: decoder().decode(new Uint8Array(err)),
    files: writtenFiles(core.FS, inputs),
  };
}

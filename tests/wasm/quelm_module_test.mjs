// generate() of quelm.mjs against the native tool, run by hand in a scratch
// repository with the same inputs: the same status, standard output and
// error (the fatal line's time aside), files, bytes and modes, run after run
// in one process.
//   node quelm_module_test.mjs QUELM_MJS NATIVE_TOOL SOURCE_DIR
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const [modulePath, nativeTool, sourceDir] = process.argv.slice(2).map((p) => path.resolve(p));
const { generate, shipped } = await import(modulePath);
const toolDir = path.join(sourceDir, "contribute/developer-guide");
let failures = 0;

function fail(what, detail) {
  ++failures;
  console.log("FAIL " + what + ": " + detail);
}

// The native tool on the same inputs, in a fresh repository.
function native({ attributeFile, mode, chartType, templates, icon }) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), "quelm-module-"));
  try {
    const guide = path.join(root, "contribute/developer-guide");
    for (const folder of ["experiments", "chaoslib/quelm", "pkg", "contribute/developer-guide/icons"]) {
      fs.mkdirSync(path.join(root, folder), { recursive: true });
    }
    fs.cpSync(path.join(toolDir, "templates"), path.join(guide, "templates"), { recursive: true });
    for (const [name, text] of Object.entries(templates || {})) fs.writeFileSync(path.join(guide, "templates", name), text);
    fs.writeFileSync(path.join(guide, "icons/k8s.png"), icon || shipped.icon);
    fs.writeFileSync(path.join(guide, "attribute.yaml"), attributeFile);
    const args = ["generate", mode, "-f", "attribute.yaml", ...(chartType === undefined ? [] : ["-t", chartType])];
    const run = spawnSync(nativeTool, args, { cwd: guide, env: { ...process.env, PATH: "/usr/bin:/bin" } });
    const files = [];
    const walk = (relative) => {
      for (const name of fs.readdirSync(path.join(root, relative)).sort()) {
        const rel = relative ? relative + "/" + name : name;
        if (rel === "contribute") continue;
        const st = fs.lstatSync(path.join(root, rel));
        if (st.isDirectory()) walk(rel);
        else files.push({ path: rel, bytes: fs.readFileSync(path.join(root, rel)), mode: st.mode & 0o7777 });
      }
    };
    walk("");
    return { status: run.status, stdout: run.stdout.toString(), stderr: run.stderr.toString(), files };
  } finally {
    fs.rmSync(root, { recursive: true, force: true });
  }
}

const stamp = /^\d{4}\/\d\d\/\d\d \d\d:\d\d:\d\d /gm;

async function check(what, input) {
  const want = native(input);
  const got = await generate(input);
  if (got.status !== want.status) fail(what, "status " + got.status + ", want " + want.status);
  if (got.stdout !== want.stdout) fail(what, "stdout " + JSON.stringify(got.stdout) + ", want " + JSON.stringify(want.stdout));
  if (got.stderr.replace(stamp, "") !== want.stderr.replace(stamp, "")) {
    fail(what, "stderr " + JSON.stringify(got.stderr) + ", want " + JSON.stringify(want.stderr));
  }
  const gotPaths = got.files.map((f) => f.path).join("\n");
  const wantPaths = want.files.map((f) => f.path).join("\n");
  if (gotPaths !== wantPaths) return fail(what, "files\n" + gotPaths + "\nwant\n" + wantPaths);
  got.files.forEach((f, i) => {
    if (Buffer.compare(Buffer.from(f.bytes), want.files[i].bytes) !== 0) fail(what, f.path + ": other bytes");
    if (f.mode !== want.files[i].mode) fail(what, f.path + ": mode " + f.mode.toString(8));
  });
  console.log("ok   " + what + " (" + got.files.length + " files, status " + got.status + ")");
}

const fixtures = path.join(sourceDir, "tests/fixtures/generated_output");
const attributeFiles = { sample: shipped.attributeFile };
for (const name of fs.readdirSync(fixtures).sort()) {
  if (name.endsWith(".yaml")) attributeFiles[name] = fs.readFileSync(path.join(fixtures, name), "utf8");
}
for (const [name, attributeFile] of Object.entries(attributeFiles)) {
  await check(name + " experiment", { attributeFile, mode: "experiment" });
  for (const chartType of [undefined, "all", "category", "experiment"]) {
    await check(name + " chart -t " + chartType, { attributeFile, mode: "chart", chartType });
  }
}
const sample = shipped.attributeFile;
await check("a syntax error", { attributeFile: "name: demo\ncategory: [lab\n", mode: "chart" });
await check("a bad chart type", { attributeFile: sample, mode: "chart", chartType: "All" });
await check("an empty chart type", { attributeFile: sample, mode: "chart", chartType: "" });
await check("an unknown mode", { attributeFile: sample, mode: "experimnt" });
await check("a template of the page's", { attributeFile: sample, mode: "chart",
                                          templates: { "package.tmpl": "name: {{.Name}}\n" } });
await check("a template that fails halfway", { attributeFile: sample, mode: "experiment",
                                               templates: { "environment.tmpl": "{{.Nope}}" } });
await check("an icon of the page's", { attributeFile: sample, mode: "chart", icon: new Uint8Array([1, 2, 3]) });
if (shipped.templateNames.length !== 11 || !shipped.schema.includes("\"$schema\"")) fail("shipped", "inputs missing");
process.exit(failures === 0 ? 0 : 1);

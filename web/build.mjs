// Bundles the page with the WebAssembly build into one folder that any
// static host serves below any path and that a browser also opens from
// file://, where it refuses ES modules and fetches: so the page is one
// classic script holding the engine (with the shipped templates and sample
// that quelm.mjs carries) and the schema's validator, and it loads nothing
// else at run time.
//
//   node web/build.mjs --wasm build/wasm --deps build/web-deps/node_modules --out build/web
import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.dirname(here);
const toolDir = path.join(root, 'contribute/developer-guide');

function option(name) {
  const at = process.argv.indexOf(`--${name}`);
  if (at < 0 || at + 1 >= process.argv.length) {
    console.error(`usage: node web/build.mjs --wasm DIR --deps NODE_MODULES --out DIR (no --${name})`);
    process.exit(2);
  }
  return path.resolve(process.argv[at + 1]);
}

const wasmDir = option('wasm');
const deps = option('deps');
const out = option('out');
const gen = path.join(path.dirname(out), 'web-gen');
const require = createRequire(path.join(deps, 'package.json'));
const esbuild = require('esbuild');
const Ajv = require('ajv').default;
const standaloneCode = require('ajv/dist/standalone').default;

// The schema compiled to code here, so that the page carries no compiler
// and makes no code from text at run time.
function writeValidator() {
  const schema = JSON.parse(fs.readFileSync(path.join(toolDir, 'attribute.schema.json'), 'utf8'));
  const ajv = new Ajv({ allErrors: true, strict: false, code: { source: true, esm: true } });
  const validate = ajv.compile(schema);
  fs.writeFileSync(path.join(gen, 'validate.js'), standaloneCode(ajv, validate));
}

fs.rmSync(out, { recursive: true, force: true });
fs.mkdirSync(out, { recursive: true });
fs.mkdirSync(gen, { recursive: true });
writeValidator();

// The licences of the npm packages that page.js carries, from the files
// the bundle was made of.
function writeNotices(metafile) {
  const packages = new Set();
  for (const input of Object.keys(metafile.inputs)) {
    const match = /node_modules\/((?:@[^/]+\/)?[^/]+)\//.exec(input);
    if (match) packages.add(match[1]);
  }
  const sections = [...packages].sort().map((name) => {
    const dir = path.join(deps, name);
    const { version, license } = JSON.parse(fs.readFileSync(path.join(dir, 'package.json'), 'utf8'));
    const file = fs.readdirSync(dir).find((f) => /^(licen[cs]e|copying)/i.test(f));
    const text = file ? fs.readFileSync(path.join(dir, file), 'utf8').trim() : `(${license}; no licence file)`;
    return `${name} ${version} (${license})\n\n${text}\n`;
  });
  fs.writeFileSync(path.join(out, 'THIRD-PARTY-NOTICES'),
    'page.js holds these npm packages, besides quelm-sdk itself:\n\n' + sections.join('\n' + '-'.repeat(72) + '\n\n'));
}

const engine = path.join(wasmDir, 'quelm.mjs');
const bundle = await esbuild.build({
  entryPoints: [path.join(here, 'src/page.js')],
  bundle: true,
  format: 'iife',
  platform: 'browser',
  target: 'es2020',
  minify: true,
  legalComments: 'eof',
  outfile: path.join(out, 'page.js'),
  nodePaths: [deps],
  alias: {
    'quelm-engine': engine,
    'quelm-validate': path.join(gen, 'validate.js'),
  },
  logLevel: 'warning',
  // quelm.mjs starts with emscripten's UMD tail, whose module and exports
  // tests are false in a page: nothing to warn about.
  logOverride: { 'commonjs-variable-in-esm': 'silent' },
  metafile: true,
});
writeNotices(bundle.metafile);
fs.copyFileSync(path.join(here, 'src/index.html'), path.join(out, 'index.html'));
fs.copyFileSync(path.join(here, 'src/page.css'), path.join(out, 'page.css'));
// For other pages to import as a module, over http.
fs.copyFileSync(engine, path.join(out, 'quelm.mjs'));

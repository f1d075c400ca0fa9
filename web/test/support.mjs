// What the page's tests share: the npm packages below build/web-deps, a
// static server of build/web below a sub-path on loopback, Debian's
// Chromium headless, and the native tool run in a scratch repository.
import { createRequire } from 'node:module';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const toolDir = path.join(root, 'contribute/developer-guide');
export const webDir = path.join(root, 'build/web');
export const requireDep = createRequire(path.join(root, 'build/web-deps/node_modules/package.json'));

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.png': 'image/png',
};

// Serves `dir` at http://127.0.0.1:PORT/BASE/, nothing outside it; every
// request's path is kept in `requests`.
export async function serve(dir, base) {
  const requests = [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    requests.push(url.pathname);
    const rel = url.pathname.startsWith(base) ? decodeURIComponent(url.pathname.slice(base.length)) : null;
    const file = rel === null ? null : path.join(dir, rel === '' ? 'index.html' : rel);
    if (!file || !file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'content-type': kTypes[path.extname(file)] || 'application/octet-stream' });
    res.end(fs.readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}${base}`, requests, close: () => server.close() };
}

function findOnPath(name) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, name);
    if (dir && fs.existsSync(candidate)) return candidate;
  }
  return null;
}

// QUELM_CHROMIUM, else chromium on PATH. Root cannot start Chromium's
// sandbox, so only there does it run without (playwright then passes
// --no-sandbox itself); every run gets a fresh profile from playwright.
export async function launchChromium() {
  const executablePath = process.env.QUELM_CHROMIUM || findOnPath('chromium');
  if (!executablePath) throw new Error('no chromium on PATH (scripts/ensure-deps.sh web installs it)');
  const { chromium } = requireDep('playwright-core');
  return chromium.launch({
    executablePath,
    headless: true,
    chromiumSandbox: process.getuid?.() !== 0,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
}

export function scratchDir(prefix) {
  return fs.mkdtempSync(path.join(process.env.TMPDIR || os.tmpdir(), prefix));
}

// The repository skeleton that the tool needs, as `make demo` lays it out,
// with the native tool and the given templates (name -> text) over the
// shipped ones.
export function scratchRepo(templates = {}) {
  const repo = path.join(scratchDir('quelm-web-'), 'repo');
  const guide = path.join(repo, 'contribute/developer-guide');
  for (const d of ['experiments', 'chaoslib/quelm', 'pkg', 'contribute/developer-guide']) {
    fs.mkdirSync(path.join(repo, d), { recursive: true });
  }
  fs.cpSync(path.join(toolDir, 'templates'), path.join(guide, 'templates'), { recursive: true });
  fs.cpSync(path.join(toolDir, 'icons'), path.join(guide, 'icons'), { recursive: true });
  fs.copyFileSync(path.join(toolDir, 'quelm-sdk'), path.join(guide, 'quelm-sdk'));
  fs.chmodSync(path.join(guide, 'quelm-sdk'), 0o755);
  for (const [name, text] of Object.entries(templates)) fs.writeFileSync(path.join(guide, 'templates', name), text);
  return repo;
}

function walk(dir, rel, out) {
  for (const entry of fs.readdirSync(path.join(dir, rel), { withFileTypes: true })) {
    const relPath = rel ? `${rel}/${entry.name}` : entry.name;
    if (entry.isDirectory()) walk(dir, relPath, out);
    else out.push(relPath);
  }
  return out;
}

// The native tool's run of `args` on `attributeFile` in a fresh scratch
// repository, from its contribute/developer-guide: its status, output and the files it wrote
// below experiments/, chaoslib/ and pkg/ (path -> { bytes, mode }).
export function nativeRun(attributeFile, args, templates = {}) {
  const repo = scratchRepo(templates);
  const guide = path.join(repo, 'contribute/developer-guide');
  fs.writeFileSync(path.join(guide, 'attribute.yaml'), attributeFile);
  const run = spawnSync('./quelm-sdk', args, { cwd: guide, env: { ...process.env, PWD: guide } });
  const files = new Map();
  for (const top of ['experiments', 'chaoslib', 'pkg']) {
    for (const rel of walk(repo, top, [])) {
      const stat = fs.statSync(path.join(repo, rel));
      files.set(rel, { bytes: fs.readFileSync(path.join(repo, rel)), mode: stat.mode & 0o7777 });
    }
  }
  fs.rmSync(path.dirname(repo), { recursive: true, force: true });
  return { status: run.status, stdout: run.stdout.toString('latin1'), stderr: run.stderr.toString('latin1'), files };
}

// The fatal line's local date and time, which two runs cannot share.
export function withoutTime(text) {
  return text.replace(/^\d{4}\/\d{2}\/\d{2} \d{2}:\d{2}:\d{2} /gm, 'YYYY/MM/DD HH:MM:SS ');
}

// The differences between a run of quelm.mjs ({ status, stdout, stderr,
// files: [{ path, bytes, mode }] }, texts as UTF-8 decoded) and the
// native run, as lines; none when they agree byte for byte.
export function differences(got, want) {
  const out = [];
  const latin1 = (s) => Buffer.from(s, 'utf8').toString('latin1');
  if (got.status !== want.status) out.push(`status ${got.status}, native ${want.status}`);
  for (const stream of ['stdout', 'stderr']) {
    const g = withoutTime(latin1(got[stream]));
    const w = withoutTime(want[stream]);
    if (g !== w) out.push(`${stream} ${JSON.stringify(g)}, native ${JSON.stringify(w)}`);
  }
  const paths = new Set(got.files.map((f) => f.path));
  for (const p of want.files.keys()) if (!paths.has(p)) out.push(`missing ${p}`);
  for (const f of got.files) {
    const w = want.files.get(f.path);
    if (!w) out.push(`extra ${f.path}`);
    else if (!Buffer.from(f.bytes).equals(w.bytes)) out.push(`bytes of ${f.path} differ`);
    else if ((f.mode & 0o7777) !== w.mode) out.push(`mode of ${f.path} ${(f.mode & 0o7777).toString(8)}, native ${w.mode.toString(8)}`);
  }
  return out;
}

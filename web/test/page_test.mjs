// The page in headless Chromium, served below a sub-path and opened from
// file://: what it shows and lets a contributor download must be what the
// native tool writes and prints, byte for byte.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import {
  differences, launchChromium, nativeRun, root, scratchDir, serve, toolDir, webDir, withoutTime,
} from './support.mjs';

const kBase = '/some/path/';
const kSizeLimit = 3 * 1024 * 1024;
const shotDir = path.join(root, 'build/web-test');
const sample = fs.readFileSync(path.join(toolDir, 'attribute.yaml'), 'utf8');
const fixtureDir = path.join(root, 'tests/fixtures/generated_output');
const fixtures = fs.readdirSync(fixtureDir).filter((f) => f.endsWith('.yaml')).sort()
  .map((f) => ({ name: f, text: fs.readFileSync(path.join(fixtureDir, f), 'utf8') }));
const runs = [
  { mode: 'experiment', args: ['generate', 'experiment', '-f=attribute.yaml'] },
  { mode: 'chart', chartType: 'all', args: ['generate', 'chart', '-f=attribute.yaml'] },
  { mode: 'chart', chartType: 'category', args: ['generate', 'chart', '-f=attribute.yaml', '-t', 'category'] },
  { mode: 'chart', chartType: 'experiment', args: ['generate', 'chart', '-f=attribute.yaml', '-t', 'experiment'] },
];

process.umask(0o022);
let server;
let browser;

before(async () => {
  assert.ok(fs.existsSync(path.join(webDir, 'index.html')), 'no build/web: run make web');
  server = await serve(webDir, kBase);
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  server?.close();
});

// A page of the served build, its requests outside the page's folder
// (none may be) kept in `stray`.
async function openPage(url = server.url) {
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1400, height: 1000 } });
  const page = await context.newPage();
  page.stray = [];
  const folder = url.slice(0, url.lastIndexOf('/') + 1);
  page.on('request', (r) => {
    if (!r.url().startsWith(folder) && !/^(data|blob):/.test(r.url())) page.stray.push(r.url());
  });
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.goto(url);
  await page.waitForFunction(() => window.quelmPage && window.quelmPage.lastRun() !== null);
  return page;
}

// Sets the attribute file, mode and chart type as a contributor would, and
// the page's run of them once it has shown it.
async function runInPage(page, attributeFile, { mode, chartType }) {
  await page.selectOption('#mode', mode);
  if (chartType) await page.selectOption('#chart-type', chartType);
  await page.evaluate((text) => window.quelmPage.setSource('attribute.yaml', text), attributeFile);
  return lastRun(page);
}

// The page's latest run once it has shown it, the files' bytes decoded.
async function lastRun(page) {
  await page.evaluate(() => window.quelmPage.idle());
  const run = await page.evaluate(() => window.quelmPage.lastRun());
  run.files = run.files.map((f) => ({ ...f, bytes: Buffer.from(f.base64, 'base64') }));
  return run;
}

// Each entry of a .zip's central directory: its name, the host system that
// made it and the Unix mode in its external attributes, which unzip would
// also make up from the umask were they missing.
function zipEntries(bytes) {
  const end = bytes.lastIndexOf(Buffer.from([0x50, 0x4b, 0x05, 0x06]));
  const count = bytes.readUInt16LE(end + 10);
  const entries = [];
  for (let at = bytes.readUInt32LE(end + 16), i = 0; i < count; ++i) {
    const nameLength = bytes.readUInt16LE(at + 28);
    entries.push({
      name: bytes.subarray(at + 46, at + 46 + nameLength).toString('utf8'),
      host: bytes[at + 5],
      mode: bytes.readUInt32LE(at + 38) >>> 16,
    });
    at += 46 + nameLength + bytes.readUInt16LE(at + 30) + bytes.readUInt16LE(at + 32);
  }
  return entries;
}

// Downloads the page's .zip and holds it to the native run: unpacked at a
// repository root with unzip, the same files with the same bytes and
// modes; its entries named and moded as the native tool's files.
async function expectDownload(page, got, want, what) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
  const dir = scratchDir('quelm-web-zip-');
  const zip = path.join(dir, 'files.zip');
  await download.saveAs(zip);
  const unpacked = path.join(dir, 'repo');
  const unzip = spawnSync('unzip', ['-q', zip, '-d', unpacked]);
  assert.equal(unzip.status, 0, unzip.stderr.toString());
  const fromZip = got.files.map((f) => {
    const file = path.join(unpacked, f.path);
    return { path: f.path, bytes: fs.readFileSync(file), mode: fs.statSync(file).mode };
  });
  assert.deepEqual(differences({ ...got, files: fromZip }, want), [], `${what}: the .zip`);
  const entries = zipEntries(fs.readFileSync(zip)).sort((x, y) => x.name.localeCompare(y.name));
  assert.deepEqual(entries, [...want.files].sort(([x], [y]) => x.localeCompare(y))
    .map(([name, f]) => ({ name, host: 3, mode: 0o100000 | f.mode })), `${what}: the .zip's entries`);
  fs.rmSync(dir, { recursive: true, force: true });
}

function totalSize(dir) {
  return fs.readdirSync(dir).reduce((sum, f) => sum + fs.statSync(path.join(dir, f)).size, 0);
}

describe('the page', () => {
  test('weighs under 3 MB', () => {
    assert.ok(totalSize(webDir) < kSizeLimit, `build/web holds ${totalSize(webDir)} bytes`);
  });

  test('loads below a sub-path and from file://, asking nothing of the network', async () => {
    for (const url of [server.url, pathToFileURL(path.join(webDir, 'index.html')).href]) {
      const page = await openPage(url);
      const run = await page.evaluate(() => window.quelmPage.lastRun());
      assert.equal(run.status, 0, `${url}: ${run.stderr}`);
      assert.equal(await page.textContent('#stdout'), 'experiment created successfully\n');
      assert.deepEqual(page.stray, [], `${url} asked for more`);
      assert.deepEqual(page.errors, []);
      await page.context().close();
    }
    assert.ok(server.requests.every((p) => p.startsWith(kBase)), server.requests.join(' '));
  });

  test('the sample and every fixture generate as the native tool writes them, in the page and in the .zip', async () => {
    for (const attributes of [{ name: 'attribute.yaml', text: sample }, ...fixtures]) {
      // A page of its own for each file: headless Chromium drops every
      // eleventh download of a page.
      const page = await openPage();
      for (const r of runs) {
        const what = `${attributes.name}, ${r.args.join(' ')}`;
        const got = await runInPage(page, attributes.text, r);
        const want = nativeRun(attributes.text, r.args);
        assert.equal(want.status, 0, `${what}: native ${want.stderr}`);
        assert.deepEqual(differences(got, want), [], what);
        const listed = await page.$$eval('#files button', (bs) => bs.map((b) => b.dataset.path));
        assert.deepEqual(listed, got.files.map((f) => f.path));
        assert.equal(await page.textContent('#stdout'), got.stdout);
        await expectDownload(page, got, want, what);
      }
      await page.context().close();
    }
  });

  test('shows the chart metadata read back from the written chart files, and icons as images', async () => {
    const page = await openPage();
    await runInPage(page, sample, runs[0]);  // the experiment run: cards from the chart run
    const card = page.locator('.card[data-source$="pod-network-latency.chartserviceversion.yaml"]');
    assert.equal(await card.locator('h3').textContent(), 'pod-network-latency');
    const text = await card.textContent();
    for (const shown of ['Injects network latency', 'generic', 'latency', 'Minikube', 'Grace Hopper',
      'Network emulation', '1.12.0']) {
      assert.ok(text.includes(shown), `the card lacks ${shown}: ${text}`);
    }
    const icon = await card.locator('header img').evaluate((img) => img.complete && img.naturalWidth > 0);
    assert.ok(icon, 'the icon is no image');
    await runInPage(page, sample, runs[1]);
    await page.click('#files button[data-path$="icons/pod-network-latency.png"]');
    await page.waitForFunction(() => document.getElementById('viewer-image').naturalWidth > 0);
    assert.ok(await page.locator('#viewer-image').isVisible());
    assert.ok(!(await page.locator('#viewer-text').isVisible()));
    await page.context().close();
  });

  test('an attribute file with a syntax error shows the command line\'s message', async () => {
    const page = await openPage();
    const broken = 'name: x\ncategory: y\nkeywords: [a, b\nversion: 1\n';
    for (const r of runs.slice(0, 2)) {
      const got = await runInPage(page, broken, r);
      const want = nativeRun(broken, r.args);
      assert.equal(want.status, 1);
      assert.match(want.stderr, /line \d+/);
      assert.deepEqual(differences(got, want), []);
      assert.equal(withoutTime(await page.textContent('#stderr')), withoutTime(got.stderr));
    }
    await page.context().close();
  });

  test('a schema mistake is shown at its key', async () => {
    const page = await openPage();
    const cases = [
      { text: sample.replace('\nname: ', '\nName: '), key: 'Name', message: /unknown key "Name"/ },
      { text: sample.replace('scope: Namespaced', 'scope: namespaced'), key: 'scope', message: /Namespaced, Cluster/ },
      { text: sample.replace('    email: ada@example.com', '    e-mail: ada@example.com'), key: 'e-mail',
        message: /maintainers\.0: unknown key "e-mail"/ },
      { text: sample.replace('\ncategory: generic', ''), key: 'name', message: /missing key "category"/ },
      { text: sample.replace('auxiliaryappcheck: false', 'auxiliaryappcheck: maybe'), key: 'auxiliaryappcheck',
        message: /auxiliaryappcheck: must be boolean/ },
    ];
    for (const c of cases) {
      await runInPage(page, c.text, runs[0]);
      const line = c.text.split('\n').findIndex((l) => l.trimStart().startsWith(c.key + ':')) + 1;
      const findings = await page.$$eval('#findings li', (items) => items.map((i) => ({
        line: Number(i.dataset.line), key: i.dataset.key, text: i.textContent })));
      const finding = findings.find((f) => f.key === c.key && c.message.test(f.text));
      assert.ok(finding, `no finding ${c.message} at ${c.key}: ${JSON.stringify(findings)}`);
      assert.equal(finding.line, line);
      const marked = await page.$$eval('.cm-lintRange-error', (spans) => spans.map((s) => s.textContent));
      assert.ok(marked.includes(c.key), `the editor marks ${JSON.stringify(marked)}`);
    }
    await runInPage(page, sample, runs[0]);
    assert.equal(await page.locator('#findings li').count(), 0, 'the sample has findings');
    await page.context().close();
  });

  test('editing a template changes the preview, and reset restores it', async () => {
    const page = await openPage();
    await runInPage(page, sample, runs[0]);
    await page.click('#source-tabs button[data-tab="experiment.tmpl"]');
    assert.equal(await page.locator('.cm-editor:visible').count(), 1, 'more than the tab\'s editor is shown');
    const edited = 'package main\n\n// edited for {{.Name}} in {{.Category}}\n';
    await page.evaluate((text) => window.quelmPage.setSource('experiment.tmpl', text), edited);
    await lastRun(page);
    const path0 = 'experiments/generic/pod-network-latency/experiment/pod-network-latency.go';
    await page.click(`#files button[data-path="${path0}"]`);
    assert.equal(await page.textContent('#viewer-text'), 'package main\n\n// edited for pod-network-latency in generic\n');
    const got = await lastRun(page);
    assert.deepEqual(differences(got, nativeRun(sample, runs[0].args, { 'experiment.tmpl': edited })), []);
    assert.ok(await page.locator('#source-tabs button[data-tab="experiment.tmpl"].edited').count() === 1);
    fs.mkdirSync(shotDir, { recursive: true });
    await page.screenshot({ path: path.join(shotDir, 'edited-template.png'), fullPage: true });
    await page.click('#reset-template');
    const reset = await lastRun(page);
    assert.deepEqual(differences(reset, nativeRun(sample, runs[0].args)), []);
    await page.context().close();
  });

  test('a run that fails halfway lists what it wrote before, with the tool\'s message', async () => {
    const page = await openPage();
    const broken = { 'experiment_chartserviceversion.tmpl': 'name: {{.Name.Missing}}\n' };
    await page.evaluate((t) => window.quelmPage.setSource('experiment_chartserviceversion.tmpl', t),
      broken['experiment_chartserviceversion.tmpl']);
    const got = await runInPage(page, sample, runs[1]);
    const want = nativeRun(sample, runs[1].args, broken);
    assert.equal(want.status, 1);
    assert.ok(want.files.size > 0, 'the native run wrote nothing before failing');
    assert.deepEqual(differences(got, want), []);
    const listed = await page.$$eval('#files button', (bs) => bs.map((b) => b.dataset.path));
    assert.deepEqual(listed.sort(), [...want.files.keys()].sort());
    assert.equal(withoutTime(await page.textContent('#stderr')), withoutTime(want.stderr));
    await page.context().close();
  });

  test('quelm.mjs beside the page serves another page as a module', async () => {
    const page = await openPage();
    const run = await page.evaluate(async (sampleText) => {
      const { generate } = await import('./quelm.mjs');
      const r = await generate({ attributeFile: sampleText, mode: 'chart', chartType: 'all' });
      return { status: r.status, stdout: r.stdout, paths: r.files.map((f) => f.path) };
    }, sample);
    assert.equal(run.status, 0);
    assert.equal(run.stdout, 'chart created successfully\n');
    assert.deepEqual(run.paths.sort(), [...nativeRun(sample, runs[1].args).files.keys()].sort());
    await page.context().close();
  });

  test('a screenshot of the sample\'s chart run is kept', async () => {
    const page = await openPage();
    await runInPage(page, sample, runs[1]);
    fs.mkdirSync(shotDir, { recursive: true });
    await page.screenshot({ path: path.join(shotDir, 'page.png'), fullPage: true });
    assert.ok(fs.statSync(path.join(shotDir, 'page.png')).size > 10000);
    await page.context().close();
  });
});

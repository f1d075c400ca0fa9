// quelm.mjs in Node over the template engine's differential cases: each
// case's text as the experiment template, run by quelm.mjs and by the
// native tool in a scratch repository on the shipped sample, must give the
// same status, messages and files. The cases are the ones of the native
// tool's own differential test (the Go program, the fixed seed).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { differences, nativeRun, requireDep, root, scratchDir, toolDir } from './support.mjs';

const kSeed = 11;
const kCases = Number(process.env.QUELM_DIFFERENTIAL_COUNT || 400);
const kTemplate = 'experiment.tmpl';
const casesProgram = process.env.QUELM_DIFFERENTIAL_CASES ||
  path.join(root, 'build/release/tests/differential/go/differential_cases');
const engine = process.env.QUELM_ENGINE || path.join(root, 'build/web/quelm.mjs');
const sample = fs.readFileSync(path.join(toolDir, 'attribute.yaml'), 'utf8');

// The sample as the Go program's record (its field names; an empty list
// is null), for the cases it makes to use the sample's values.
function recordJson() {
  const a = requireDep('yaml').parse(sample);
  const list = (v, f = (x) => String(x)) => (Array.isArray(v) && v.length > 0 ? v.map(f) : null);
  const s = (v) => (v === undefined || v === null ? '' : String(v));
  return JSON.stringify({
    Name: s(a.name), Version: s(a.version), Category: s(a.category), Repository: s(a.repository),
    Community: s(a.community), Description: s(a.description), Keywords: list(a.keywords),
    Platforms: list(a.platforms), Scope: s(a.scope), AuxiliaryAppCheck: a.auxiliaryappcheck === true,
    Permissions: list(a.permissions, (p) => ({
      APIGroups: list(p.apigroups), Resources: list(p.resources), Verbs: list(p.verbs) })),
    Maturity: s(a.maturity),
    Maintainers: list(a.maintainers, (m) => ({ Name: s(m.name), Email: s(m.email) })),
    Provider: { Name: s(a.provider && a.provider.name) }, MinKubernetesVersion: s(a.minkubernetesversion),
    References: list(a.references, (r) => ({ Name: s(r.name), URL: s(r.url) })),
  });
}

// The case file's fields: each its length in decimal, a newline, its bytes
// and a newline.
function* fields(bytes) {
  let at = 0;
  while (at < bytes.length) {
    const newline = bytes.indexOf(0x0a, at);
    const length = Number(bytes.subarray(at, newline).toString('latin1'));
    yield bytes.subarray(newline + 1, newline + 1 + length);
    at = newline + 1 + length + 1;
  }
}

// The template texts of the cases that parsed or failed in Go alike; the
// end record's count shows the file whole.
function templateTexts() {
  const dir = scratchDir('quelm-differential-');
  fs.writeFileSync(path.join(dir, 'record.json'), recordJson());
  const run = spawnSync(casesProgram, ['-mode=template', `-seed=${kSeed}`, `-count=${kCases}`,
    `-record=${path.join(dir, 'record.json')}`], { maxBuffer: 1 << 30 });
  fs.rmSync(dir, { recursive: true, force: true });
  assert.equal(run.status, 0, `${casesProgram}: ${run.stderr}`);
  const it = fields(run.stdout);
  const next = () => it.next().value.toString('utf8');
  const texts = [];
  for (let kind = next(); ; kind = next()) {
    if (kind === 'T') {
      next();  // index
      const text = next();
      const parseError = next();
      if (parseError === '') for (let i = 0; i < 6; ++i) next();  // Go's three runs
      texts.push(text);
    } else if (kind === 'L') {
      next(); next(); next();
    } else if (kind === 'S') {
      next(); next();
    } else {
      assert.equal(kind, 'E', 'the case file is malformed');
      return texts;
    }
  }
}

test('quelm.mjs renders the differential template cases as the native tool does', async () => {
  process.umask(0o022);
  const { generate } = await import(pathToFileURL(engine).href);
  const texts = templateTexts();
  assert.ok(texts.length > kCases / 2, `only ${texts.length} cases`);
  const mismatches = [];
  for (const text of texts) {
    const templates = { [kTemplate]: text };
    const got = await generate({ attributeFile: sample, mode: 'experiment', templates });
    const want = nativeRun(sample, ['generate', 'experiment', '-f=attribute.yaml'], templates);
    const difference = differences(got, want);
    if (difference.length > 0) mismatches.push(`${JSON.stringify(text)}:\n  ${difference.join('\n  ')}`);
  }
  console.log(`${texts.length} template cases of seed ${kSeed} compared`);
  assert.deepEqual(mismatches.slice(0, 20), [], `${mismatches.length} of ${texts.length} cases differ`);
});

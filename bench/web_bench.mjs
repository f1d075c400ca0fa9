// The preview page's time per re-run of the sample in headless Chromium,
// against the native tool's run of the same command as a process: one
// re-run is what the page does after a change (the tool's run in the page,
// plus the chart run that the metadata comes from when the command writes
// no chart file, and the showing of both), timed with performance.now.
//
//   node bench/web_bench.mjs [RUNS]
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchChromium, scratchRepo, toolDir, webDir } from '../web/test/support.mjs';

const runs = Number(process.argv[2] || 100);
const sample = fs.readFileSync(path.join(toolDir, 'attribute.yaml'), 'utf8');

// The native tool's median time per process over `runs`, in one scratch
// repository.
function nativeMs(args) {
  const times = [];
  const repo = scratchRepo();
  const guide = path.join(repo, 'contribute/developer-guide');
  fs.writeFileSync(path.join(guide, 'attribute.yaml'), sample);
  for (let i = 0; i < runs; ++i) {
    const started = process.hrtime.bigint();
    const run = spawnSync('./quelm-sdk', args, { cwd: guide });
    if (run.status !== 0) throw new Error(`native ${args.join(' ')}: ${run.stderr}`);
    times.push(Number(process.hrtime.bigint() - started) / 1e6);
  }
  fs.rmSync(path.dirname(repo), { recursive: true, force: true });
  return times.sort((a, b) => a - b)[Math.floor(times.length / 2)];
}

const browser = await launchChromium();
try {
  const page = await browser.newPage();
  await page.goto(pathToFileURL(path.join(webDir, 'index.html')).href);
  await page.waitForFunction(() => window.quelmPage && window.quelmPage.lastRun() !== null);
  for (const [mode, args] of [['experiment', ['generate', 'experiment', '-f=attribute.yaml']],
    ['chart', ['generate', 'chart', '-f=attribute.yaml']]]) {
    await page.selectOption('#mode', mode);
    await page.evaluate(() => window.quelmPage.timeRuns(5));  // warm up
    const pageMs = await page.evaluate((n) => window.quelmPage.timeRuns(n), runs);
    const native = nativeMs(args);
    console.log(`page re-run, ${args.slice(0, 2).join(' ')}: ${pageMs.toFixed(2)} ms (mean of ${runs}); ` +
      `native tool: ${native.toFixed(2)} ms a process (median of ${runs}); page / native ${(pageMs / native).toFixed(2)}`);
  }
} finally {
  await browser.close();
}

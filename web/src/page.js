// The preview page: an editor for the attribute file and one for each
// template, and after every change the tool's own run of them, shown as
// the command line would leave it (files, messages, status) and as a chart
// hub would show the experiment.
import { EditorView, basicSetup } from 'codemirror';
import { yaml } from '@codemirror/lang-yaml';
import { setDiagnostics, lintGutter } from '@codemirror/lint';
import { generate, shipped } from 'quelm-engine';
import validate from 'quelm-validate';
import { schemaFindings } from './findings.js';
import { chartCards } from './metadata.js';
import { zipFiles } from './zip.js';
import { renderMetadata } from './metadata_view.js';

const kAttributeTab = 'attribute.yaml';
const shippedTemplates = shipped.templates;
const sample = shipped.attributeFile;
const $ = (id) => document.getElementById(id);

const page = {
  views: new Map(),  // tab name -> EditorView
  active: kAttributeTab,
  selectedPath: null,
  last: null,  // the latest run's result
  lastMs: 0,
  objectUrls: [],  // the metadata's icons, made again at each run
  viewerUrl: null,
};

function shippedText(tab) {
  return tab === kAttributeTab ? sample : shippedTemplates[tab];
}

function sourceText(tab) {
  const view = page.views.get(tab);
  return view ? view.state.doc.toString() : shippedText(tab);
}

function editedTemplates() {
  const edited = {};
  for (const [tab, view] of page.views) {
    if (tab === kAttributeTab) continue;
    const text = view.state.doc.toString();
    if (text !== shippedTemplates[tab]) edited[tab] = text;
  }
  return edited;
}

// --- running --------------------------------------------------------------

let running = null;
let again = false;

function schedule() {
  again = true;
  if (!running) running = loop();
}

async function loop() {
  while (again) {
    again = false;
    try {
      await runOnce();
    } catch (err) {
      $('stderr').textContent = `the page failed: ${err && err.message ? err.message : err}`;
    }
  }
  running = null;
}

function idle() {
  return running || Promise.resolve();
}

function input() {
  const mode = $('mode').value;
  return {
    attributeFile: sourceText(kAttributeTab),
    mode,
    chartType: mode === 'chart' ? $('chart-type').value : undefined,  // generate experiment has no -t
    templates: editedTemplates(),
  };
}

async function runOnce() {
  const started = performance.now();
  const request = input();
  const result = await generate(request);
  // An experiment run writes no chart files: the metadata then comes from
  // the chart run of the same files.
  const hasCharts = result.files.some((f) => f.path.endsWith('.chartserviceversion.yaml'));
  const chartRun = hasCharts ? result : await generate({ ...request, mode: 'chart', chartType: 'all' });
  page.last = result;
  showRun(request, result);
  showFindings(request.attributeFile);
  renderMetadata($('metadata'), $('metadata-note'), chartCards(chartRun.files), chartRun, hasCharts, imageUrl);
  page.lastMs = performance.now() - started;
  $('status').textContent = `exit status ${result.status} · ran in ${page.lastMs.toFixed(1)} ms`;
}

// --- showing a run ----------------------------------------------------------

function imageUrl(bytes) {
  const url = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
  page.objectUrls.push(url);
  return url;
}

function modeText(mode) {
  return (mode & 0o7777).toString(8).padStart(4, '0');
}

function showRun(request, result) {
  for (const url of page.objectUrls) URL.revokeObjectURL(url);
  page.objectUrls = [];
  $('command').textContent = `$ ./quelm-sdk generate ${request.mode} -f=attribute.yaml` +
    (request.mode === 'chart' ? ` -t ${request.chartType}` : '');
  $('stdout').textContent = result.stdout;
  $('stderr').textContent = result.stderr;
  const list = $('files');
  list.replaceChildren();
  if (!result.files.some((f) => f.path === page.selectedPath)) {
    page.selectedPath = result.files.length > 0 ? result.files[0].path : null;
  }
  for (const file of result.files) {
    const item = document.createElement('li');
    const mode = document.createElement('span');
    mode.className = 'mode';
    mode.textContent = modeText(file.mode);
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = file.path;
    button.dataset.path = file.path;
    button.addEventListener('click', () => selectFile(file));
    button.toggleAttribute('aria-current', file.path === page.selectedPath);
    item.append(mode, button);
    list.append(item);
  }
  $('download').setAttribute('aria-disabled', String(result.files.length === 0));
  showFile(result.files.find((f) => f.path === page.selectedPath));
}

function selectFile(file) {
  page.selectedPath = file.path;
  for (const button of document.querySelectorAll('#files button')) {
    button.toggleAttribute('aria-current', button.dataset.path === file.path);
  }
  showFile(file);
}

function showFile(file) {
  const text = $('viewer-text');
  const image = $('viewer-image');
  $('viewer-path').textContent = file ? file.path : 'This run writes no file.';
  const isImage = file && file.path.endsWith('.png');
  image.hidden = !isImage;
  text.hidden = isImage;
  if (!file) {
    text.textContent = '';
  } else if (isImage) {
    if (page.viewerUrl) URL.revokeObjectURL(page.viewerUrl);
    page.viewerUrl = URL.createObjectURL(new Blob([file.bytes], { type: 'image/png' }));
    image.src = page.viewerUrl;
    image.alt = file.path;
  } else {
    text.textContent = new TextDecoder().decode(file.bytes);
  }
}

function showFindings(attributeFile) {
  const view = page.views.get(kAttributeTab);
  if (view.state.doc.toString() !== attributeFile) return;  // the next run shows them
  const findings = schemaFindings(attributeFile, validate);
  const diagnostics = findings.map((f) => ({ from: f.from, to: f.to, severity: 'error', message: f.message, source: 'attribute.schema.json' }));
  view.dispatch(setDiagnostics(view.state, diagnostics));
  const list = $('findings');
  list.replaceChildren();
  for (const f of findings) {
    const item = document.createElement('li');
    const line = view.state.doc.lineAt(f.from);
    item.textContent = `line ${line.number}: ${f.message}`;
    item.dataset.line = String(line.number);
    item.dataset.key = attributeFile.slice(f.from, f.to);
    list.append(item);
  }
}

// --- the editors ------------------------------------------------------------

function makeView(tab) {
  const extensions = [basicSetup, EditorView.updateListener.of((update) => {
    if (update.docChanged) {
      markEdited(tab);
      schedule();
    }
  })];
  if (tab === kAttributeTab) extensions.push(yaml(), lintGutter());
  const view = new EditorView({ doc: shippedText(tab), extensions, parent: $('editor') });
  page.views.set(tab, view);
  return view;
}

function markEdited(tab) {
  const button = document.querySelector(`#source-tabs button[data-tab="${CSS.escape(tab)}"]`);
  if (button && tab !== kAttributeTab) button.classList.toggle('edited', sourceText(tab) !== shippedText(tab));
}

function openTab(tab) {
  page.active = tab;
  const view = page.views.get(tab) || makeView(tab);
  for (const [name, v] of page.views) v.dom.hidden = name !== tab;
  for (const button of document.querySelectorAll('#source-tabs button')) {
    button.setAttribute('aria-selected', String(button.dataset.tab === tab));
  }
  $('source-name').textContent = tab === kAttributeTab ? 'contribute/developer-guide/attribute.yaml'
    : `contribute/developer-guide/templates/${tab}`;
  $('reset-template').hidden = tab === kAttributeTab;
  view.focus();
}

function setSource(tab, text) {
  const view = page.views.get(tab) || makeView(tab);
  if (tab !== page.active) view.dom.hidden = true;
  view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: text } });
}

function makeTabs() {
  const nav = $('source-tabs');
  for (const tab of [kAttributeTab, ...Object.keys(shippedTemplates).sort()]) {
    const button = document.createElement('button');
    button.type = 'button';
    button.role = 'tab';
    button.dataset.tab = tab;
    button.textContent = tab;
    button.addEventListener('click', () => openTab(tab));
    nav.append(button);
  }
  $('reset-template').addEventListener('click', () => setSource(page.active, shippedText(page.active)));
}

// --- the download -----------------------------------------------------------

// The link itself carries the archive, made as it is clicked: the browser
// then takes the download as the user's own, which it does not always do
// for a link clicked by script.
let downloadUrl = null;

function download(event) {
  const link = event.currentTarget;
  if (!page.last || page.last.files.length === 0) {
    event.preventDefault();
    return;
  }
  if (downloadUrl) URL.revokeObjectURL(downloadUrl);
  downloadUrl = URL.createObjectURL(new Blob([zipFiles(page.last.files)], { type: 'application/zip' }));
  link.href = downloadUrl;
  link.download = `quelm-sdk-${$('mode').value}.zip`;
}

// --- what tests and benchmarks drive ----------------------------------------

function base64(bytes) {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary);
}

window.quelmPage = {
  setSource,
  idle,
  lastRun: () => page.last && {
    status: page.last.status, stdout: page.last.stdout, stderr: page.last.stderr,
    files: page.last.files.map((f) => ({ path: f.path, mode: f.mode & 0o7777, base64: base64(f.bytes) })),
  },
  // The mean time of a whole re-run (the tool's runs and the page's
  // showing of them) over `count` runs, in milliseconds.
  async timeRuns(count) {
    await idle();
    const started = performance.now();
    for (let i = 0; i < count; ++i) {
      schedule();
      await idle();
    }
    return (performance.now() - started) / count;
  },
};

makeTabs();
openTab(kAttributeTab);
$('mode').addEventListener('change', () => {
  $('chart-type').disabled = $('mode').value !== 'chart';
  schedule();
});
$('chart-type').addEventListener('change', schedule);
$('chart-type').disabled = $('mode').value !== 'chart';
$('download').addEventListener('click', download);
schedule();

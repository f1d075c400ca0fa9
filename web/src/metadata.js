// The chart metadata as a chart hub shows an experiment to someone
// browsing, read back from the chart service versions that the run wrote,
// so that a change to the attribute file or to a template shows as it
// would land.
import { parseAllDocuments } from 'yaml';

const list = (value) => (Array.isArray(value) ? value : []);
const text = (value) => (value === undefined || value === null ? '' : String(value));

// The written file that an icon link names: the longest path that ends the
// link, so that the link's host and branch do not matter.
function iconFile(url, files) {
  let best = null;
  for (const file of files) {
    if (url.endsWith('/' + file.path) && (!best || file.path.length > best.path.length)) best = file;
  }
  return best;
}

function cardOf(file, spec, metadata, files) {
  const icon = list(spec.icon).map((i) => text(i && i.url)).find((url) => url !== '');
  return {
    source: file.path,
    displayName: text(spec.displayName),
    description: text(spec.categoryDescription),
    icon: icon ? iconFile(icon, files) : null,
    iconLink: icon || '',
    categories: text(metadata && metadata.annotations && metadata.annotations.categories)
      .split(',').map((s) => s.trim()).filter((s) => s !== ''),
    keywords: list(spec.keywords).map(text),
    platforms: list(spec.platforms).map(text),
    maintainers: list(spec.maintainers).map((m) => ({ name: text(m && m.name), email: text(m && m.email) })),
    links: list(spec.links).map((l) => ({ name: text(l && l.name), url: text(l && l.url) })),
    minKubeVersion: text(spec.minKubeVersion),
  };
}

// One card per ChartServiceVersion among `files` ({ path, bytes }); a file
// that does not parse gives { source, error }.
export function chartCards(files) {
  const cards = [];
  const decoder = new TextDecoder();
  for (const file of files) {
    if (!file.path.endsWith('.chartserviceversion.yaml')) continue;
    const docs = parseAllDocuments(decoder.decode(file.bytes));
    const broken = Array.isArray(docs) ? docs.find((d) => d.errors.length > 0) : null;
    if (!Array.isArray(docs) || broken) {
      cards.push({ source: file.path, error: broken ? broken.errors[0].message : 'not YAML' });
      continue;
    }
    for (const doc of docs) {
      const value = doc.toJS();
      if (value && value.kind === 'ChartServiceVersion') {
        cards.push(cardOf(file, value.spec || {}, value.metadata, files));
      }
    }
  }
  return cards;
}

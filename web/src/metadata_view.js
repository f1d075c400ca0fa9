// The cards of chartCards() as a chart hub lays out an experiment. Links
// are shown as links, never fetched: the icon is the written file's bytes.

function el(tag, props = {}, ...children) {
  const node = document.createElement(tag);
  Object.assign(node, props);
  node.append(...children);
  return node;
}

const chips = (values) => values.map((v) => el('span', { className: 'chip', textContent: v }));

function row(dl, label, ...content) {
  dl.append(el('dt', { textContent: label }), el('dd', {}, ...content));
}

function link(name, url) {
  const safe = /^(https?:|mailto:)/i.test(url);
  return safe ? el('a', { href: url, textContent: name || url, target: '_blank', rel: 'noopener noreferrer' })
    : el('span', { textContent: name ? `${name} (${url})` : url });
}

function card(c, imageUrl) {
  const box = el('article', { className: 'card' });
  box.dataset.source = c.source;
  if (c.error) {
    box.append(el('p', { className: 'source', textContent: c.source }), el('p', { textContent: `not readable: ${c.error}` }));
    return box;
  }
  const icon = c.icon ? el('img', { src: imageUrl(c.icon.bytes), alt: `icon of ${c.displayName}` })
    : el('span', { className: 'source', textContent: c.iconLink ? 'no written icon at ' + c.iconLink : 'no icon' });
  box.append(el('header', {}, icon, el('div', {}, el('h3', { textContent: c.displayName }),
    el('div', { className: 'source', textContent: c.source }))));
  box.append(el('p', { className: 'description', textContent: c.description }));
  const dl = el('dl');
  row(dl, 'Categories', ...chips(c.categories));
  row(dl, 'Keywords', ...chips(c.keywords));
  row(dl, 'Platforms', ...chips(c.platforms));
  row(dl, 'Maintainers', ...c.maintainers.flatMap((m, i) => [i > 0 ? ', ' : '',
    m.email ? link(m.name, `mailto:${m.email}`) : m.name]));
  row(dl, 'Links', ...c.links.flatMap((l, i) => [i > 0 ? ', ' : '', link(l.name, l.url)]));
  row(dl, 'Minimum Kubernetes version', c.minKubeVersion);
  box.append(dl);
  return box;
}

// `fromRun`: whether the cards come from the run shown, else from the
// chart run of the same input.
export function renderMetadata(container, note, cards, chartRun, fromRun, imageUrl) {
  container.replaceChildren(...cards.map((c) => card(c, imageUrl)));
  if (cards.length > 0) {
    note.textContent = fromRun ? '' : 'From generate chart -t all of the same attribute file and templates.';
  } else {
    note.textContent = chartRun.status === 0 ? 'The chart run writes no chart service version.'
      : 'generate chart fails for this attribute file: ' + chartRun.stderr.trim();
  }
}

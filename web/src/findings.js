// The attribute schema's findings, each placed at the key it is about, as
// an editor with the YAML language server shows them. The document is read
// as such editors read it (YAML 1.2); a file that does not parse has no
// findings here, since the tool's own message says where it breaks.
import { parseDocument, isMap, isSeq } from 'yaml';

// JSON Pointer segments of an instance path ("/permissions/0/verbs").
function segments(pointer) {
  if (pointer === '') return [];
  return pointer.slice(1).split('/').map((s) => s.replace(/~1/g, '/').replace(/~0/g, '~'));
}

function pairOf(map, key) {
  return map.items.find((pair) => pair.key && String(pair.key.value ?? pair.key) === key);
}

// The node to mark for a finding: the key that holds the faulty value (or
// the unknown key itself), else the list item, else the whole document.
// A key missing from the document's top is marked at its first key.
function locate(doc, error) {
  let node = doc.contents;
  let mark = null;
  for (const segment of segments(error.instancePath)) {
    if (isMap(node)) {
      const pair = pairOf(node, segment);
      if (!pair) break;
      mark = pair.key;
      node = pair.value;
    } else if (isSeq(node)) {
      node = node.items[Number(segment)];
      mark = node;
    } else {
      break;
    }
  }
  if (error.keyword === 'additionalProperties' && isMap(node)) {
    const pair = pairOf(node, error.params.additionalProperty);
    if (pair) mark = pair.key;
  } else if (error.keyword === 'required' && !mark && isMap(node) && node.items.length > 0) {
    mark = node.items[0].key;  // the document's first key, as editors mark a missing one
  }
  return (mark && mark.range) ? mark : (node && node.range ? node : null);
}

function describe(error) {
  const where = error.instancePath ? error.instancePath.slice(1).replace(/\//g, '.') : 'the file';
  switch (error.keyword) {
    case 'additionalProperties':
      return `${where}: unknown key "${error.params.additionalProperty}"`;
    case 'required':
      return `${where}: missing key "${error.params.missingProperty}"`;
    case 'enum':
      return `${where}: ${error.message}: ${error.params.allowedValues.join(', ')}`;
    default:
      return `${where}: ${error.message}`;
  }
}

// [{ from, to, message }] with offsets into `text`; `validate` is the
// schema's compiled validator.
export function schemaFindings(text, validate) {
  const doc = parseDocument(text);
  if (doc.errors.length > 0) return [];
  if (validate(doc.toJS())) return [];
  return validate.errors.map((error) => {
    const node = locate(doc, error);
    const [from, to] = node ? [node.range[0], node.range[1]] : [0, 0];
    return { from, to: Math.max(to, from), message: describe(error) };
  });
}

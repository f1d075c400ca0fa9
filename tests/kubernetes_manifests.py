"""What the API server would say of a manifest, offline.

Documents of a built-in kind are checked against the strict schema in
tests/fixtures/kubernetes/schema.json (an unknown field is an error, as under
the server's strict field validation). Custom resources have no schema there
and are left to their own definitions. Object names and label values are
checked against the syntax the server accepts.
"""

import functools
import json
import os
import re

import jsonschema

SCHEMA_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures", "kubernetes", "schema.json")

DNS1123_LABEL = r"[a-z0-9]([-a-z0-9]*[a-z0-9])?"
DNS1123_SUBDOMAIN = re.compile(rf"{DNS1123_LABEL}(\.{DNS1123_LABEL})*")
LABEL_VALUE = re.compile(r"(([A-Za-z0-9][-A-Za-z0-9_.]*)?[A-Za-z0-9])?")


def is_built_in(api_version):
    """The core group and the groups that Kubernetes itself serves."""
    group = api_version.rpartition("/")[0]
    return group == "" or "." not in group or group.endswith(".k8s.io")


@functools.lru_cache(maxsize=None)
def schema():
    with open(SCHEMA_PATH, encoding="utf-8") as f:
        return json.load(f)


def kinds():
    """The (apiVersion, kind) pairs that the schema holds."""
    return {(d["properties"]["apiVersion"]["enum"][0], d["properties"]["kind"]["enum"][0])
            for d in (schema()["definitions"][ref["$ref"].rpartition("/")[2]] for ref in schema()["oneOf"])}


@functools.lru_cache(maxsize=None)
def validator(api_version, kind):
    """The validator of one kind, or None when the schema does not hold it."""
    for name, definition in schema()["definitions"].items():
        properties = definition.get("properties", {})
        if (properties.get("apiVersion", {}).get("enum") == [api_version]
                and properties.get("kind", {}).get("enum") == [kind]):
            root = {"$ref": "#/definitions/" + name, "definitions": schema()["definitions"]}
            return jsonschema.Draft7Validator(root)
    return None


def path_text(path):
    return "".join(f"[{p}]" if isinstance(p, int) else f".{p}" for p in path) or "."


def schema_errors(document):
    """None for a custom resource; else the schema's findings, one line each
    (".spec: Additional properties are not allowed ('replica' was
    unexpected)"), empty when it is valid."""
    api_version, kind = document.get("apiVersion", ""), document.get("kind", "")
    if not isinstance(api_version, str) or not is_built_in(api_version):
        return None
    check = validator(api_version, kind)
    if check is None:
        return [f".: no schema for the built-in kind {api_version} {kind}"]
    return sorted(f"{path_text(e.absolute_path)}: {e.message}" for e in check.iter_errors(document))


def names_and_labels(node, path=()):
    """Every metadata.name and label value in `node`, with its path."""
    if isinstance(node, dict):
        for key, value in node.items():
            here = path + (key,)
            if key == "metadata" and isinstance(value, dict) and "name" in value:
                yield "name", path_text(here + ("name",)), value["name"]
            if key in ("labels", "matchLabels") and isinstance(value, dict):
                for label, text in value.items():
                    yield "label", path_text(here + (label,)), text
            yield from names_and_labels(value, here)
    elif isinstance(node, list):
        for index, item in enumerate(node):
            yield from names_and_labels(item, path + (index,))


def name_errors(document):
    """Object names that are no DNS-1123 subdomain and label values that the
    server refuses, one line each."""
    found = []
    for what, where, value in names_and_labels(document):
        if what == "name":
            ok = isinstance(value, str) and len(value) <= 253 and DNS1123_SUBDOMAIN.fullmatch(value)
        else:
            ok = isinstance(value, str) and len(value) <= 63 and LABEL_VALUE.fullmatch(value)
        if not ok:
            found.append(f"{where}: {value!r} is no valid {'object name' if what == 'name' else 'label value'}")
    return found

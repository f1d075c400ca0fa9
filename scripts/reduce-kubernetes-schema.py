#!/usr/bin/env python3
"""Reduces the Kubernetes API's OpenAPI (swagger 2.0) document to a strict
JSON Schema (draft-07) of the built-in kinds that the templates write.

usage: reduce-kubernetes-schema.py SWAGGER_JSON OUTPUT_JSON

Keeps only the definitions that those kinds reach through "$ref", without
descriptions, and makes them as strict as the API server's strict field
validation: an object with listed properties and no rule for others gets
"additionalProperties": false, so an unknown or misspelt field is an error.
Each kind's "apiVersion" and "kind" are pinned to the group, version and kind
the definition serves, and the root's "oneOf" picks the kind of a document.
Int-or-string values take a string or an integer, and quantities a string or
a number, as the server does.

The swagger document is api/openapi-spec/swagger.json of the Kubernetes
sources; tests/fixtures/kubernetes/SOURCE names and pins the Debian source
package it comes from, and scripts/make-kubernetes-schema.sh fetches it and
runs this script.
"""

import json
import sys

# Every built-in kind that a template writes, as (group/version, kind).
KINDS = [
    ("apps/v1", "Deployment"),
    ("v1", "ServiceAccount"),
    ("rbac.authorization.k8s.io/v1", "Role"),
    ("rbac.authorization.k8s.io/v1", "RoleBinding"),
    ("rbac.authorization.k8s.io/v1", "ClusterRole"),
    ("rbac.authorization.k8s.io/v1", "ClusterRoleBinding"),
]
REF_PREFIX = "#/definitions/"
# Scalars that the API server takes in more than one JSON type.
LOOSE_SCALARS = {
    "io.k8s.apimachinery.pkg.util.intstr.IntOrString": {"type": ["string", "integer"]},
    "io.k8s.apimachinery.pkg.api.resource.Quantity": {"type": ["string", "number"]},
}


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def api_version(gvk):
    return gvk["version"] if not gvk["group"] else gvk["group"] + "/" + gvk["version"]


def definition_of_kind(definitions, version, kind):
    found = [name for name, d in definitions.items()
             if any(api_version(g) == version and g["kind"] == kind
                    for g in d.get("x-kubernetes-group-version-kind", []))]
    if len(found) != 1:
        sys.exit(f"{version} {kind}: {len(found)} definitions, want 1")
    return found[0]


def refs(node):
    if isinstance(node, dict):
        if "$ref" in node:
            yield node["$ref"][len(REF_PREFIX):]
        for value in node.values():
            yield from refs(value)
    elif isinstance(node, list):
        for value in node:
            yield from refs(value)


def reachable(definitions, roots):
    seen, todo = set(), list(roots)
    while todo:
        name = todo.pop()
        if name not in seen:
            seen.add(name)
            todo.extend(refs(definitions[name]))
    return seen


def strict(node):
    """`node` without descriptions or vendor extensions, objects closed."""
    if isinstance(node, list):
        return [strict(item) for item in node]
    if not isinstance(node, dict):
        return node
    out = {key: strict(value) for key, value in node.items()
           if key not in ("description", "properties") and not key.startswith("x-")}
    if "properties" in node:
        # Names of fields, kept whatever they are.
        out["properties"] = {name: strict(value) for name, value in node["properties"].items()}
        out.setdefault("type", "object")
        out.setdefault("additionalProperties", False)
    return out


def main(source, target):
    definitions = load(source)["definitions"]
    roots = {definition_of_kind(definitions, version, kind): (version, kind) for version, kind in KINDS}
    kept = {name: strict(definitions[name]) for name in sorted(reachable(definitions, roots))}
    kept.update({name: rule for name, rule in LOOSE_SCALARS.items() if name in kept})
    for name, (version, kind) in roots.items():
        properties = kept[name]["properties"]
        properties["apiVersion"] = {"type": "string", "enum": [version]}
        properties["kind"] = {"type": "string", "enum": [kind]}
        kept[name]["required"] = sorted(set(kept[name].get("required", [])) | {"apiVersion", "kind"})
    schema = {
        "$schema": "http://json-schema.org/draft-07/schema#",
        "oneOf": [{"$ref": REF_PREFIX + name} for name in sorted(roots)],
        "definitions": kept,
    }
    with open(target, "w", encoding="utf-8") as f:
        json.dump(schema, f, indent=1, sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])

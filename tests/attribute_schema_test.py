#!/usr/bin/env python3
"""The editors' schema of the attribute file, contribute/developer-guide/attribute.schema.json.

usage: attribute_schema_test.py [EMULATOR...] FIELD_TABLE_LISTING

Holds the schema to the records' field tables (FIELD_TABLE_LISTING prints
them) key by key and kind by kind, and to the README's table of keys for
the descriptions; then checks that good files pass and that the mistakes
contributors make are caught at the key that is wrong.
"""

import json
import os
import re
import subprocess
import sys
import unittest

import jsonschema
import yaml

SOURCE_DIR = os.environ.get("QUELM_SOURCE_DIR", os.path.join(os.path.dirname(__file__), ".."))
TOOL_DIR = os.path.join(SOURCE_DIR, "contribute", "developer-guide")
SCHEMA_PATH = os.path.join(TOOL_DIR, "attribute.schema.json")
SAMPLE_PATH = os.path.join(TOOL_DIR, "attribute.yaml")
FIXTURES = os.path.join(SOURCE_DIR, "tests", "fixtures", "generated_output")
# The listing program, after the emulator that runs it in a cross build.
LISTING = []
MODELINE = "# yaml-language-server: $schema=./attribute.schema.json"


class JsonLoader(yaml.SafeLoader):
    """Reads YAML into what an editor hands the schema: JSON values, so a date
    stays the text it was written as."""


JsonLoader.yaml_implicit_resolvers = {
    first: [(tag, regexp) for tag, regexp in resolvers if tag != "tag:yaml.org,2002:timestamp"]
    for first, resolvers in yaml.SafeLoader.yaml_implicit_resolvers.items()
}


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def schema():
    return json.loads(read(SCHEMA_PATH))


def path_text(path):
    return "$" + "".join(f"[{p}]" if isinstance(p, int) else f".{p}" for p in path)


def offending_paths(text, whole_file=True):
    """Paths of the keys or values in the YAML `text` that the schema refuses.
    A part of a file (`whole_file` false) is judged with a name and a
    category of its own where it gives none, since a file needs both."""
    instance = yaml.load(text, Loader=JsonLoader)
    if not whole_file and isinstance(instance, dict):
        instance = {"name": "pod-delete", "category": "generic", **instance}
    found = set()
    for error in jsonschema.Draft7Validator(schema()).iter_errors(instance):
        path = list(error.absolute_path)
        if error.validator == "additionalProperties":
            known = error.schema.get("properties", {})
            found.update(path_text(path + [key]) for key in error.instance if key not in known)
        elif error.validator == "required":
            found.update(path_text(path + [key]) for key in error.validator_value if key not in error.instance)
        else:
            found.add(path_text(path))
    return sorted(found)


def kind(node):
    """The field kind a schema node describes, in the listing's words."""
    types = node["type"] if isinstance(node["type"], list) else [node["type"]]
    if "array" in types:
        return "records" if "object" in kind_types(node["items"]) else "texts"
    if "object" in types:
        return "record"
    if "string" in types:
        return "text"
    if types in (["boolean"], ["boolean", "null"]):
        return "flag"
    raise AssertionError(f"no field kind for {node}")


def kind_types(node):
    return node["type"] if isinstance(node["type"], list) else [node["type"]]


def schema_listing(node, prefix=""):
    """The schema's keys as the field-table listing prints them."""
    for key, sub in node["properties"].items():
        field_kind = kind(sub)
        yield f"{prefix}{key} {field_kind}"
        if field_kind == "record":
            yield from schema_listing(sub, f"{prefix}{key}.")
        elif field_kind == "records":
            yield from schema_listing(sub["items"], f"{prefix}{key}[].")


def records_of(node, where="$"):
    """Every node of `node` that describes a record, with its path."""
    if "properties" in node:
        yield where, node
        for key, sub in node["properties"].items():
            yield from records_of(sub, f"{where}.{key}")
    if "items" in node:
        yield from records_of(node["items"], f"{where}[]")


def readme_meanings():
    """The README's table of keys: key -> meaning, without markdown quotes."""
    table = read(os.path.join(SOURCE_DIR, "README.md")).split("| key | type | meaning |\n", 1)[1].split("\n\n", 1)[0]
    rows = [line.split("|")[1:4] for line in table.splitlines()[1:]]
    return {key.strip().strip("`"): meaning.strip().replace("`", "") for key, _, meaning in rows}


class SchemaFollowsTheRecordsTest(unittest.TestCase):
    def test_keys_and_kinds_are_those_of_the_field_tables(self):
        listed = subprocess.run(LISTING, capture_output=True, text=True, check=True).stdout.splitlines()
        self.assertIn("permissions[].apigroups texts", listed)  # the listing reaches the nested tables
        self.assertEqual(list(schema_listing(schema())), listed)

    def test_every_record_refuses_other_keys(self):
        for where, node in records_of(schema()):
            self.assertIs(node.get("additionalProperties"), False, where)

    def test_descriptions_are_the_readme_table(self):
        properties = schema()["properties"]
        self.assertEqual({key: node["description"] for key, node in properties.items()}, readme_meanings())
        for where, node in records_of(schema()):
            for key, sub in node["properties"].items():
                self.assertTrue(sub.get("description"), f"{where}.{key}")


class SchemaJudgesAttributeFilesTest(unittest.TestCase):
    def test_sample_names_the_schema_and_passes(self):
        sample = read(SAMPLE_PATH)
        self.assertEqual(sample.splitlines()[0], MODELINE)
        self.assertEqual(offending_paths(sample), [])

    def test_good_files_pass(self):
        for name in ("empty.yaml", "cluster.yaml", "flow.yaml"):
            with self.subTest(name):
                self.assertEqual(offending_paths(read(os.path.join(FIXTURES, name))), [])
        # What the tool reads as text or as the flag, whatever a YAML reader
        # makes of it first.
        for text in ("version: 1.10\nmaturity: 2024-01-01\ndescription: no\n",
                     "name: '007'\nauxiliaryappcheck: yes\n",
                     "keywords:\nplatforms: [~, '', 1]\npermissions:\n  -\n  - verbs:\nprovider:\nreferences: []\n",
                     "name: " + "a" * 63 + "\nscope: Cluster\n"):
            with self.subTest(text):
                self.assertEqual(offending_paths(text, whole_file=False), [])

    def test_mistakes_are_caught_at_their_key(self):
        cases = [
            # Keys the tool skips silently.
            ("Name: pod-delete\n", ["$.Name"]),
            ("maintainer:\n  - name: Ada\n", ["$.maintainer"]),
            ("permission:\n  - verbs: [get]\n", ["$.permission"]),
            ("maintainers:\n  - name: Ada\n    e-mail: ada@example.com\n", ["$.maintainers[0].e-mail"]),
            ("minKubernetesVersion: 1.12.0\n", ["$.minKubernetesVersion"]),
            ("permissions:\n  - apigroup: [apps]\n    verbs: [get]\n", ["$.permissions[0].apigroup"]),
            ("provider:\n  Name: Acme\n", ["$.provider.Name"]),
            ("references:\n  - name: docs\n    link: https://example.com\n", ["$.references[0].link"]),
            # Values the templates or the cluster cannot use.
            ("scope: cluster\n", ["$.scope"]),
            ("name: Pod_Delete\n", ["$.name"]),
            ("name: pod.delete\n", ["$.name"]),
            ("name: -pod\n", ["$.name"]),
            ("name: " + "a" * 64 + "\n", ["$.name"]),
            ("category: Generic\n", ["$.category"]),
            ("name: 7\n", ["$.name"]),
            # A wrong shape at each level.
            ("- name: pod-delete\n", ["$"]),
            ("version: [1, 2]\n", ["$.version"]),
            ("description: {a: b}\n", ["$.description"]),
            ("keywords: chaos\n", ["$.keywords"]),
            ("keywords: [[chaos]]\n", ["$.keywords[0]"]),
            ("auxiliaryappcheck: 'true'\n", ["$.auxiliaryappcheck"]),
            ("auxiliaryappcheck: 1\n", ["$.auxiliaryappcheck"]),
            ("permissions: {verbs: [get]}\n", ["$.permissions"]),
            ("permissions: [get]\n", ["$.permissions[0]"]),
            ("permissions: [{verbs: get}]\n", ["$.permissions[0].verbs"]),
            ("permissions: [{resources: [{pods: all}]}]\n", ["$.permissions[0].resources[0]"]),
            ("maintainers: [{name: [Ada]}]\n", ["$.maintainers[0].name"]),
            ("provider: Acme\n", ["$.provider"]),
            ("provider: {name: {first: Acme}}\n", ["$.provider.name"]),
            ("references: {name: docs}\n", ["$.references"]),
            ("references: [{url: [a, b]}]\n", ["$.references[0].url"]),
            # Every mistake of a file, not just the first.
            ("Name: a\nscope: cluster\nmaintainers: [{email: a@b, mail: c}]\n",
             ["$.Name", "$.maintainers[0].mail", "$.scope"]),
        ]
        for text, paths in cases:
            with self.subTest(text):
                self.assertEqual(offending_paths(text, whole_file=False), paths)

    def test_a_file_without_name_or_category_is_caught(self):
        # The tool refuses these files, so the editor flags them too.
        cases = [
            ("", ["$"]),
            ("Name: pod-delete\ncategory: generic\n", ["$.Name", "$.name"]),
            ("name: pod-delete\n", ["$.category"]),
            ("version: 0.1.0\n", ["$.category", "$.name"]),
        ]
        for text, paths in cases:
            with self.subTest(text):
                self.assertEqual(offending_paths(text), paths)

    def test_hostile_fixture_breaks_only_the_name_rules(self):
        # Its values are text of every awkward kind, all of them fine; its
        # name and category hold "_" and ".", which no object name takes.
        self.assertEqual(offending_paths(read(os.path.join(FIXTURES, "hostile.yaml"))), ["$.category", "$.name"])


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    LISTING, sys.argv[1:] = sys.argv[1:], []
    unittest.main(verbosity=2)

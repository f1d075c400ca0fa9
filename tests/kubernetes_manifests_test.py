#!/usr/bin/env python3
"""The offline Kubernetes checks of tests/kubernetes_manifests.py: a manifest
that the API server would refuse is refused here too."""

import copy
import unittest

import yaml

import kubernetes_manifests

DEPLOYMENT = yaml.safe_load("""
apiVersion: apps/v1
kind: Deployment
metadata:
  name: pod-delete-dev
  labels: {app: pod-delete-dev}
spec:
  replicas: 1
  selector:
    matchLabels: {app: pod-delete-dev}
  template:
    metadata:
      labels: {app: pod-delete-dev}
    spec:
      containers:
        - name: experiment
          image: golang:1.19
          env: [{name: A, value: "1"}]
          ports: [{containerPort: 8080}]
          livenessProbe: {httpGet: {path: /, port: http}}
""")

ROLE_BINDING = yaml.safe_load("""
apiVersion: rbac.authorization.k8s.io/v1
kind: RoleBinding
metadata: {name: pod-delete-sa, namespace: default}
roleRef: {apiGroup: rbac.authorization.k8s.io, kind: Role, name: pod-delete-sa}
subjects: [{kind: ServiceAccount, name: pod-delete-sa, namespace: default}]
""")


def changed(document, path, value=None, delete=False):
    """A copy of `document` with the value at `path` replaced or removed."""
    result = copy.deepcopy(document)
    node = result
    for step in path[:-1]:
        node = node[step]
    if delete:
        del node[path[-1]]
    else:
        node[path[-1]] = value
    return result


class SchemaTest(unittest.TestCase):
    def test_well_formed_kinds_pass(self):
        self.assertEqual(kubernetes_manifests.schema_errors(DEPLOYMENT), [])
        self.assertEqual(kubernetes_manifests.schema_errors(ROLE_BINDING), [])

    def test_broken_manifests_fail_at_the_field(self):
        container = ("spec", "template", "spec", "containers", 0)
        cases = [
            # Unknown fields, as strict field validation reports them.
            (changed(DEPLOYMENT, ("spec", "replica"), 1), ".spec", "'replica' was unexpected"),
            (changed(DEPLOYMENT, container + ("envs",), []), ".spec.template.spec.containers[0]",
             "'envs' was unexpected"),
            (changed(DEPLOYMENT, ("metadata", "label"), {}), ".metadata", "'label' was unexpected"),
            (changed(ROLE_BINDING, ("subjects", 0, "namespaces"), "x"), ".subjects[0]", "'namespaces' was unexpected"),
            # Wrong types and missing fields.
            (changed(DEPLOYMENT, ("spec", "replicas"), "1"), ".spec.replicas", "is not of type 'integer'"),
            (changed(DEPLOYMENT, ("metadata", "labels", "app"), 1), ".metadata.labels.app", "is not of type 'string'"),
            (changed(DEPLOYMENT, container + ("name",), delete=True), ".spec.template.spec.containers[0]",
             "'name' is a required property"),
            (changed(ROLE_BINDING, ("roleRef",), delete=True), ".", "'roleRef' is a required property"),
            # The kind's own group and version.
            (changed(DEPLOYMENT, ("apiVersion",), "apps/v2"), ".", "no schema for the built-in kind apps/v2"),
            (changed(ROLE_BINDING, ("kind",), "Rolebinding"), ".", "no schema for the built-in kind"),
        ]
        for document, where, message in cases:
            with self.subTest(where=where, message=message):
                found = kubernetes_manifests.schema_errors(document)
                self.assertTrue(any(line.startswith(where) and message in line for line in found), found)

    def test_custom_resources_are_left_to_their_definitions(self):
        for api_version in ("quelm.io/v1alpha1", "example.com/v1"):
            document = {"apiVersion": api_version, "kind": "ChaosEngine", "spec": {"anything": 1}}
            self.assertIsNone(kubernetes_manifests.schema_errors(document))
        self.assertIsNotNone(kubernetes_manifests.schema_errors({"apiVersion": "batch/v1", "kind": "Job"}))


class NamesTest(unittest.TestCase):
    def test_names_and_label_values(self):
        cases = [
            ("pod-delete", "pod-delete", []),
            ("a.b-c.d", "A_b.c-9", []),
            ("x" * 253, "", []),
            ("-dev", "-dev", [".metadata.name", ".metadata.labels.app"]),
            ("Pod", "a b", [".metadata.name", ".metadata.labels.app"]),
            ("pod_delete", "x" * 64, [".metadata.name", ".metadata.labels.app"]),
            ("x" * 254, "a.", [".metadata.name", ".metadata.labels.app"]),
        ]
        for name, label, paths in cases:
            with self.subTest(name=name, label=label):
                document = {"metadata": {"name": name, "labels": {"app": label}}}
                found = kubernetes_manifests.name_errors(document)
                self.assertEqual([line.split(":")[0] for line in found], paths)

    def test_nested_names_and_selectors_are_checked(self):
        found = kubernetes_manifests.name_errors(changed(DEPLOYMENT, ("spec", "selector", "matchLabels", "app"), "x!"))
        self.assertEqual([line.split(":")[0] for line in found], [".spec.selector.matchLabels.app"])
        found = kubernetes_manifests.name_errors(
            changed(DEPLOYMENT, ("spec", "template", "metadata"), {"name": "Bad", "labels": {}}))
        self.assertEqual([line.split(":")[0] for line in found], [".spec.template.metadata.name"])


if __name__ == "__main__":
    unittest.main(verbosity=2)

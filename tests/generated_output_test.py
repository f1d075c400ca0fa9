#!/usr/bin/env python3
"""End-to-end check of what the tool writes for one attribute file.

usage: generated_output_test.py sample|empty|hostile|hostile-names|cluster|flow

Copies the repository skeleton into a scratch folder, runs the tool under
test ($QUELM_BINARY, under $QUELM_TOOL_LAUNCHER when set) there in both modes, and checks that the Go sources are
gofmt-clean, vet and run, that every manifest parses as Kubernetes objects,
that the built-in kinds among them pass the strict Kubernetes schema, that
every YAML file passes yamllint, and that every attribute reads back unchanged. The attribute file is decoded
with PyYAML too, to have an independent view of what the tool should carry.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import yaml

import kubernetes_manifests

SOURCE_DIR = os.environ.get("QUELM_SOURCE_DIR", os.path.join(os.path.dirname(__file__), ".."))
BINARY = os.environ.get("QUELM_BINARY", "")
# The emulator the tool runs under, when it is built for another processor.
LAUNCHER = [os.environ["QUELM_TOOL_LAUNCHER"]] if os.environ.get("QUELM_TOOL_LAUNCHER") else []
TOOL_DIR = os.path.join(SOURCE_DIR, "contribute", "developer-guide")
FIXTURES = os.path.join(SOURCE_DIR, "tests", "fixtures", "generated_output")
MODULE = "github.com/quelm-project/quelm-chaos"
RULE_COUNT = 200
CASES = ("sample", "empty", "hostile", "hostile-names", "cluster", "flow")
CASE = "sample"
# The cases whose names are ones a cluster takes.
NAMED_CASES = ("sample", "cluster", "flow")

# Folder names and import path elements that no Go tool accepts.
HOSTILE_NAME = 'we"ird: #1 {{.Name}}\tx\né'
HOSTILE_CATEGORY = "cat 'q' \\ ü {{"


# ---------------------------------------------------------------------------
# The attribute file, decoded by the tool's rules: every scalar stays the text
# it was written as; only null and the merge key keep their YAML meaning.

class TextLoader(yaml.SafeLoader):
    pass


_KEEP = {"tag:yaml.org,2002:null", "tag:yaml.org,2002:merge"}
TextLoader.yaml_implicit_resolvers = {
    first: [(tag, regexp) for tag, regexp in resolvers if tag in _KEEP]
    for first, resolvers in yaml.SafeLoader.yaml_implicit_resolvers.items()
}
TRUE_WORDS = {"y", "Y", "yes", "Yes", "YES", "true", "True", "TRUE", "on", "On", "ON"}


def text(value):
    return "" if value is None else value


def texts(values):
    return [text(v) for v in values or []]


def record(attributes):
    """The Experiment record as the tool decodes it from `attributes`."""
    a = attributes or {}
    return {
        "Name": text(a.get("name")),
        "Version": text(a.get("version")),
        "Category": text(a.get("category")),
        "Repository": text(a.get("repository")),
        "Community": text(a.get("community")),
        "Description": text(a.get("description")),
        "Keywords": texts(a.get("keywords")),
        "Platforms": texts(a.get("platforms")),
        "Scope": text(a.get("scope")),
        "AuxiliaryAppCheck": a.get("auxiliaryappcheck") in TRUE_WORDS,
        "Permissions": [{"apiGroups": texts(p.get("apigroups")),
                         "resources": texts(p.get("resources")),
                         "verbs": texts(p.get("verbs"))}
                        for p in (q or {} for q in a.get("permissions") or [])],
        "Maturity": text(a.get("maturity")),
        "Maintainers": [{"name": text(m.get("name")), "email": text(m.get("email"))}
                        for m in (n or {} for n in a.get("maintainers") or [])],
        "Provider": text((a.get("provider") or {}).get("name")),
        "MinKubernetesVersion": text(a.get("minkubernetesversion")),
        "References": [{"name": text(r.get("name")), "url": text(r.get("url"))}
                       for r in (s or {} for s in a.get("references") or [])],
    }


def generated_rules(count):
    """`count` rules in flow style, a few of them with awkward entries."""
    lines = []
    for i in range(count):
        group = '""' if i % 7 == 0 else f"group{i}.example.com"
        verbs = "[]" if i % 11 == 0 else f'[get, list, "watch #{i}"]'
        lines.append(f"  - {{apigroups: [{group}], resources: [res{i}, res{i}/status], verbs: {verbs}}}")
    return "\n".join(lines) + "\n"


def attribute_text(case):
    if case == "sample":
        return read(os.path.join(TOOL_DIR, "attribute.yaml"))
    if case in ("empty", "cluster", "flow"):
        return read(os.path.join(FIXTURES, case + ".yaml"))
    hostile = read(os.path.join(FIXTURES, "hostile.yaml"))
    hand_written = len(re.findall(r"(?m)^  - ", hostile.split("\npermissions:\n", 1)[1]))
    hostile += generated_rules(RULE_COUNT - hand_written)
    if case == "hostile-names":
        hostile = re.sub(r"(?m)^name: .*$", lambda _: "name: " + yaml_quoted(HOSTILE_NAME), hostile, count=1)
        hostile = re.sub(r"(?m)^category: .*$", lambda _: "category: " + yaml_quoted(HOSTILE_CATEGORY), hostile,
                         count=1)
    return hostile


def yaml_quoted(value):
    return yaml.safe_dump(value, default_style='"', allow_unicode=True).rstrip("\n")


def read(path, mode="r"):
    with open(path, mode, **({} if "b" in mode else {"encoding": "utf-8"})) as f:
        return f.read()


def write(path, content):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(content)


def run(args, cwd, env=None):
    return subprocess.run(args, cwd=cwd, env=env, capture_output=True, text=True, timeout=300)


# ---------------------------------------------------------------------------
# Where the files land: the tree of the generator, with Name and Category
# inserted as they are.

def layout(root, r):
    name, category = r["Name"], r["Category"]
    exp = root + "/experiments/" + category + "/" + name
    charts = exp + "/charts"
    return {
        "entry": exp + "/experiment/" + name + ".go",
        "library": root + "/chaoslib/quelm/" + name + "/lib/" + name + ".go",
        "environment": root + "/pkg/" + category + "/" + name + "/environment/environment.go",
        "types": root + "/pkg/" + category + "/" + name + "/types/types.go",
        "test": exp + "/test/test.yml",
        "category_csv": charts + "/" + category + ".chartserviceversion.yaml",
        "package": charts + "/" + category + ".package.yaml",
        "category_icon": charts + "/icons/" + category + ".png",
        "experiment_csv": charts + "/" + name + ".chartserviceversion.yaml",
        "custom_resource": charts + "/experiment.yaml",
        "rbac": charts + "/rbac.yaml",
        "engine": charts + "/engine.yaml",
        "experiment_icon": charts + "/icons/" + name + ".png",
    }


# What the generated environment package reads.
SETTINGS = ("EXPERIMENT_NAME", "EXPERIMENT_CATEGORY", "CHAOS_ENGINE", "CHAOS_NAMESPACE", "APP_NAMESPACE", "APP_LABEL",
            "APP_KIND", "AUXILIARY_APPINFO", "TOTAL_CHAOS_DURATION", "CHAOS_INTERVAL", "RAMP_TIME")
GO_FILES = ("entry", "library", "environment", "types")
YAML_FILES = ("test", "category_csv", "package", "experiment_csv", "custom_resource", "rbac", "engine")


def dangling_keys(node, where=""):
    """Paths of the keys in `node` that hold no value."""
    if isinstance(node, dict):
        return [found for key, value in node.items()
                for found in ([f"{where}.{key}"] if value is None else dangling_keys(value, f"{where}.{key}"))]
    if isinstance(node, list):
        return [found for index, item in enumerate(node) for found in dangling_keys(item, f"{where}[{index}]")]
    return []


def package_path(r, *levels):
    """Import path of a generated package."""
    return "/".join([MODULE] + list(levels))


PROBE = """package main

import (
	"context"
	"encoding/json"
	"os"

	entry %(entry)s
	%(environment)s
	%(types)s
)

func main() {
	var details types.ExperimentDetails
	if err := environment.GetENV(&details); err != nil {
		panic(err)
	}
	cancelled, cancel := context.WithCancel(context.Background())
	cancel()
	json.NewEncoder(os.Stdout).Encode(map[string]interface{}{
		"details":   details,
		"run":       entry.Experiment(context.Background()),
		"cancelled": entry.Experiment(cancelled),
	})
}
"""


class GeneratedOutputTest(unittest.TestCase):
    """Both modes of the tool over one attribute file, in one scratch tree."""

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="quelm-generated-")
        cls.addClassCleanup(shutil.rmtree, cls.scratch, ignore_errors=True)
        cls.root = os.path.join(cls.scratch, "repo")
        cls.work = os.path.join(cls.root, "contribute", "developer-guide")
        for level in ("experiments", "chaoslib/quelm", "pkg"):
            os.makedirs(os.path.join(cls.root, level))
        shutil.copy(os.path.join(SOURCE_DIR, "go.mod"), cls.root)
        for folder in ("templates", "icons"):
            shutil.copytree(os.path.join(TOOL_DIR, folder), os.path.join(cls.work, folder))
        source = attribute_text(CASE)
        write(os.path.join(cls.work, "attribute.yaml"), source)
        cls.record = record(yaml.load(source, Loader=TextLoader))
        cls.files = layout(cls.root, cls.record)
        env = dict(os.environ, PWD=cls.work)
        for mode in ("experiment", "chart"):
            result = run([*LAUNCHER, BINARY, "generate", mode, "-f", "attribute.yaml"], cls.work, env)
            outcome = (result.returncode, result.stdout, result.stderr)
            if outcome != (0, f"{mode} created successfully\n", ""):
                raise AssertionError(f"generate {mode} failed; nothing to check: {outcome}")

    def load(self, key):
        return list(yaml.safe_load_all(read(self.files[key])))

    def go_env(self):
        env = {k: v for k, v in os.environ.items() if not k.startswith("GO")}
        env.update(GOPATH=os.path.join(self.scratch, "gopath"), GOCACHE=os.path.join(self.scratch, "gocache"),
                   GOFLAGS="-mod=mod", GOPROXY="off", GO111MODULE="on", CGO_ENABLED="0",
                   HOME=self.scratch, PWD=self.root)
        return env

    def go_sources(self):
        return [self.files[key] for key in GO_FILES]

    # -- Go sources ---------------------------------------------------------

    def test_go_sources_are_gofmt_clean(self):
        sources = self.go_sources()
        if CASE == "hostile-names":
            # Those names can only break the import lines; put valid paths
            # there, in the same order, and the rest must be untouched.
            # Copies under plain names keep gofmt's messages one a line.
            copies, rewritten = [], []
            for index, path in enumerate(sources):
                counter = iter(range(10))
                body = read(path)
                copies.append(os.path.join(self.scratch, "gocheck", f"as-generated{index}.go"))
                write(copies[-1], body)
                rewritten.append(os.path.join(self.scratch, "gocheck", f"rewritten{index}.go"))
                write(rewritten[-1], re.sub(r'(?m)^\t"' + re.escape(MODULE) + r'/.*$',
                                            lambda _: f'\t"{MODULE}/placeholder{next(counter)}"', body))
            errors = run(["gofmt", "-e", "-l"] + copies, self.root).stderr.splitlines()
            self.assertTrue(errors)
            self.assertTrue(all("invalid import path" in e for e in errors), errors)
            sources = rewritten
        result = run(["gofmt", "-l"] + sources, self.root)
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))

    def test_go_sources_vet_and_run(self):
        if CASE == "hostile-names":
            self.skipTest("names that are no import path elements cannot build")
        r = self.record
        paths = {
            "entry": package_path(r, "experiments", r["Category"], r["Name"], "experiment"),
            "library": package_path(r, "chaoslib/quelm", r["Name"], "lib"),
            "environment": package_path(r, "pkg", r["Category"], r["Name"], "environment"),
            "types": package_path(r, "pkg", r["Category"], r["Name"], "types"),
        }
        env = self.go_env()
        listed = run(["go", "list", "./..."], self.root, env)
        self.assertEqual(listed.returncode, 0, listed.stderr)
        self.assertEqual(sorted(listed.stdout.split()), sorted(paths.values()))
        vetted = run(["go", "vet", "./..."], self.root, env)
        self.assertEqual((vetted.returncode, vetted.stderr), (0, ""))

        write(os.path.join(self.root, "probe", "main.go"),
              PROBE % {key: '"%s"' % paths[key] for key in ("entry", "environment", "types")})
        for setting in SETTINGS:
            env.pop(setting, None)
        env.update(TOTAL_CHAOS_DURATION="0", CHAOS_INTERVAL="1", APP_LABEL="app=nginx")
        probed = run(["go", "run", "./probe"], self.root, env)
        self.assertEqual(probed.returncode, 0, probed.stderr)
        out = yaml.safe_load(probed.stdout)  # JSON is YAML
        details = out["details"]
        self.assertEqual((details["ExperimentName"], details["ExperimentCategory"]), (r["Name"], r["Category"]))
        self.assertEqual((details["AppNS"], details["AppLabel"], details["AppKind"]),
                         ("default", "app=nginx", "deployment"))
        self.assertEqual((details["ChaosDuration"], details["ChaosInterval"], details["RampTime"]), (0, 10**9, 0))
        self.assertEqual(out["run"], {"Verdict": "Pass", "FailStep": "", "Injections": 1})
        self.assertEqual(out["cancelled"]["Verdict"], "Fail")
        self.assertIn("[Start]", probed.stderr)
        self.assertIn("[Chaos]", probed.stderr)

        env["RAMP_TIME"] = "soon"
        probed = run(["go", "run", "./probe"], self.root, env)
        self.assertNotEqual(probed.returncode, 0)
        self.assertIn('RAMP_TIME must be a whole number of seconds, got "soon"', probed.stderr)

    # -- manifests ----------------------------------------------------------

    def test_every_yaml_document_is_a_kubernetes_object(self):
        for key in YAML_FILES:
            documents = self.load(key)
            self.assertTrue(documents, key)
            for document in documents:
                self.assertIsInstance(document, dict, key)
                self.assertIsInstance(document.get("apiVersion"), str, key)
                self.assertIsInstance(document.get("kind"), str, key)
                self.assertIsInstance(document.get("metadata", {}).get("name"), str, key)
                self.assertEqual(dangling_keys(document), [], key)

    def test_test_deployment_carries_the_settings(self):
        r = self.record
        [deployment] = self.load("test")
        self.assertEqual((deployment["apiVersion"], deployment["kind"]), ("apps/v1", "Deployment"))
        self.assertEqual(deployment["metadata"]["name"], r["Name"] + "-dev")
        pod = deployment["spec"]["template"]
        self.assertEqual(pod["metadata"]["labels"], deployment["spec"]["selector"]["matchLabels"])
        self.assertEqual(pod["spec"]["serviceAccountName"], r["Name"] + "-sa")
        [container] = pod["spec"]["containers"]
        self.assertTrue(container["image"].startswith("golang:"))
        env = {variable["name"]: variable["value"] for variable in container["env"]}
        self.assertEqual((env["EXPERIMENT_NAME"], env["EXPERIMENT_CATEGORY"]), (r["Name"], r["Category"]))
        for setting in ("TOTAL_CHAOS_DURATION", "CHAOS_INTERVAL", "RAMP_TIME", "APP_NAMESPACE", "APP_KIND"):
            self.assertIn(setting, env)
        self.assertEqual("AUXILIARY_APPINFO" in env, r["AuxiliaryAppCheck"])

    def assert_descriptive_attributes(self, spec, metadata):
        r = self.record
        self.assertEqual(metadata["version"], r["Version"])
        self.assertEqual(metadata["annotations"]["categories"], r["Category"])
        self.assertEqual(metadata["annotations"]["vendor"], r["Provider"])
        self.assertEqual(spec["categoryDescription"], r["Description"])
        self.assertEqual(spec["keywords"], r["Keywords"])
        self.assertEqual(spec["platforms"], r["Platforms"])
        self.assertEqual(spec["maturity"], r["Maturity"])
        self.assertEqual(spec["maintainers"], r["Maintainers"])
        self.assertEqual(spec["minKubeVersion"], r["MinKubernetesVersion"])
        self.assertEqual(spec["provider"], {"name": r["Provider"]})
        self.assertEqual(spec["repository"], r["Repository"])
        self.assertEqual(spec["community"], r["Community"])
        self.assertEqual(spec["links"], r["References"])

    def icon_url(self, icon):
        r = self.record
        charts = "/".join(level for level in ("experiments", r["Category"], r["Name"], "charts") if level)
        return f"https://raw.githubusercontent.com/quelm-project/quelm-chaos/master/{charts}/icons/{icon}.png"

    def test_category_chart_files_describe_the_category(self):
        r = self.record
        if r["Name"] != r["Category"]:  # else the experiment's file took its place
            self.assert_category_chart_service_version()
        [package] = self.load("package")
        self.assertEqual((package["metadata"]["name"], package["packageName"]), (r["Category"], r["Category"]))
        self.assertEqual(package["experiments"], [{"name": r["Name"], "desc": r["Description"],
                                                   "CSV": r["Name"] + ".chartserviceversion.yaml"}])

    def assert_category_chart_service_version(self):
        r = self.record
        [csv] = self.load("category_csv")
        self.assertEqual((csv["kind"], csv["metadata"]["name"]), ("ChartServiceVersion", r["Category"]))
        self.assert_descriptive_attributes(csv["spec"], csv["metadata"])
        self.assertEqual(csv["spec"]["experiments"], [r["Name"]])
        self.assertEqual(csv["spec"]["icon"], [{"url": self.icon_url(r["Category"]), "mediatype": "image/png"}])

    def test_experiment_chart_service_version_describes_the_experiment(self):
        r = self.record
        [csv] = self.load("experiment_csv")
        self.assertEqual((csv["kind"], csv["metadata"]["name"], csv["spec"]["displayName"]),
                         ("ChartServiceVersion", r["Name"], r["Name"]))
        self.assert_descriptive_attributes(csv["spec"], csv["metadata"])
        self.assertEqual((csv["spec"]["scope"], csv["spec"]["auxiliaryAppCheck"]),
                         (r["Scope"], r["AuxiliaryAppCheck"]))
        self.assertEqual(csv["spec"]["icon"], [{"url": self.icon_url(r["Name"]), "mediatype": "image/png"}])

    def test_custom_resource_runs_the_experiment_with_its_permissions(self):
        r = self.record
        [experiment] = self.load("custom_resource")
        self.assertEqual((experiment["kind"], experiment["metadata"]["name"]), ("ChaosExperiment", r["Name"]))
        self.assertEqual(experiment["metadata"]["labels"]["app.kubernetes.io/version"], r["Version"])
        self.assertEqual(experiment["description"]["message"], r["Description"])
        definition = experiment["spec"]["definition"]
        self.assertEqual(definition["scope"], r["Scope"])
        self.assertEqual(definition["permissions"], r["Permissions"])
        self.assertEqual(definition["args"], ["-name", r["Name"]])
        self.assertTrue(definition["image"])
        env = {variable["name"]: variable["value"] for variable in definition["env"]}
        self.assertEqual({k: env.get(k) for k in ("TOTAL_CHAOS_DURATION", "CHAOS_INTERVAL", "RAMP_TIME")},
                         {"TOTAL_CHAOS_DURATION": "30", "CHAOS_INTERVAL": "10", "RAMP_TIME": "0"})

    def test_rbac_grants_exactly_the_permissions(self):
        r = self.record
        account, role, binding = self.load("rbac")
        role_kind = "ClusterRole" if r["Scope"] == "Cluster" else "Role"
        self.assertEqual([account["kind"], role["kind"], binding["kind"]],
                         ["ServiceAccount", role_kind, role_kind + "Binding"])
        self.assertEqual(role["rules"], r["Permissions"])
        if CASE.startswith("hostile"):
            self.assertEqual(len(role["rules"]), RULE_COUNT)
        self.assertEqual("namespace" in role["metadata"], role_kind == "Role")
        self.assertEqual(binding["roleRef"], {"apiGroup": "rbac.authorization.k8s.io", "kind": role_kind,
                                              "name": role["metadata"]["name"]})
        self.assertEqual(binding["subjects"], [{"kind": "ServiceAccount", "name": account["metadata"]["name"],
                                                "namespace": account["metadata"]["namespace"]}])
        self.assertEqual(account["metadata"]["name"], r["Name"] + "-sa")

    def test_engine_runs_the_experiment_as_the_service_account(self):
        r = self.record
        [engine] = self.load("engine")
        self.assertEqual(engine["kind"], "ChaosEngine")
        spec = engine["spec"]
        self.assertEqual(spec["chaosServiceAccount"], r["Name"] + "-sa")
        self.assertEqual([e["name"] for e in spec["experiments"]], [r["Name"]])
        self.assertEqual("auxiliaryAppInfo" in spec, r["AuxiliaryAppCheck"])

    # -- what a cluster and yamllint make of the manifests ----------------------

    def documents(self):
        """(file key, index, document) of every YAML document written."""
        return [(key, index, document) for key in YAML_FILES for index, document in enumerate(self.load(key))]

    def test_built_in_kinds_pass_the_strict_kubernetes_schema(self):
        checked = []
        for key, index, document in self.documents():
            found = kubernetes_manifests.schema_errors(document)
            if found is None:
                continue  # a custom resource: its own definition judges it
            checked.append((document["apiVersion"], document["kind"]))
            self.assertEqual(found, [], f"{key}, document {index}")
        roles = ["ClusterRole", "Role"] if self.record["Scope"] == "Cluster" else ["Role", "ClusterRole"]
        rbac = [("rbac.authorization.k8s.io/v1", role + binding) for role in roles for binding in ("", "Binding")]
        self.assertEqual(sorted(checked), sorted([("apps/v1", "Deployment"), ("v1", "ServiceAccount")] + rbac[:2]))
        # The schema holds the kinds of both scopes, and no others.
        self.assertEqual(kubernetes_manifests.kinds(), set(checked) | set(rbac[2:]))

    def test_names_and_labels_are_ones_the_api_server_takes(self):
        if CASE not in NAMED_CASES:
            self.skipTest("this attribute file's name is no object name")
        for key, index, document in self.documents():
            self.assertEqual(kubernetes_manifests.name_errors(document), [], f"{key}, document {index}")

    def test_yaml_files_pass_yamllint(self):
        paths = [self.files[key] for key in YAML_FILES]
        if CASE == "sample":
            paths.append(os.path.join(TOOL_DIR, "attribute.yaml"))
        result = run(["yamllint", "--strict", "-f", "parsable", "-c", os.path.join(SOURCE_DIR, ".yamllint")] + paths,
                     self.root)
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))

    def test_icons_are_copies_of_the_default_icon(self):
        icon = read(os.path.join(TOOL_DIR, "icons", "k8s.png"), "rb")
        for key in ("category_icon", "experiment_icon"):
            self.assertEqual(read(self.files[key], "rb"), icon, key)


if __name__ == "__main__":
    if len(sys.argv) < 2 or sys.argv[1] not in CASES:
        sys.exit(__doc__)
    CASE = sys.argv.pop(1)
    unittest.main(verbosity=2)

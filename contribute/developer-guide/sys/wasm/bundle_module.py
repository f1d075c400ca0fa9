#!/usr/bin/env python3
"""Puts the module's core, its WebAssembly and the shipped inputs into one
file each for the two ways a page loads a script:

  quelm.mjs  an ES module: export { generate, shipped }
  quelm.js   a classic script, for pages opened from a folder (file://),
             where browsers load no module: sets globalThis.quelm

  bundle_module.py --core quelm-core.js --wasm quelm-core.wasm \\
      --interface quelm_module.mjs --tool-dir contribute/developer-guide --out build/wasm/quelm.mjs
"""
import argparse
import base64
import glob
import json
import os


def shipped(tool_dir):
    templates = {}
    for path in sorted(glob.glob(os.path.join(tool_dir, "templates", "*.tmpl"))):
        with open(path, encoding="utf-8") as f:
            templates[os.path.basename(path)] = f.read()
    with open(os.path.join(tool_dir, "icons", "k8s.png"), "rb") as f:
        icon = base64.b64encode(f.read()).decode("ascii")
    with open(os.path.join(tool_dir, "attribute.yaml"), encoding="utf-8") as f:
        attribute_file = f.read()
    with open(os.path.join(tool_dir, "attribute.schema.json"), encoding="utf-8") as f:
        schema = f.read()
    return {"templates": templates, "icon": icon, "attributeFile": attribute_file, "schema": schema}


def main():
    parser = argparse.ArgumentParser()
    for name in ("core", "wasm", "interface", "tool-dir", "out"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    with open(args.core, encoding="utf-8") as f:
        core = f.read()
    with open(args.wasm, "rb") as f:
        wasm = base64.b64encode(f.read()).decode("ascii")
    with open(args.interface, encoding="utf-8") as f:
        interface = f.read()
    body = "\n".join([
        core,
        "const QUELM_WASM_BASE64 = %s;" % json.dumps(wasm),
        "const QUELM_SHIPPED = %s;" % json.dumps(shipped(args.tool_dir), ensure_ascii=True),
        interface,
    ])
    header = "// quelm-sdk for JavaScript hosts: generate() runs the tool; see the README. Generated; do not edit.\n"
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(header + body + "\nexport { generate, shipped };\n")
    classic = os.path.splitext(args.out)[0] + ".js"
    with open(classic, "w", encoding="utf-8") as f:
        f.write(header + "(function () {\n" + body + "\nglobalThis.quelm = { generate, shipped };\n})();\n")


if __name__ == "__main__":
    main()

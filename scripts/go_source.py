"""Where the installed Go release keeps its sources, for the scripts that
make the tool's tables from Go's own."""
import os
import subprocess

# Debian's golang-1.19, when `go` is not on PATH.
DEBIAN_GOROOT = "/usr/lib/go-1.19"


def go_source(*parts):
    """GOROOT/src/PARTS of `go env GOROOT` when it exists there, else of Debian's Go 1.19."""
    try:
        root = subprocess.run(["go", "env", "GOROOT"], capture_output=True, text=True, check=True).stdout.strip()
        path = os.path.join(root, "src", *parts)
        if os.path.exists(path):
            return path
    except (OSError, subprocess.CalledProcessError):
        pass
    return os.path.join(DEBIAN_GOROOT, "src", *parts)

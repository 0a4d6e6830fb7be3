#!/usr/bin/env python3
"""Runs clang-tidy over every source of src/ and tests/ in a build's compile database, a few files at a time.

A file that came out clean is remembered by a digest of everything clang-tidy sees of it: the checks, the
compiler's arguments and the preprocessed text with its comments, so that a suppression counts too. The next run
passes over it while none of that has changed, so that a run after a small change takes a minute or two rather
than the whole first run.

Usage: tidy.py BUILD_DIR [JOBS]
"""

import hashlib
import json
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SOURCES = re.compile("^" + re.escape(str(ROOT)) + "/(src|tests)/")
DIAGNOSTIC = re.compile(r"^\S+:\d+:\d+: (warning|error): ")


def preprocessing(arguments):
    """The compile command turned into one that writes the preprocessed text, comments kept, to standard output."""
    out, skip = [], False
    for argument in arguments:
        if skip:
            skip = False
        elif argument == "-o":
            skip = True
        elif argument == "-c":
            out += ["-E", "-C"]
        else:
            out.append(argument)
    return out + ["-o", "-"]


def digest(entry, settings):
    arguments = entry.get("arguments") or shlex.split(entry["command"])
    text = subprocess.run(preprocessing(arguments), cwd=entry["directory"], capture_output=True, check=False)
    if text.returncode != 0:
        return None
    return hashlib.sha256(settings + "\0".join(arguments).encode() + text.stdout).hexdigest()


def tidy(entry, build, remembered, settings):
    """The diagnostics of one file; none when it is clean, now or as remembered."""
    key = digest(entry, settings)
    if key and (remembered / key).exists():
        return []
    run = subprocess.run(["clang-tidy", "-p", str(build), "--quiet", entry["file"]], capture_output=True, text=True,
                         check=False)
    found = [line for line in run.stdout.splitlines() if DIAGNOSTIC.match(line)]
    if run.returncode != 0 and not found:
        found = [f"{entry['file']}: clang-tidy failed: {run.stderr.strip() or run.stdout.strip()}"]
    if not found and key:
        (remembered / key).touch()
    return found


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    build = Path(sys.argv[1]).resolve()
    jobs = int(sys.argv[2]) if len(sys.argv) == 3 else 4
    entries = [entry for entry in json.loads((build / "compile_commands.json").read_text())
               if SOURCES.match(str(Path(entry["directory"], entry["file"]).resolve()))]
    remembered = build / "tidy-clean"
    remembered.mkdir(exist_ok=True)
    version = subprocess.run(["clang-tidy", "--version"], capture_output=True, text=True, check=True).stdout
    settings = (version + (ROOT / ".clang-tidy").read_text()).encode()
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        results = list(pool.map(lambda entry: tidy(entry, build, remembered, settings), entries))
    findings = sorted({line for found in results for line in found})
    for line in findings:
        print(line)
    print(f"clang-tidy: {len(entries)} files, {len(findings)} findings", file=sys.stderr)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())

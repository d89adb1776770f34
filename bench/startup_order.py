#!/usr/bin/env python3
"""Writes cmake/startup-order.txt: the functions of our own binaries that run from the start of
the program to its mapped main window, one symbol a line, for the linker to place together
(--symbol-ordering-file, top CMakeLists.txt), so that start-up reads a few pages of code
instead of a page here and there in all of them.

Run it after start-up changes much (new windows made at start, code moved between folders):
    bench/startup_order.py [build folder, default build]
then build: the programs and libraries that start-up runs relink. It starts build/bench/startup_program once to make a home, then once under
valgrind's callgrind (apt install valgrind), and keeps the functions that ran in the program
and in the libraries of the build folder. A stale list still links: names it lacks are
placed anywhere."""
import os
import re
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "build"))
program = os.path.join(build, "bench", "startup_program")
output = os.path.join(here, "cmake", "startup-order.txt")


def executed_functions(profile):
    """The mangled names of the functions that ran in binaries under the build folder."""
    names = {}
    objects = {}
    current = None
    found = set()
    line_of = re.compile(r"^(c?ob|c?fn)=\((\d+)\)(?: (.*))?$")
    symbol = re.compile(r"[A-Za-z_.$][\w.$]*")
    with open(profile, errors="replace") as lines:
        for line in lines:
            match = line_of.match(line.rstrip("\n"))
            if not match:
                continue
            kind, key, name = match.groups()
            table = objects if kind.endswith("ob") else names
            if name:
                table[key] = name
            if kind == "ob":
                current = objects[key]
            elif kind == "fn" and current and current.startswith(build + "/"):
                found.add(names[key])
    # Code without a symbol shows as an address or "(below main)": nothing to place.
    return {name for name in found if symbol.fullmatch(name)}


with tempfile.TemporaryDirectory() as home:
    env = dict(os.environ, KORVALE_HOME=home, QT_QPA_PLATFORM="offscreen")
    subprocess.run([program], env=env, check=True, stdout=subprocess.DEVNULL)
    profile = os.path.join(home, "callgrind.out")
    subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no",
                    "--callgrind-out-file=" + profile, program],
                   env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    functions = sorted(executed_functions(profile))

with open(output, "w") as out:
    out.write("\n".join(functions) + "\n")
print(f"{len(functions)} functions written to {output}")

#!/usr/bin/python3
"""Splits a wine start-up to the first painted window into phases, from
wine's own load trace (WINEDEBUG=+timestamp,+loaddll): the spawn to the
exe's load (wine's launcher and its server), the exe's load to the loaded
Widgets library (the DLLs and their initialisation), to the loaded style
plugin (QApplication and the windows platform), and to the first frame
(the probe's shown_ns=, bench/first_frame_probe.cpp: window, fonts and
paint). wine's timestamps and the probe's clock are one clock, not this
process's: the spawn is placed on it by when the probe's line arrives.
    phases.py RUNS NAME=COMMAND...   (COMMAND is split on spaces)
Prints per subject the median of each phase in milliseconds, and the DLLs
that only some subjects load."""

import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

LOAD = re.compile(rb'^(\d+\.\d+):[0-9a-f]+:trace:loaddll:\w+ Loaded L"(?:[^"]*\\\\)?([^"\\]+)"')
MARKS = (("exe", None), ("Qt5Widgets.dll", "Qt5Widgets.dll"), ("style", "qwindowsvistastyle.dll"))


def once(command):
    env = dict(os.environ, WINEDEBUG="+timestamp,+loaddll")
    with tempfile.TemporaryFile() as trace:
        start = time.monotonic()
        with subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=trace) as p:
            for line in p.stdout:
                if line.startswith(b"shown_ns="):
                    seen = time.monotonic()
                    t_shown = int(line[9:]) / 1e9
                    break
            else:
                raise RuntimeError(f"{command[0]}: no first frame")
            p.stdout.read()
            if p.wait(timeout=60) != 0:
                raise RuntimeError(f"{command[0]}: exit status {p.returncode}")
        trace.seek(0)
        lines = trace.read().splitlines()
    loads = [(float(m.group(1)), m.group(2).decode()) for m in map(LOAD.match, lines) if m]
    times = {"exe": loads[0][0]}
    for mark, dll in MARKS[1:]:
        times[mark] = next(t for t, name in loads if name.lower() == dll.lower())
    # wine's clock is not this process's: the spawn is placed on it by the
    # moment the first-frame line arrived.
    spawn = t_shown - (seen - start)
    edges = [spawn, times["exe"], times["Qt5Widgets.dll"], times["style"], t_shown]
    return [(b - a) * 1000 for a, b in zip(edges, edges[1:])], {name.lower() for _, name in loads}


def main():
    runs = int(sys.argv[1])
    subjects = [arg.split("=", 1) for arg in sys.argv[2:]]
    phases = {name: [] for name, _ in subjects}
    dlls = {}
    for _ in range(runs):
        for name, command in subjects:
            split, loaded = once(command.split(" "))
            phases[name].append(split)
            dlls[name] = loaded
    print("| subject | spawn to exe | exe to Qt5Widgets | to style plugin | to first frame | total |")
    print("|---|---|---|---|---|---|")
    for name, _ in subjects:
        cols = [statistics.median(p[i] for p in phases[name]) for i in range(4)]
        total = statistics.median(sum(p) for p in phases[name])
        print(f"| {name} | " + " | ".join(f"{c:.0f}" for c in cols) + f" | {total:.0f} |")
    common = set.intersection(*dlls.values())
    for name, loaded in dlls.items():
        print(f"only {name}: {' '.join(sorted(loaded - common)) or '-'}")


if __name__ == "__main__":
    main()

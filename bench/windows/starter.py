#!/usr/bin/python3
"""Times start-ups to the first painted window: starts each command RUNS
times, interleaved, and takes the time from just before the start to the
probe's `shown_ns=` line on its standard output (bench/first_frame_probe.cpp).
The pipe adds the same small delay to every subject, and the clock is this
process's own, so Linux and wine programs are measured alike.
    starter.py RUNS NAME=COMMAND... (COMMAND is split on spaces)
Prints `NAME median min max` in milliseconds, one line per subject."""

import statistics
import subprocess
import sys
import time


def once(command):
    start = time.monotonic()
    with subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL) as p:
        for line in p.stdout:
            if line.startswith(b"shown_ns="):
                shown = time.monotonic()
                break
        else:
            raise RuntimeError(f"{command[0]}: no first frame")
        p.stdout.read()
        if p.wait(timeout=60) != 0:
            raise RuntimeError(f"{command[0]}: exit status {p.returncode}")
    return (shown - start) * 1000


def main():
    runs = int(sys.argv[1])
    subjects = [arg.split("=", 1) for arg in sys.argv[2:]]
    times = {name: [] for name, _ in subjects}
    for _ in range(runs):
        for name, command in subjects:
            times[name].append(once(command.split(" ")))
    for name, _ in subjects:
        t = times[name]
        print(f"{name} {statistics.median(t):.0f} {min(t):.0f} {max(t):.0f}")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Times pairs of shell commands in turn (A B A B ...), so that each ratio A/B
compares runs of the same moment however the speed of a shared machine
drifts. For each pair: the median wall time of A and of B, and the median of
the pair-by-pair ratios of wall time and of processor time (user + system of
the command and its children), with their lowest and highest.

Usage: paired.py RUNS LABEL TARGET COMMAND_A COMMAND_B [LABEL TARGET A B ...]
TARGET is printed beside the wall ratio ("-" for none; "cpu:1.15" holds the
processor ratio to it instead). Outputs of the commands are theirs to send
away (> /dev/null).
"""
import os
import statistics
import subprocess
import sys
import time


def run(command):
    """The wall and processor seconds of one run; the processor's are the
    system's own count, to the microsecond, of the command and what it
    waited for."""
    start = time.perf_counter()
    child = subprocess.Popen(["sh", "-c", command])
    _, _, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    child.returncode = 0  # reaped here, not by Popen
    return wall, usage.ru_utime + usage.ru_stime


def main():
    runs = int(sys.argv[1])
    jobs = sys.argv[2:]
    if runs < 1 or len(jobs) % 4 != 0:
        sys.exit(__doc__)
    print(f"{'job':<66} {'A':>8} {'B':>8} {'wall A/B':>16} {'cpu A/B':>16} target")
    for index in range(0, len(jobs), 4):
        label, target, a, b = jobs[index:index + 4]
        run(a), run(b)  # warm-up: the page cache, the pipes
        walls_a, walls_b, wall_ratios, cpu_ratios = [], [], [], []
        for _ in range(runs):
            wall_a, cpu_a = run(a)
            wall_b, cpu_b = run(b)
            walls_a.append(wall_a)
            walls_b.append(wall_b)
            wall_ratios.append(wall_a / wall_b)
            cpu_ratios.append(cpu_a / cpu_b if cpu_b > 0 else float("inf"))

        def spread(ratios):
            return (f"{statistics.median(ratios):5.2f} "
                    f"({min(ratios):.2f}-{max(ratios):.2f})")

        verdict = ""
        if target != "-":
            held, _, bound = target.rpartition(":")
            ratios = cpu_ratios if held == "cpu" else wall_ratios
            met = statistics.median(ratios) <= float(bound)
            verdict = f"{target} {'yes' if met else 'no'}"
        print(f"{label:<66} {statistics.median(walls_a) * 1000:6.1f}ms "
              f"{statistics.median(walls_b) * 1000:6.1f}ms {spread(wall_ratios):>16} "
              f"{spread(cpu_ratios):>16} {verdict}", flush=True)


if __name__ == "__main__":
    main()

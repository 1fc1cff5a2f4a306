#!/usr/bin/env python3
"""veltrix-console --join against a headless host, as a transcript.

usage: console_join.py VELTRIX VELTRIX_CONSOLE TRANSCRIPTS_DIR

A seeded host (`veltrix --host 0 --headless --seed 7`) keeps the seat "Ann"
and leaves one open; Ann plays from transcripts/ann.in while Bob answers every
prompt with seat 1. Ann's whole output must equal transcripts/ann.out, and all
three programs must exit 0 once the game is over. A spectator (--watch) sees
the same events and the same end. Bounded: each program is
given 60 seconds.
"""
import os
import re
import subprocess
import sys
import tempfile

veltrix, console, transcripts = sys.argv[1:4]
env = {k: v for k, v in os.environ.items() if k not in ("MAX_ROUNDS", "TOTAL_PLAYERS")}

with tempfile.TemporaryDirectory() as work:  # no .env file of anyone's
    host = subprocess.Popen(
        [veltrix, "--host", "0", "--headless", "--players", "Ann,cpu,remote", "--rounds", "3", "--seed", "7",
         "--no-save"],
        cwd=work, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    first = host.stdout.readline()
    found = re.match(r"Hosting VELTRIX on port (\d+), join code [0-9A-Z]{5}-[0-9A-Z]{5} \(no secret", first)
    if not found:
        host.kill()
        sys.exit(f"unexpected first line from the host: {first!r}")
    address = f"127.0.0.1:{found.group(1)}"

    watcher = subprocess.Popen([console, "--join", address, "--watch"], cwd=work, env=env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    # The players come once the spectator is in (its welcome line, or why it
    # is not): on a loaded machine it could otherwise join mid-game.
    watch_greeting = watcher.stderr.readline()
    with open(os.path.join(transcripts, "ann.in")) as answers:
        ann = subprocess.Popen([console, "--join", address, "--name", "Ann"], cwd=work, env=env,
                               stdin=answers, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    bob = subprocess.Popen([console, "--join", address, "--name", "Bob"], cwd=work, env=env,
                           stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        bob_out, bob_err = bob.communicate("1\n" * 50, timeout=60)
        ann_out, ann_err = ann.communicate(timeout=60)
        watch_out, watch_err = watcher.communicate(timeout=60)
        watch_err = watch_greeting + watch_err
        host_out, host_err = host.communicate(timeout=60)
    finally:
        for p in (ann, bob, watcher, host):
            if p.poll() is None:
                p.kill()

failures = []
for name, p, err in (("host", host, host_err), ("Ann", ann, ann_err), ("Bob", bob, bob_err),
                     ("the spectator", watcher, watch_err)):
    if p.returncode != 0:
        failures.append(f"{name} exited {p.returncode}: {err}")
    if "Sanitizer" in err:
        failures.append(f"{name} had a sanitizer report: {err}")
with open(os.path.join(transcripts, "ann.out")) as f:
    expected = f.read()
if ann_out != expected:
    failures.append("Ann's output differs:\n--- expected\n" + expected + "--- actual\n" + ann_out)
# The spectator prints no prompts: its lines are Ann's without hers. (One
# that joined late would sum up the game so far, so only the last round,
# the standings and the end are compared.)
ann_events = [line.split(": ")[-1] if line.startswith("Ann rolled") or line.startswith("Select") else line
              for line in expected.splitlines() if "Invalid choice" not in line]
if watch_out.splitlines()[-5:] != ann_events[-5:]:
    failures.append("the spectator's output differs:\n" + watch_out)
if "Game Over!" not in bob_out:
    failures.append("Bob did not see the end:\n" + bob_out)
if failures:
    sys.exit("\n".join(failures))
print("console join transcript: 1 passed, 0 failed")

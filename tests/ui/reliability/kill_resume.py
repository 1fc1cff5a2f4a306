#!/usr/bin/env python3
"""Kills the self-playing game with SIGKILL at random moments, again and again.

Each time, the database must hold whole turns and at most one roll after them,
the last turn the game printed must be the newest kept turn or the one before
it (a kill can fall between a turn's commit and its line), and the next start
must resume exactly at the newest kept turn.

usage: kill_resume.py PLAYER    (VELTRIX_KILL_SEED, VELTRIX_KILL_ROUNDS)
"""
import os
import random
import signal
import subprocess
import sys
import tempfile
import time


def main():
    player = sys.argv[1]
    seed = int(os.environ.get("VELTRIX_KILL_SEED", "1"))
    rounds = int(os.environ.get("VELTRIX_KILL_ROUNDS", "12"))
    rng = random.Random(seed)
    with tempfile.TemporaryDirectory(prefix="veltrix-kill-resume-") as scratch:
        db = os.path.join(scratch, "veltrix.db")
        env = dict(os.environ, XDG_DATA_HOME=scratch, XDG_CACHE_HOME=os.path.join(scratch, "cache"))
        expected_resume = None
        for i in range(rounds):
            out_path = os.path.join(scratch, f"run{i}.out")
            with open(out_path, "w") as out:
                proc = subprocess.Popen([player, "play", db, str(rng.randrange(1 << 31))],
                                        stdout=out, stderr=subprocess.STDOUT, env=env)
                # Sometimes while it starts (and replays), mostly while it plays.
                time.sleep(rng.uniform(0.05, 4.0))
                proc.send_signal(signal.SIGKILL)
                proc.wait()
            lines = open(out_path, encoding="utf-8", errors="replace").read().splitlines()
            resumed = [l[len("resumed "):] for l in lines if l.startswith("resumed ")]
            turns = [l[len("turn "):] for l in lines if l.startswith("turn ")]

            def fail(why):
                sys.exit(f"kill {i} (VELTRIX_KILL_SEED={seed}): {why}\n" + "\n".join(lines[-20:]))

            if any("Saving is off" in l or "Sanitizer" in l or "runtime error" in l for l in lines):
                fail("the game reported a fault")
            # A new game (after a finished one) starts fresh and is kept from its first roll.
            fresh = lambda state: state.startswith("r1 t0 ") and all(p == "20/0" for p in state.split()[2:])
            if resumed and expected_resume is not None and resumed[0] != expected_resume and not fresh(resumed[0]):
                fail(f"resumed at {resumed[0]}, the database held {expected_resume}")
            check = subprocess.run([player, "check", db], capture_output=True, text=True, env=env)
            if check.returncode != 0:
                fail("the database does not replay: " + check.stdout + check.stderr)
            kept = dict(l.split(" ", 1) for l in check.stdout.splitlines() if " " in l)
            shown = turns[-1] if turns else (resumed[0] if resumed else None)
            if shown is not None and not fresh(shown) and shown not in (kept.get("last"), kept.get("previous")):
                fail(f"the game showed {shown}; the database keeps {kept}")
            expected_resume = kept.get("last")
            print(f"kill {i}: {len(turns)} turns shown, last kept {expected_resume}")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Plays veltrix-console with random and hostile answers.

usage: console_random_play.py PROGRAM

Each game runs the real program in a scratch folder and answers its prompts
as they come: mostly with something hostile (empty lines, huge lines, control
characters, numbers out of range, invalid UTF-8, NUL bytes), otherwise with
an answer that fits the prompt, so that the game moves on. Some games end the
input at a random prompt instead, and some feed a whole stream of random
bytes at once. Every game must end cleanly: no sanitizer report, exit status
0 after the last round (and "Game Over! Maximum rounds reached." last) or 3
with its message when the input ended first, standard output valid UTF-8
without control characters, and no hang.

A game's seed decides everything in it: its settings, every answer and,
when the clock pin is preloaded, every die and the seating too, so a failed
game replays exactly from the seed printed with it:

  VELTRIX_CONSOLE_SEED=<seed> VELTRIX_CONSOLE_GAMES=1 ctest --preset dev -R console_random_play

Environment:
  VELTRIX_CONSOLE_GAMES    games to play (default 40)
  VELTRIX_CONSOLE_SEED     seed of the first game; the next games take the
                           following numbers (default 1; "random" picks one)
  VELTRIX_CONSOLE_PRELOAD  LD_PRELOAD that loads tests/console/clock_pin.cpp
                           (and the sanitizer runtime ahead of it) into the
                           program; without it the dice follow the real clock
  VELTRIX_CONSOLE_LOGS     folder for the transcript of a failed game
                           (default: the working folder)
"""

import os
import random
import re
import select
import subprocess
import sys
import tempfile
import time

GAME_SECONDS = 120       # a game that takes longer has hung
SILENCE_SECONDS = 30     # no output for this long while waiting: hung
DEFAULT_SEED = 1
CLOCK_READINGS = 512     # microsecond readings pinned per game, used in turn

PROMPT = re.compile(
    rb"(player \d+ name: "
    rb"|rolled POWER_MOVE\. Choose 'damage_hp' or 'gain_vp': "
    rb"|Select target player for .* action [^\n]*: "
    rb"|Choose 'heal_hp' or 'gain_vp': "
    rb"|Choose 'damage_hp' or 'steal_vp': )$")
GAME_OVER = b"Game Over! Maximum rounds reached.\n"
INPUT_ENDED = b"standard input ended"


def hostile(rng):
    """One answer line (without its line end) meant to upset a parser."""
    kind = rng.randrange(12)
    if kind == 0:
        return b""
    if kind == 1:
        return b"x" * rng.choice([4095, 4096, 4097, 10000, 200000])
    if kind == 2:
        # Controls, escape sequences and carriage returns, never a line end.
        pool = [bytes([c]) for c in range(32) if c != 10] + [b"\x7f", b"\x1b[2J", b"\x1b]0;pwned\x07", b"\r"]
        return b"".join(rng.choice(pool) for _ in range(rng.randrange(1, 20)))
    if kind == 3:
        return rng.choice([b"0", b"-1", b"6", b"8", b"99999999999999999999", b"-2147483649", b"+3", b"1_0",
                           b" 2 ", b"1e3", b"0x2", b"\xd9\xa3", b"\xef\xbc\x92", b"1.0", b"--1", b"1__1"])
    if kind == 4:
        return bytes(rng.randrange(128, 256) for _ in range(rng.randrange(1, 12)))
    if kind == 5:
        return b"gain\x00_vp" if rng.random() < 0.5 else b"\x00"
    if kind == 6:
        return rng.choice([b"Gain_vp", b"DAMAGE_HP", b"damage_hp ", b"\xc2\xa0gain_vp\xe3\x80\x80", b"steal_vp",
                           b"heal_hp", b"gain_vp", b"damage_hp", b"'gain_vp'", b"none"])
    if kind == 7:
        # A half UTF-8 sequence at the cut of a long line.
        return b"a" * 4095 + b"\xe2\x9a\xa1" + b"tail"
    if kind == 8:
        return rng.choice([b"Ann", b"ann", b" Ann", b"2", b"Ann\r", b"\xe2\x80\xae" + b"nnA"])
    return bytes(rng.randrange(1, 256) for _ in range(rng.randrange(1, 40))).replace(b"\n", b"")


def sensible(rng, prompt, players):
    """An answer that fits the prompt (it may still be refused)."""
    if prompt.startswith(b"player "):
        return rng.choice([b"Ann", b"Bo", b"Cy", b"Di", b"Ed", b"2", b"", b"Ann", b"\x1b[31mRed",
                           b"Blu\xff", b"\xe2\x9a\xa1 Zap", b"O'Neil", b'say "hi"', b"back\\slash"])
    if b"POWER_MOVE" in prompt:
        return rng.choice([b"damage_hp", b"gain_vp"])
    if prompt.startswith(b"Choose 'heal_hp'"):
        return rng.choice([b"heal_hp", b"gain_vp"])
    if prompt.startswith(b"Choose 'damage_hp'"):
        return rng.choice([b"damage_hp", b"steal_vp"])
    return str(rng.randrange(0, players + 1)).encode()


def waiting_for_answer(out, answered_at):
    """True when the output ends in a prompt that has not been answered yet.
    A prompt is flushed without a line end and the program then reads, so
    nothing follows it until the answer comes."""
    if len(out) == answered_at:
        return False
    tail = out[out.rfind(b"\n") + 1:]
    return PROMPT.search(tail) is not None


class Failure(Exception):
    pass


def play(program, seed, log_dir, preload):
    rng = random.Random(seed)
    players = rng.choice([5, 5, 5, 1, 2, 3, 4, 6, 7])
    rounds = rng.choice([0, 1, 1, 2, 2, 3, 4, -1])
    mode = rng.choices(["finish", "end_input", "garbage"], weights=[6, 3, 1])[0]
    hostility = rng.uniform(0.2, 0.7)
    end_at = rng.randrange(1, 40)
    readings = [rng.randrange(1000000) for _ in range(CLOCK_READINGS)]

    env = dict(os.environ)
    env["TOTAL_PLAYERS"] = str(players)
    env["MAX_ROUNDS"] = str(rounds)
    if preload:
        # The seating and every die come from these clock readings.
        env["LD_PRELOAD"] = preload
        env["VELTRIX_PIN_MICROS"] = ",".join("%06d" % r for r in readings)
        env.pop("VELTRIX_PIN_REPORT", None)
    transcript = []

    with tempfile.TemporaryDirectory(prefix="veltrix-console-") as folder:
        if rng.random() < 0.3:
            # An environment file of noise beside the game; the settings above win.
            with open(os.path.join(folder, ".env"), "wb") as env_file:
                env_file.write(b"MAX_ROUNDS=1000\n" + bytes(rng.randrange(256) for _ in range(300)))
        process = subprocess.Popen([program], cwd=folder, env=env, stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        out = b""
        err = b""
        prompts = 0
        start = time.monotonic()
        last_output = start
        stdin_open = True
        answered_at = -1  # length of the output when the last answer was given
        try:
            if mode == "garbage":
                noise = bytes(rng.randrange(256) for _ in range(rng.randrange(1, 20000)))
                transcript.append(b"<< %d random bytes, then end of input" % len(noise))
                try:
                    process.stdin.write(noise)
                except BrokenPipeError:
                    pass
                process.stdin.close()
                stdin_open = False
            streams = [process.stdout, process.stderr]
            while streams:
                now = time.monotonic()
                if now - start > GAME_SECONDS or now - last_output > SILENCE_SECONDS:
                    process.kill()
                    raise Failure("hung (no end after %.0f s, silent for %.0f s)" % (now - start, now - last_output))
                ready, _, _ = select.select(streams, [], [], 0.5)
                for stream in ready:
                    chunk = os.read(stream.fileno(), 65536)
                    if not chunk:
                        streams.remove(stream)
                        continue
                    last_output = time.monotonic()
                    if stream is process.stderr:
                        err += chunk
                    else:
                        out += chunk
                        transcript.append(b">> " + chunk)
                if not stdin_open or not waiting_for_answer(out, answered_at):
                    continue
                answered_at = len(out)
                prompts += 1
                if mode == "end_input" and prompts >= end_at:
                    transcript.append(b"<< end of input")
                    process.stdin.close()
                    stdin_open = False
                    continue
                tail = out[out.rfind(b"\n") + 1:]
                answer = hostile(rng) if rng.random() < hostility else sensible(rng, tail, players)
                transcript.append(b"<< " + answer)
                try:
                    process.stdin.write(answer + b"\n")
                    process.stdin.flush()
                except BrokenPipeError:
                    stdin_open = False
            status = process.wait(timeout=SILENCE_SECONDS)

            summary = "players %d, rounds %d, mode %s, %d prompts, exit %s" % (players, rounds, mode, prompts, status)
            if b"Sanitizer" in err or b"runtime error" in err:
                raise Failure("a sanitizer reported a fault; " + summary)
            try:
                text = out.decode("utf-8")
            except UnicodeDecodeError as error:
                raise Failure("standard output is not UTF-8 (%s); %s" % (error, summary))
            if re.search("[\x00-\x09\x0b-\x1f\x7f-\x9f]", text):
                raise Failure("a control character reached standard output; " + summary)
            if status == 0:
                if not out.endswith(GAME_OVER):
                    raise Failure("exit status 0 without the game's last line; " + summary)
                if mode == "end_input" and prompts >= end_at:
                    raise Failure("the game finished after its input ended; " + summary)
            elif status == 3:
                if INPUT_ENDED not in err:
                    raise Failure("exit status 3 without its message; " + summary)
                if mode == "finish":
                    raise Failure("the input ended though answers were coming; " + summary)
            else:
                raise Failure("unexpected exit status; " + summary)
            return summary
        except Failure as failure:
            name = os.path.join(log_dir, "console-random-play-%d.log" % seed)
            with open(name, "wb") as log:
                log.write(b"\n".join(transcript) + b"\n--- standard error ---\n" + err)
            raise Failure("%s\n  transcript: %s\n  stderr tail: %r" % (failure, name, err[-600:]))
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    program = os.path.abspath(sys.argv[1])
    games = int(os.environ.get("VELTRIX_CONSOLE_GAMES", "40"))
    seed_text = os.environ.get("VELTRIX_CONSOLE_SEED", "") or str(DEFAULT_SEED)
    first = random.randrange(1, 2 ** 31) if seed_text == "random" else int(seed_text)
    log_dir = os.environ.get("VELTRIX_CONSOLE_LOGS", os.getcwd())
    preload = os.environ.get("VELTRIX_CONSOLE_PRELOAD", "")
    dice = "pinned per game" if preload else "from the real clock (VELTRIX_CONSOLE_PRELOAD is not set)"
    print("console random play: %d games from seed %d, dice %s" % (games, first, dice), flush=True)
    started = time.monotonic()
    for seed in range(first, first + games):
        try:
            summary = play(program, seed, log_dir, preload)
        except Failure as failure:
            print("FAILED game with VELTRIX_CONSOLE_SEED=%d: %s" % (seed, failure), flush=True)
            print("replay it: VELTRIX_CONSOLE_SEED=%d VELTRIX_CONSOLE_GAMES=1 ctest --preset dev -R console_random_play"
                  % seed, flush=True)
            return 1
        print("  seed %d: %s" % (seed, summary), flush=True)
    print("all %d games ended cleanly in %.1f s" % (games, time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())

"""The background loop: a slow A-minor arpeggio over a pad, a pulsing bass and a
drone, synthesised note by note with sox and folded into a seamless loop.

usage: music.py OUT.wav WORKDIR

Timing is chosen so every length is a whole number of samples at 44.1 kHz:
a beat is 0.72 s (31752 samples), a bar 4 beats, the loop 16 bars = 46.08 s
= 2032128 samples (also a whole number of 1152-sample MP3 frames).
Notes that ring past the end of the loop are folded back onto its start, so
the end flows into the beginning exactly as if the piece went round again.
"""

import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

RATE = 44100
BEAT = 31752                  # samples: 0.72 s
EIGHTH = BEAT // 2
BAR = 4 * BEAT
BARS = 16
LOOP = BARS * BAR             # 2032128 samples = 46.08 s
TAIL = 6 * RATE               # room for release and reverb before folding

# two bars per chord: Am F C G Am F Dm E (MIDI note numbers)
CHORDS = [
    ("Am", 45, (57, 60, 64)),
    ("F", 41, (57, 60, 65)),
    ("C", 48, (55, 60, 64)),
    ("G", 43, (55, 59, 62)),
    ("Am", 45, (57, 60, 64)),
    ("F", 41, (57, 60, 65)),
    ("Dm", 38, (57, 62, 65)),
    ("E", 40, (56, 59, 64)),
]
ARP = [0, 1, 2, 3, 2, 1, 2, 1, 0, 1, 2, 3, 4, 3, 2, 1]   # indices into the arpeggio tones


def hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12.0)


def sec(samples):
    return "%ds" % samples


class Sox:
    def __init__(self, work):
        self.work = work
        self.jobs = []

    def path(self, name):
        return os.path.join(self.work, name)

    def run(self, *args):
        r = subprocess.run(["sox", "-V1", "-R"] + [str(a) for a in args], capture_output=True, text=True)
        if r.returncode:
            raise SystemExit("sox failed: %s\n%s" % (" ".join(map(str, args)), r.stderr))

    def parallel(self, calls):
        with ThreadPoolExecutor(max_workers=2) as ex:
            list(ex.map(lambda a: self.run(*a), calls))


def main():
    out, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    sx = Sox(work)
    P = sx.path
    mono = ["-r", RATE, "-c", 1]        # input options for the null input: synthesise at 44.1 kHz
    stereo = ["-r", RATE, "-c", 2]

    # --- sounds: one file per distinct note -----------------------------------
    calls = []
    arp_notes = set()
    for _, _, tones in CHORDS:
        for t in list(tones) + [tones[0] + 12, tones[1] + 12]:
            arp_notes.add(t + 12)
    for n in sorted(arp_notes):
        # a soft pluck with a sine an octave down for body; exactly one beat long
        calls.append(mono + ["-n", "-b", 16, P("pl%d.wav" % n), "synth", sec(BEAT), "pluck", "%.4f" % hz(n),
                      "synth", sec(BEAT), "sine", "mix", "%.4f" % hz(n - 12),
                      "lowpass", 2600, "fade", "q", "0.004", sec(BEAT), sec(BEAT - 400), "gain", -6])
    seg = 2 * BAR
    for i, (_, root, tones) in enumerate(CHORDS):
        ln = seg + 3 * RATE
        files = []
        for j, t in enumerate(tones):
            f = hz(t)
            name = P("pad%d_%d.wav" % (i, j))
            calls.append(stereo + ["-n", "-b", 16, name, "synth", sec(ln), "sawtooth", "%.4f" % (f * 0.9965),
                          "sawtooth", "%.4f" % (f * 1.0035), "lowpass", 1100, "lowpass", 1600,
                          "fade", "t", "1.4", sec(ln), "3.2", "gain", -14])
            files.append(name)
        # bass: one soft note per beat, the root, a little throb
        calls.append(mono + ["-n", "-b", 16, P("bass%d.wav" % i), "synth", sec(BEAT), "sine", "%.4f" % hz(root),
                      "synth", sec(BEAT), "triangle", "mix", "%.4f" % hz(root),
                      "lowpass", 500, "fade", "q", "0.02", sec(BEAT), sec(BEAT - 2000), "gain", -5])
    calls.append(mono + ["-n", "-b", 16, P("kick.wav"), "synth", sec(BEAT), "sine", "110-42",
                  "fade", "q", "0.003", sec(BEAT), "0.5", "gain", -4])
    calls.append(mono + ["-n", "-b", 16, P("rest.wav"), "trim", 0, sec(BEAT)])
    sx.parallel(calls)

    # --- layers ---------------------------------------------------------------
    calls = []
    # arpeggio: even eighths in one stream, odd eighths in another (each note a beat long)
    even, odd = [], []
    for i, (_, _, tones) in enumerate(CHORDS):
        arp = [t + 12 for t in tones] + [tones[0] + 24, tones[1] + 24]
        for k, idx in enumerate(ARP):
            (even if k % 2 == 0 else odd).append(P("pl%d.wav" % arp[idx]))
    calls.append(even + [P("arp_even.wav")])
    calls.append(odd + [P("arp_odd.wav")])
    bass, kick = [], []
    for i in range(len(CHORDS)):
        for b in range(8):
            bass.append(P("bass%d.wav" % i))
            kick.append(P("kick.wav") if b % 2 == 0 else P("rest.wav"))
    calls.append(bass + [P("bass.wav")])
    calls.append(kick + [P("kick_l.wav")])
    # each pad chord, mixed and shifted to its place
    for i in range(len(CHORDS)):
        files = [P("pad%d_%d.wav" % (i, j)) for j in range(3)]
        calls.append(["-m"] + sum([["-v", 1, f] for f in files], []) +
                     [P("padc%d.wav" % i), "pad", sec(i * 2 * BAR)])
    sx.parallel(calls)

    # --- mix, reverb, fold the tail back onto the start ------------------------
    total = LOOP + TAIL
    sx.parallel([
        [P("arp_even.wav"), P("arpL.wav"), "pad", 0, sec(TAIL), "remix", "1v0.8", "1v0.45"],
        [P("arp_odd.wav"), P("arpR.wav"), "pad", sec(EIGHTH), sec(TAIL - EIGHTH), "remix", "1v0.45", "1v0.8"],
        ["-m"] + sum([["-v", 1, P("padc%d.wav" % i)] for i in range(len(CHORDS))], []) +
        [P("pads.wav"), "pad", 0, sec(TAIL), "trim", 0, sec(total)],
        [P("bass.wav"), P("bassS.wav"), "pad", 0, sec(TAIL), "remix", 1, 1],
        [P("kick_l.wav"), P("kickS.wav"), "pad", 0, sec(TAIL), "remix", 1, 1],
    ])
    sx.run("-m", "-v", 0.5, P("arpL.wav"), "-v", 0.5, P("arpR.wav"), "-v", 0.45, P("pads.wav"),
           P("wet_in.wav"), "trim", 0, sec(total))
    sx.run(P("wet_in.wav"), P("wet.wav"), "reverb", 55, 50, 90, 100, 20, 0, "trim", 0, sec(total))
    sx.run("-m", "-v", 0.8, P("wet.wav"), "-v", 0.3, P("bassS.wav"), "-v", 0.12, P("kickS.wav"),
           P("long.wav"), "lowpass", 5000, "trim", 0, sec(total))
    sx.run(P("long.wav"), P("head.wav"), "trim", 0, sec(LOOP))
    sx.run(P("long.wav"), P("tail.wav"), "trim", sec(LOOP))
    # the drone: whole cycles over the loop, with a swell once a bar
    loop_s = LOOP / float(RATE)
    d1 = round(hz(33) * loop_s) / loop_s
    d2 = round(hz(40) * loop_s) / loop_s
    sx.run(*(stereo + ["-n", "-b", 16, P("drone.wav")]),  "synth", sec(LOOP),
           "sine", "%.6f" % d1, "sine", "%.6f" % d1, "synth", sec(LOOP), "sine", "mix", "%.6f" % d2,
           "sine", "mix", "%.6f" % d2, "tremolo", "%.8f" % (BARS / loop_s), 30, "gain", -22)
    sx.run("-m", "-v", 1, P("head.wav"), "-v", 1, P("tail.wav"), "-v", 1, P("drone.wav"),
           P("loop.wav"), "trim", 0, sec(LOOP))
    # level: about -14 dBFS RMS (gain only: no filter state to break the loop)
    r = subprocess.run(["sox", P("loop.wav"), "-n", "stats"], capture_output=True, text=True)
    rms = peak = None
    for line in r.stderr.splitlines():
        if line.startswith("RMS lev dB"):
            rms = float(line.split()[3])
        if line.startswith("Pk lev dB"):
            peak = float(line.split()[3])
    g = min(-14.0 - rms, -1.0 - peak)
    sx.run(P("loop.wav"), out, "gain", "%.2f" % g)


if __name__ == "__main__":
    main()

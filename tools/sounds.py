# SPDX-License-Identifier: GPL-3.0-or-later
"""The six sound effects, synthesised: damped resonances for wood and ivory,
filtered noise for impacts and hands.  16-bit PCM mono, 44100 Hz, peaks at
-3 dBFS (the pop and the knock a little lower), every file fading to silence."""

from __future__ import annotations

import os
import wave

import numpy as np

RATE = 44100


def t_axis(seconds):
    return np.arange(int(round(seconds * RATE))) / RATE


def bandpass(x, lo, hi, soft=0.25):
    """Zero-phase band-pass through the FFT, with smooth band edges."""
    n = len(x)
    spectrum = np.fft.rfft(x, n=2 * n)
    f = np.fft.rfftfreq(2 * n, 1 / RATE)
    gain = np.ones_like(f)
    if lo > 0:
        gain *= 1 / (1 + (lo / np.maximum(f, 1e-3)) ** (2 / soft))
    if hi < RATE / 2:
        gain *= 1 / (1 + (f / hi) ** (2 / soft))
    return np.fft.irfft(spectrum * gain)[:n]


def mode(t, freq, tau, amp=1.0, phase=0.0, glide=0.0, attack=0.0003):
    """A damped sine; glide bends the pitch down (fraction lost per 100 ms).
    The short attack keeps the start free of a step."""
    f = freq * (1 - glide * (1 - np.exp(-t / 0.1)))
    ph = 2 * np.pi * np.cumsum(f) / RATE + phase
    return amp * np.sin(ph) * np.exp(-t / tau) * np.clip(t / attack, 0, 1)


def burst(t, tau, rng, lo, hi, attack=0.0004):
    noise = bandpass(rng.standard_normal(len(t)), lo, hi)
    noise /= np.max(np.abs(noise)) + 1e-12
    env = np.exp(-t / tau) * np.clip(t / attack, 0, 1)
    return noise * env


def finish(x, peak_db=-3.0, fade=0.02, fade_in=0.0005):
    x = np.asarray(x, float)
    n_in = max(1, int(fade_in * RATE))
    x[:n_in] *= np.linspace(0, 1, n_in)
    n_out = int(fade * RATE)
    x[-n_out:] *= 0.5 * (1 + np.cos(np.linspace(0, np.pi, n_out)))
    x[-1] = 0.0
    x *= (10 ** (peak_db / 20)) / (np.max(np.abs(x)) + 1e-12)
    return x


def write_wav(path, x):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    data = np.clip(np.rint(x * 32767), -32767, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())


# ---------------------------------------------------------------------------


def strike():
    """A short dull knock on wood: the refusal."""
    rng = np.random.default_rng(7001)
    t = t_axis(0.30)
    x = (mode(t, 150, 0.045, 1.0, glide=0.08) + mode(t, 330, 0.022, 0.55, 0.7)
         + mode(t, 560, 0.011, 0.35, 1.9) + 0.55 * burst(t, 0.006, rng, 60, 1400))
    x = bandpass(x, 50, 2500)
    return finish(x, peak_db=-4.0)


def bounce():
    """A chip put down on wood: a bright click and a tiny settle."""
    rng = np.random.default_rng(7002)
    t = t_axis(0.20)

    def click(amp, seed_shift):
        r = np.random.default_rng(7100 + seed_shift)
        return amp * (mode(t, 980 * r.uniform(0.97, 1.03), 0.016, 1.0, r.uniform(0, 6))
                      + mode(t, 2350 * r.uniform(0.97, 1.03), 0.008, 0.6, r.uniform(0, 6))
                      + mode(t, 3800 * r.uniform(0.97, 1.03), 0.004, 0.4, r.uniform(0, 6))
                      + 0.7 * burst(t, 0.0018, r, 1200, 7000))

    x = click(1.0, 0)
    settle = click(0.28, 1)
    shift = int(0.032 * RATE)
    x[shift:] += settle[:-shift]
    x += 0.02 * burst(t, 0.03, rng, 200, 3000)
    return finish(x)


def cannon():
    """A deep thud with a short rumble: a chip is hit."""
    rng = np.random.default_rng(7003)
    t = t_axis(0.46)
    body = mode(t, 92, 0.13, 1.0, glide=0.5)
    sub = mode(t, 48, 0.18, 0.6, 0.3, glide=0.2)
    # Enough body in the low middle that small speakers still give a thump.
    knock = mode(t, 190, 0.045, 0.55, 1.1, glide=0.3) + mode(t, 410, 0.02, 0.25, 2.0)
    rumble = bandpass(rng.standard_normal(len(t)), 25, 320) * np.exp(-t / 0.08)
    rumble /= np.max(np.abs(rumble))
    crack = burst(t, 0.005, rng, 300, 3000)
    x = body + sub + knock + 0.7 * rumble + 0.45 * crack
    x *= np.clip(t / 0.002, 0, 1)
    return finish(x, fade=0.06)


def click1():
    """The dice rattling in the cup and spilling onto the board."""
    rng = np.random.default_rng(7004)
    t = t_axis(0.46)
    x = np.zeros_like(t)
    # Hits of the two dice: close together at first, spreading out as they settle.
    times = []
    for die in range(2):
        tt = 0.004 + 0.012 * die
        gap = 0.022
        while tt < 0.36:
            times.append((tt, die))
            tt += gap * rng.uniform(0.6, 1.5)
            gap *= 1.18
    for k, (start, die) in enumerate(sorted(times)):
        n0 = int(start * RATE)
        seg = t[: len(t) - n0]
        amp = rng.uniform(0.45, 1.0) * (1 - 0.6 * start / 0.4)
        base = 2600 if die == 0 else 3300
        hit = (mode(seg, base * rng.uniform(0.9, 1.1), 0.006, 1.0, rng.uniform(0, 6))
               + mode(seg, base * 1.63 * rng.uniform(0.95, 1.05), 0.004, 0.6, rng.uniform(0, 6))
               + mode(seg, 900 * rng.uniform(0.9, 1.1), 0.010, 0.35, rng.uniform(0, 6))
               + 0.8 * burst(seg, 0.0015, rng, 1500, 9000))
        x[n0:] += amp * hit
    return finish(x, fade=0.03)


def pop2():
    """A soft, round pop: a chip leaves the board."""
    rng = np.random.default_rng(7005)
    t = t_axis(0.16)
    f = 320 + 520 * (1 - np.exp(-t / 0.012))
    ph = 2 * np.pi * np.cumsum(f) / RATE
    env = np.clip(t / 0.003, 0, 1) * np.exp(-t / 0.028)
    x = np.sin(ph) * env + 0.08 * burst(t, 0.004, rng, 300, 3000)
    x = bandpass(x, 120, 5000)
    return finish(x, peak_db=-5.0, fade=0.03, fade_in=0.002)


def applaus():
    """A few seconds of applause: many hands, rising, holding, dying away."""
    rng = np.random.default_rng(7006)
    seconds = 3.6
    t = t_axis(seconds)
    x = np.zeros(len(t) + RATE // 10)
    # A bank of clap sounds (each a short burst of coloured noise).
    claps = []
    ct = t_axis(0.06)
    for _ in range(32):
        centre = rng.uniform(700, 2600)
        width = rng.uniform(0.6, 1.4)
        c = burst(ct, rng.uniform(0.006, 0.014), rng, centre / (1 + width), centre * (1 + width))
        c += 0.3 * burst(ct, 0.004, rng, 3000, 9000)
        claps.append(c)
    for person in range(46):
        rate = rng.uniform(3.6, 5.6)
        start = rng.uniform(0.0, 0.45)
        stop = rng.uniform(1.9, 3.35)
        loud = rng.uniform(0.3, 1.0)
        tt = start
        while tt < stop:
            c = claps[rng.integers(len(claps))]
            n0 = int(tt * RATE)
            # Hands get softer as they are about to stop.
            fade = min(1.0, (stop - tt) / 0.6) * min(1.0, (tt - start) / 0.25 + 0.3)
            x[n0:n0 + len(c)] += loud * fade * rng.uniform(0.6, 1.0) * c
            tt += (1 / rate) * rng.uniform(0.85, 1.15)
    x = x[: len(t)]
    # A little room: the sound of the hall behind the hands.
    rt = t_axis(0.25)
    room = rng.standard_normal(len(rt)) * np.exp(-rt / 0.06)
    room[0] = 0
    wet = np.fft.irfft(np.fft.rfft(x, 2 * len(x)) * np.fft.rfft(room, 2 * len(x)))[: len(x)]
    wet = bandpass(wet, 200, 6000)
    x = x + 0.5 * wet / (np.max(np.abs(wet)) + 1e-12) * np.max(np.abs(x))
    x = bandpass(x, 150, 12000)
    return finish(x, fade=0.3)


SOUNDS = {
    "strike.Wav": strike,
    "bounce.Wav": bounce,
    "cannon.Wav": cannon,
    "click1.Wav": click1,
    "Pop2.Wav": pop2,
    "applaus.Wav": applaus,
}


def generate(out_dir):
    made = []
    for name, fn in SOUNDS.items():
        path = os.path.join(out_dir, name)
        write_wav(path, fn())
        made.append(path)
    return made


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    generate(os.path.join(os.path.dirname(here), "assets", "Sonidos"))

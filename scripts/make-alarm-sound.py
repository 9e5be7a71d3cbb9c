#!/usr/bin/env python3
"""Writes assets/alarm.wav: the client's alarm, two short rising chimes (0.7 s)."""
import math
import struct
import wave
from pathlib import Path

RATE = 22050
out = Path(__file__).resolve().parent.parent / "assets" / "alarm.wav"


def chime(freq, seconds, volume=0.45):
    n = int(RATE * seconds)
    for i in range(n):
        t = i / RATE
        envelope = min(1.0, t / 0.01) * math.exp(-4.0 * t)
        tone = math.sin(2 * math.pi * freq * t) + 0.35 * math.sin(2 * math.pi * 2 * freq * t)
        yield volume * envelope * tone / 1.35


samples = list(chime(880, 0.3)) + [0.0] * int(RATE * 0.05) + list(chime(1175, 0.35))
with wave.open(str(out), "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(RATE)
    w.writeframes(b"".join(struct.pack("<h", int(s * 32767)) for s in samples))
print(out)

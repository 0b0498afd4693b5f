#!/usr/bin/env python3
"""Writes a large synthetic text schedule for timing `wendrel-bgl compile`.

    python3 bench/gen_schedule.py --plans 100000 > /tmp/big.txt
    time wendrel-bgl compile /tmp/big.txt -o /tmp/big
"""
import argparse
import random

parser = argparse.ArgumentParser()
parser.add_argument("--plans", type=int, default=100000)
parser.add_argument("--airports", type=int, default=400)
parser.add_argument("--seed", type=int, default=1)
args = parser.parse_args()
random.seed(args.seed)

out = []
codes = []
for i in range(args.airports):
    code = "K%03d" % i if i < 1000 else "X%03d" % (i - 1000)
    codes.append(code)
    # Airports over Europe and North America, as a real world file has them.
    if i % 2:
        lat, lon = random.uniform(36, 60), random.uniform(-10, 30)
    else:
        lat, lon = random.uniform(25, 50), random.uniform(-120, -70)
    out.append("airport %s %.4f %.4f %d" % (code, lat, lon, random.randint(0, 1500)))
for a in range(40):
    out.append('aircraft %d %d "Synthetic type %d"' % (a, random.randint(250, 490), a))
for p in range(args.plans):
    home = random.randrange(args.airports)
    # Neighbours on the same continent: airports of the same parity.
    other = (home + 2 * random.randint(1, 20)) % args.airports
    legs = random.choice([2, 2, 4])
    out.append("plan %d %d T%07d 24h" % (p + 1, random.randrange(40), p))
    t = random.randint(0, 8 * 3600)
    stops = [other, home] * (legs // 2)
    for n, dest in enumerate(stops):
        dur = random.randint(3600, 3 * 3600)
        out.append("  leg %02d:%02d %02d:%02d %s 300 %d" % (t // 3600, t // 60 % 60, (t + dur) // 3600 % 24,
                                                          (t + dur) // 60 % 60, codes[dest], (p * 4 + n) % 16000))
        t += dur + 3600
print("\n".join(out))

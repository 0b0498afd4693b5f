#!/usr/bin/env python3
"""How much later aircraft first come into view with windows on a grid.

    bench/appearance_delay.py BASE_DIR OTHER_DIR [ICAO ...]

Each DIR holds ICAO.csv files written by `wendrel-bench --appearances DIR`
(a day at each hub: every aircraft's first placement in the user's block,
with how far inside the block's edge it was). Every appearance of OTHER after
the day's first rebuild is matched with the appearance of the same plan in
BASE nearest in time (within 30 minutes); the table gives the distribution
of the delay (OTHER - BASE, seconds) and of the distance inside the block's
edge at the first appearance (nautical miles) in both.
"""
import csv
import os
import sys

MATCH_SECONDS = 1800


def read(path):
    with open(path, newline="") as f:
        rows = [(int(r["plan"]), int(r["second"]), float(r["inside_nm"])) for r in csv.DictReader(f)]
    first = min((s for _, s, _ in rows), default=0)
    return [r for r in rows if r[1] != first]


def percentiles(values):
    if not values:
        return "-"
    values = sorted(values)
    pick = lambda q: values[min(len(values) - 1, int(q * (len(values) - 1) + 0.5))]
    return "p5 %g  p25 %g  median %g  p75 %g  p95 %g  max %g" % tuple(
        round(pick(q), 1) for q in (0.05, 0.25, 0.5, 0.75, 0.95, 1.0))


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    base_dir, other_dir = argv[1], argv[2]
    hubs = argv[3:] or sorted(f[:-4] for f in os.listdir(other_dir) if f.endswith(".csv"))
    for hub in hubs:
        base = read(os.path.join(base_dir, hub + ".csv"))
        other = read(os.path.join(other_dir, hub + ".csv"))
        by_plan = {}
        for plan, second, inside in base:
            by_plan.setdefault(plan, []).append((second, inside))
        delays, unmatched = [], 0
        for plan, second, _ in other:
            near = [s for s, _ in by_plan.get(plan, []) if abs(s - second) <= MATCH_SECONDS]
            if not near:
                unmatched += 1
                continue
            delays.append(second - min(near, key=lambda s: abs(s - second)))
        print("%s: %d appearances (base %d), %d matched, %d without a match within %d s" %
              (hub, len(other), len(base), len(delays), unmatched, MATCH_SECONDS))
        print("  delay, s:              " + percentiles(delays))
        print("  inside the edge, nm:   base " + percentiles([i for _, _, i in base]))
        print("                         this " + percentiles([i for _, _, i in other]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""Writes a large synthetic text schedule, the same for the same arguments.

    python3 bench/gen_schedule.py --plans 100000 > /tmp/big.txt
    python3 bench/gen_schedule.py --plans 100000 --hub 1100 --hub-at first > /tmp/hub.txt
    wendrel-bgl compile /tmp/big.txt -o /tmp/big

The background: --plans out-and-back plans between --airports airports over
Europe and North America. The dense hub (--hub PLANS): one hub airport, YHUB,
far from the background, with a dozen spokes inside the 3 x 3 block of grid
cells around it, PLANS out-and-back plans from the hub to a spoke and back,
and arrival and departure taxi paths for every flight at the hub and the
spokes. About 1,100 hub plans put about 5,000 slots into a rebuild at the hub.
--hub-at says whether the hub's plans come before or after the background
plans in the file.
"""
import argparse
import math
import random

# Cruise speeds of the background's 40 aircraft and of the hub's commuters, knots.
AIRCRAFT_KNOTS = [random.Random(a).randint(250, 490) for a in range(40)]
HUB_KNOTS = 300

# The hub's grid cell, far from the background: the centre of column 320, row 160.
HUB_COLUMN, HUB_ROW = 320, 160
CELL_LON, CELL_LAT = 360.0 / 384, 180.0 / 256
HUB_LAT = 90.0 - (HUB_ROW + 0.5) * CELL_LAT
HUB_LON = -180.0 + (HUB_COLUMN + 0.5) * CELL_LON


def clock(seconds):
    seconds = int(seconds) % 86400
    return "%02d:%02d" % (seconds // 3600, seconds // 60 % 60)


def distance_nm(lat1, lon1, lat2, lon2):
    r = math.pi / 180
    h = math.sin(lat1 * r) * math.sin(lat2 * r) + math.cos(lat1 * r) * math.cos(lat2 * r) * math.cos((lon1 - lon2) * r)
    return math.acos(max(-1.0, min(1.0, h))) / r * 60


def leg_seconds(lat1, lon1, lat2, lon2, knots):
    """Departure to arrival: 900 s on the ground, then the cruise, to the next whole minute."""
    seconds = 900 + distance_nm(lat1, lon1, lat2, lon2) / knots * 3600
    return int(math.ceil(seconds / 60.0)) * 60


def background(args, rng, first_plan_id):
    out = []
    airports = []
    for i in range(args.airports):
        code = "K%03d" % i if i < 1000 else "X%03d" % (i - 1000)
        # Airports over Europe and North America, as a real world file has them.
        if i % 2:
            lat, lon = rng.uniform(36, 60), rng.uniform(-10, 30)
        else:
            lat, lon = rng.uniform(25, 50), rng.uniform(-120, -70)
        airports.append((code, lat, lon))
        out.append("airport %s %.4f %.4f %d" % (code, lat, lon, rng.randint(0, 1500)))
    plans = []
    for p in range(args.plans):
        home = rng.randrange(args.airports)
        # Neighbours on the same continent: airports of the same parity.
        other = (home + 2 * rng.randint(1, 20)) % args.airports
        aircraft = rng.randrange(40)
        knots = AIRCRAFT_KNOTS[aircraft]
        _, lat1, lon1 = airports[home]
        _, lat2, lon2 = airports[other]
        flight = leg_seconds(lat1, lon1, lat2, lon2, knots)
        # An hour on the ground at each end; the circuit fits in the day.
        legs = rng.choice([2, 2, 4])
        if legs * (flight + 3600) > 22 * 3600:
            legs = 2
        plans.append("plan %d %d T%07d 24h" % (first_plan_id + p, aircraft, p))
        t = rng.randint(0, max(0, 24 * 3600 - legs * (flight + 3600)))
        stops = [other, home] * (legs // 2)
        for n, dest in enumerate(stops):
            plans.append("  leg %s %s %s 300 %d" % (clock(t), clock(t + flight), airports[dest][0],
                                                     (p * 4 + n) % 16000))
            t += flight + 3600
    return out, plans


def hub(args, rng, first_plan_id):
    spokes = []
    for k in range(args.hub_spokes):
        # Anywhere in the 3 x 3 block but close to the hub itself.
        while True:
            lat = HUB_LAT + rng.uniform(-1.45, 1.45) * CELL_LAT
            lon = HUB_LON + rng.uniform(-1.45, 1.45) * CELL_LON
            if distance_nm(lat, lon, HUB_LAT, HUB_LON) > 20:
                break
        spokes.append(("YS%02d" % k, lat, lon))
    airports = ["airport YHUB %.4f %.4f 120" % (HUB_LAT, HUB_LON)]
    airports += ["airport %s %.4f %.4f %d" % (code, lat, lon, rng.randint(0, 600)) for code, lat, lon in spokes]

    # Flights to the hub are numbered 12000 + plan, flights to spoke k 13100 + 100 k + j for its j-th plan.
    plans = []
    per_spoke = [0] * len(spokes)
    for h in range(args.hub):
        k = h % len(spokes)
        code, lat, lon = spokes[k]
        flight = leg_seconds(HUB_LAT, HUB_LON, lat, lon, HUB_KNOTS)
        out_number = 13100 + 100 * k + per_spoke[k]
        per_spoke[k] += 1
        t = rng.randint(0, 20 * 3600)
        plans.append("plan %d %d H%07d 24h" % (first_plan_id + h, 40 + rng.randrange(4), h))
        plans.append("  leg %s %s %s 120 %d" % (clock(t), clock(t + flight), code, out_number))
        back = t + flight + rng.randint(1800, 3600)
        plans.append("  leg %s %s YHUB 130 %d" % (clock(back), clock(back + flight), 12000 + h))

    def path(code, kind, numbers, lat, lon):
        # A landing roll or taxi-out, a turn, and the stand or the take-off roll.
        lines = ["path %s %s %s %.5f %.5f" % (code, kind, numbers, lat, lon)]
        last = 30 if kind == "D" else 0
        for n, (dlat, dlon, node_kind) in enumerate([(0.010, 0.004, 0), (0.012, 0.009, 22 if kind == "D" else 0),
                                                     (0.004, 0.016, last)]):
            lines.append("  node %d %.5f %.5f" % (node_kind, lat + dlat, lon + dlon))
        return lines

    paths = []
    hub_numbers = "%d-%d" % (12000, 12000 + args.hub - 1) if args.hub else None
    if hub_numbers:
        paths += path("YHUB", "A", hub_numbers, HUB_LAT, HUB_LON)
        paths += path("YHUB", "D", hub_numbers, HUB_LAT + 0.01, HUB_LON + 0.02)
    for k, (code, lat, lon) in enumerate(spokes):
        if per_spoke[k] == 0:
            continue
        numbers = "%d-%d" % (13100 + 100 * k, 13100 + 100 * k + per_spoke[k] - 1)
        paths += path(code, "A", numbers, lat, lon)
        paths += path(code, "D", numbers, lat + 0.01, lon + 0.02)
    return airports, plans, paths


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--plans", type=int, default=100000, help="background plans")
    parser.add_argument("--airports", type=int, default=400, help="background airports")
    parser.add_argument("--hub", type=int, default=0, help="plans of the dense hub (0: no hub)")
    parser.add_argument("--hub-at", choices=["first", "last"], default="last",
                        help="whether the hub's plans come before or after the background plans")
    parser.add_argument("--hub-spokes", type=int, default=12)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()

    # The background and the hub draw from generators of their own, so each is
    # the same whatever the other's size.
    back_airports, back_plans = background(args, random.Random(args.seed), 1 + (args.hub if args.hub_at == "first" else 0))
    hub_airports, hub_plans, hub_paths = [], [], []
    if args.hub:
        hub_airports, hub_plans, hub_paths = hub(args, random.Random(args.seed + 7919),
                                                 1 if args.hub_at == "first" else 1 + args.plans)

    out = back_airports + hub_airports
    for a in range(40):
        out.append('aircraft %d %d "Synthetic type %d"' % (a, AIRCRAFT_KNOTS[a], a))
    for a in range(40, 44):
        out.append('aircraft %d %d "Hub commuter %d"' % (a, HUB_KNOTS, a - 40))
    out += hub_plans + back_plans if args.hub_at == "first" else back_plans + hub_plans
    out += hub_paths
    print("\n".join(out))


if __name__ == "__main__":
    main()

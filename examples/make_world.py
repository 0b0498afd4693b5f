#!/usr/bin/env python3
"""Writes the example world (examples/alpine_hub.txt): a hub at Zurich with
its neighbours, a few dozen aircraft types, flight plans around the clock,
and arrival and departure taxi paths for every flight number.

    python3 examples/make_world.py > examples/alpine_hub.txt
"""
import math
import random

random.seed(7)

FT_PER_DEG = 6077.0 * 60.0
HUB = "LSZH"
# code, latitude, longitude, elevation (m), landing heading (deg), takeoff heading (deg)
AIRPORTS = [
    ("LSZH", 47.4647, 8.5492, 432, 137, 277),
    ("LSGG", 46.2381, 6.1090, 430, 227, 227),
    ("LSZB", 46.9141, 7.4971, 510, 140, 140),
    ("LFSB", 47.5896, 7.5299, 270, 153, 153),
    ("EDDS", 48.6899, 9.2220, 389, 72, 252),
    ("EDDM", 48.3538, 11.7861, 453, 262, 262),
    ("EDDF", 50.0333, 8.5706, 111, 249, 249),
    ("LIMC", 45.6306, 8.7281, 234, 352, 352),
    ("LOWW", 48.1103, 16.5697, 183, 290, 290),
    ("LOWI", 47.2602, 11.3440, 581, 262, 262),
    ("LFPG", 49.0097, 2.5479, 119, 266, 266),
    ("LFLL", 45.7256, 5.0811, 250, 356, 356),
    ("EDDL", 51.2895, 6.7668, 45, 232, 232),
    ("EHAM", 52.3105, 4.7683, -3, 180, 180),
    ("EGLL", 51.4700, -0.4543, 25, 270, 270),
    ("LIRF", 41.8003, 12.2389, 4, 160, 160),
    ("LEBL", 41.2971, 2.0785, 4, 245, 245),
    ("EDDH", 53.6304, 9.9882, 16, 233, 233),
    ("EKCH", 55.6180, 12.6560, 5, 220, 220),
    ("LKPR", 50.1008, 14.2600, 380, 244, 244),
    ("LFMN", 43.6584, 7.2159, 4, 44, 224),
]
POS = {a[0]: a for a in AIRPORTS}

# id, cruise knots, title
AIRCRAFT = [
    (1, 450, "Wendrel A320 Alpine"), (2, 450, "Wendrel A321 Alpine"), (3, 447, "Wendrel A319 Alpine"),
    (4, 446, "Wendrel A220-300 Alpine"), (5, 440, "Wendrel A220-100 Alpine"), (6, 470, "Wendrel A330-300 Alpine"),
    (7, 480, "Wendrel A340-300 Alpine"), (8, 488, "Wendrel 777-300ER Alpine"), (9, 455, "Wendrel 737-800 Northline"),
    (10, 453, "Wendrel 737-700 Northline"), (11, 455, "Wendrel 737 MAX 8 Northline"), (12, 425, "Wendrel E190 Regional"),
    (13, 420, "Wendrel E195 Regional"), (14, 400, "Wendrel CRJ900 Regional"), (15, 390, "Wendrel CRJ700 Regional"),
    (16, 275, "Wendrel ATR 72-600 Regional"), (17, 270, "Wendrel ATR 42-500 Regional"),
    (18, 300, "Wendrel Dash 8-400 Regional"), (19, 350, "Wendrel Avro RJ100 Regional"),
    (20, 340, "Wendrel Saab 2000 Regional"), (21, 450, "Wendrel A320neo Lakeair"), (22, 450, "Wendrel A321neo Lakeair"),
    (23, 455, "Wendrel 737-800 Lakeair"), (24, 430, "Wendrel 757-200 Lakeair"), (25, 460, "Wendrel 767-300 Cargo"),
    (26, 470, "Wendrel 747-400F Cargo"), (27, 420, "Wendrel Fokker 100 Heritage"),
    (28, 410, "Wendrel Fokker 70 Heritage"), (29, 380, "Wendrel Citation X"), (30, 360, "Wendrel Challenger 350"),
    (31, 260, "Wendrel King Air 350"), (32, 445, "Wendrel MD-82 Heritage"),
]
SPEED = {a[0]: a[1] for a in AIRCRAFT}


def distance_nm(a, b):
    la1, lo1 = math.radians(POS[a][1]), math.radians(POS[a][2])
    la2, lo2 = math.radians(POS[b][1]), math.radians(POS[b][2])
    h = math.sin(la1) * math.sin(la2) + math.cos(la1) * math.cos(la2) * math.cos(lo1 - lo2)
    return math.degrees(math.acos(max(-1.0, min(1.0, h)))) * 60.0


def flight_seconds(a, b, aircraft):
    # 900 s on the ground and climbing, then the cruise; the schedule arrives
    # half a minute before the aircraft would be overhead, so it is still
    # inbound. Written to the nearest minute, every leg's cruise ends within
    # 90 s of its arrival, inside the two minutes `wendrel-bgl check` allows.
    return 900 + distance_nm(a, b) / SPEED[aircraft] * 3600 - 30


def flight_level(a, b, aircraft):
    d = distance_nm(a, b)
    top = 410 if SPEED[aircraft] > 430 else (250 if SPEED[aircraft] < 320 else 330)
    return int(min(top, max(90, d * 0.9)) // 10 * 10)


def hhmm(seconds):
    minutes = int(round(seconds / 60.0)) % (24 * 60)
    return "%02d:%02d" % (minutes // 60, minutes % 60)


def local(code, east_ft, north_ft):
    lat = POS[code][1] + north_ft / FT_PER_DEG
    lon = POS[code][2] + east_ft / (FT_PER_DEG * math.cos(math.radians(POS[code][1])))
    return lat, lon


def along(point, heading_deg, feet):
    x, y = point
    h = math.radians(heading_deg)
    return (x + feet * math.sin(h), y + feet * math.cos(h))


out = []
w = out.append
w("# The example world: a hub at Zurich (LSZH) with its neighbours.")
w("# Written by examples/make_world.py; compile with")
w("#   wendrel-bgl compile examples/alpine_hub.txt -o ROOT")
w("")
w("# airport ICAO LATITUDE LONGITUDE ELEVATION_METRES")
for code, lat, lon, elev, _, _ in AIRPORTS:
    w("airport %s %.4f %.4f %d" % (code, lat, lon, elev))
w("")
w("# aircraft ID CRUISE_KNOTS \"TITLE\"")
for ident, knots, title in AIRCRAFT:
    w('aircraft %d %d "%s"' % (ident, knots, title))
w("")

flight_no = [100]
arrivals = {}  # airport -> list of flight numbers landing there


def next_flight():
    flight_no[0] += 1
    return flight_no[0]


plans = []  # (plan id, aircraft, tail, legs [(dep, arr, dest, fl, flight)])


def circuit(start_airport, stops, first_departure, aircraft, turnaround):
    """Legs start_airport -> stops[0] -> ... -> start_airport within 24 h."""
    legs = []
    t = first_departure
    here = start_airport
    for dest in stops + [start_airport]:
        dur = flight_seconds(here, dest, aircraft)
        legs.append((t, t + dur, dest, flight_level(here, dest, aircraft), next_flight()))
        arrivals.setdefault(dest, []).append(legs[-1][4])
        t = t + dur + turnaround
        here = dest
    return legs


SPOKES = [a[0] for a in AIRPORTS if a[0] != HUB]
NEAR = ["LSGG", "LSZB", "LFSB", "EDDS", "EDDM", "EDDF", "LIMC", "LOWI", "LFLL", "LFMN"]
plan_id = 1000
tails = set()


def tail(prefix):
    while True:
        t = prefix + "".join(random.choice("ABCDEFGHJKLMNOPRSTUVWXYZ") for _ in range(3))
        if t not in tails:
            tails.add(t)
            return t


# Hub aircraft: out and back to one spoke after another through the day,
# the first and last spoke the same, with the banks around noon well filled.
for i in range(34):
    aircraft = random.choice([1, 2, 3, 4, 5, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 27, 28, 32])
    first = 5 * 3600 + 30 * 60 + (i * 1130) % (6 * 3600)
    # Every third aircraft is timed so that it lands or leaves at the hub between 12:00 and 13:00.
    spokes = random.sample(NEAR if i % 2 else SPOKES, 3)
    day = []
    t = first
    for s in spokes + [spokes[0]]:
        there = flight_seconds(HUB, s, aircraft)
        back = flight_seconds(s, HUB, aircraft)
        if t + there + 2400 + back > first + 86400 - 2 * 3600:
            break
        day.append(s)
        t += there + 2400 + back + 2700
    if len(day) < 2:
        day = spokes[:1]
    stops = []
    for s in day:
        stops += [s, HUB]
    stops = stops[:-1]
    legs = circuit(HUB, stops, first, aircraft, 2700 if i % 3 else 2400)
    # Shift so that one hub event of the day falls into the demo hour.
    if i % 3 == 0:
        hub_arrivals = [arr for (dep, arr, dest, fl, fn) in legs if dest == HUB]
        target = 12 * 3600 + 300 + (i * 613) % 3000
        best = min(hub_arrivals, key=lambda a: abs(a - target))
        shift = target - best
        legs = [(dep + shift, arr + shift, dest, fl, fn) for (dep, arr, dest, fl, fn) in legs]
    plans.append((plan_id, aircraft, tail("HB-J"), legs))
    plan_id += 1

# Traffic between neighbours that passes over the hub's cells without landing there.
OVER = [("EDDF", "LIMC"), ("EDDS", "LIMC"), ("LFPG", "LOWW"), ("EDDM", "LSGG"), ("EDDH", "LIRF"),
        ("EHAM", "LIRF"), ("EGLL", "LOWI"), ("EKCH", "LSGG"), ("LFSB", "EDDM"), ("EDDL", "LIMC"),
        ("LKPR", "LFLL"), ("LEBL", "EDDM"), ("LFPG", "LIMC"), ("EDDF", "LFMN")]
for j, (a, b) in enumerate(OVER):
    for rotation in range(2):
        aircraft = random.choice([1, 6, 7, 8, 9, 11, 21, 23, 24, 25, 26, 29, 30, 31])
        there = flight_seconds(a, b, aircraft)
        # The middle of the first flight of the day passes the hub around noon for half of them.
        if rotation == 0 and j % 2 == 0:
            first = 12 * 3600 + (j * 420) % 3000 - there / 2
        else:
            first = 6 * 3600 + (j * 1700 + rotation * 7 * 3600) % (14 * 3600)
        legs = circuit(a, [b], first, aircraft, 3000)
        plans.append((plan_id, aircraft, tail("D-A" if a.startswith("ED") else "F-G"), legs))
        plan_id += 1

w("# plan PLAN_ID AIRCRAFT_ID TAIL_NUMBER PERIOD")
w("#   leg DEPART ARRIVE DESTINATION FLIGHT_LEVEL FLIGHT_NUMBER")
for pid, aircraft, tailno, legs in plans:
    w("plan %d %d %s 24h" % (pid, aircraft, tailno))
    for dep, arr, dest, fl, fn in legs:
        w("  leg %s %s %s FL%03d %d" % (hhmm(dep), hhmm(arr), dest, fl, fn))
w("")


def path_lines(code, letter, flights, ref, nodes):
    lat, lon = local(code, *ref)
    w("path %s %s %s %.6f %.6f" % (code, letter, ",".join(str(f) for f in flights), lat, lon))
    for kind, point in nodes:
        plat, plon = local(code, *point)
        w("  node %d %.6f %.6f" % (kind, plat, plon))


w("# path ICAO CODE FLIGHT_NUMBERS REF_LATITUDE REF_LONGITUDE")
w("#   node KIND LATITUDE LONGITUDE  (heading and length follow from the points)")
w("# Arrival paths start at the touchdown point; the first node is the landing roll.")
w("# Departure paths start at the stand; kind 22 lines up, kind 30 is the take-off roll.")
for code, lat, lon, elev, land, takeoff in AIRPORTS:
    flights = sorted(arrivals.get(code, []))
    if not flights:
        continue
    touchdown = along((0.0, 0.0), land + 180, 3500)
    rollout_end = along(touchdown, land, 5200)
    apron = along((0.0, 0.0), land + 90, 1800)
    exit_point = along(rollout_end, land + 90, 900)
    hold = along((0.0, 0.0), takeoff + 180, 5000)
    lineup = along(hold, takeoff + 90, 300)
    lineup_end = along(lineup, takeoff, 10)
    lift = along(lineup_end, takeoff, 6500)
    if code == HUB:
        # Every flight has a stand of its own along the apron.
        groups = [[f] for f in flights]
    else:
        groups = [flights]
    for n, group in enumerate(groups):
        stand = along(apron, land, 260.0 * (n - len(groups) / 2.0))
        stand_in = along(stand, land + 90, 400)
        w("# %s flight%s %s" % (code, "s" if len(group) > 1 else "", ",".join(map(str, group))))
        path_lines(code, "A", group, touchdown,
                   [(0, rollout_end), (0, exit_point), (0, stand_in), (0, stand)])
        path_lines(code, "D", group, stand,
                   [(0, stand_in), (0, along(hold, takeoff + 90, 700)), (0, lineup), (22, lineup_end), (30, lift)])

print("\n".join(out))

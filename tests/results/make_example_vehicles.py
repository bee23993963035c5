#!/usr/bin/env python3
"""Writes the example vehicle library (data/LWPFiles/EXAMPLES) and the first-start working copy
(data/dpcurveh.kvn) from the published figures below. Run from the repository root after changing a
vehicle; the files are checked in, this script is not part of the program.

Cells are (menu, spec): menu 1 engine, 2 transmission, 3 body/axle, 4 wheels/tires, 5 driving, 6 conditions.
List specs hold the item index of their list file (data/COMBO/CMBm-s).
"""
import os
import sys

BASES = [0, 45, 145, 173, 197, 237, 277, 297, 340, 380, 482]
MAGIC = "LWP-KVN*2.00"
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def plain(x):
    """Plain number text as cells store it: no leading zero, no trailing zeros."""
    if isinstance(x, str):
        return x
    if float(x).is_integer():
        return str(int(x))
    s = ("%.6f" % x).rstrip("0").rstrip(".")
    if s.startswith("0."):
        s = s[1:]
    elif s.startswith("-0."):
        s = "-" + s[2:]
    return s


# Aerodynamic defaults of the body-style list (first match wins), as the Body/Axle menu fills them.
STYLE_ROWS = [
    ("Pro Stock Car", 19, .33, .1, .1, 52), ("Pro Stock Truck", 20, .37, .1, .1, 54),
    ("Altered/Roadster", 17, .6, .2, .2, 56), ("Sport Motorcycle", 7, .6, .2, .2, 43),
    ("Motorcycle", 7, .7, .2, .2, 45), ("Pro Stock Bike", 5, .45, .1, .2, 36),
    ("Jr Dragster", 9, .65, .2, .2, 48), ("Dragster - No Wing", 13, .6, .2, .2, 48),
    ("Dragster", 16, 1, -.4, -.2, 90), ("Funny Car", 18.5, .45, .2, .2, 54),
    ("Compact", 19, .37, .3, .3, 54), ("Sports Car", 19.5, .33, .3, .3, 48),
    ("Pony Car", 20, .34, .3, .3, 52), ("Intermediate", 22, .37, .3, .3, 53),
    ("Full Size", 24, .39, .3, .3, 55), ("Pickup", 29, .5, .2, .2, 70),
]
PASSENGER = {"Compact", "Sports Car", "Pony Car", "Intermediate", "Full Size", "Pickup"}


def style_defaults(t):
    for key, area, cd, fl, rl, h in STYLE_ROWS:
        if key in t:
            break
    else:
        raise SystemExit("unknown style " + t)
    if key == "Dragster":
        if "Aero." in t:
            cd -= .1
        if "Front+Rear" in t:
            rl -= .1
            cd += .03
    if key in PASSENGER:
        if t.startswith("Good"):
            cd *= .94
        tall = "Pickup" not in t and "Spoilers" not in t
        if "50's" in t:
            area, cd, h = area * 1.1, cd * 1.4, h + (3 if tall else 0)
        elif "60's" in t:
            area, cd, h = area * 1.05, cd * 1.3, h + (2 if tall else 0)
        elif "70's" in t:
            area, cd, h = area * 1.1, cd * 1.2, h + (1 if tall else 0)
        elif "80's" in t:
            area, cd = area * 1.05, cd * 1.1
        elif "90's" in t:
            cd *= 1.05
        if "Spoilers" in t:
            if "Best Combo" in t:
                cd, fl, rl = cd * 1.05, fl - .1, rl - .05
            elif "Downforce" in t:
                cd, fl, rl = cd * 1.15, fl - .3, rl - .1
            else:
                cd *= .95
    return [round(area, 2), round(cd, 4), round(fl, 3), round(rl, 3), round(h, 1)]


def list_index(menu, spec, text):
    path = os.path.join(ROOT, "data", "COMBO", "CMB%d-%d" % (menu, spec))
    with open(path, encoding="latin-1") as f:
        items = [l.rstrip("\r\n") for l in f]
    return items.index(text)


def curve_rows(points):
    """(RPM, torque) pairs to table rows with HP = torque x RPM / 5252 to one decimal."""
    return [(rpm, tq, round(tq * rpm / 5252.0, 1)) for rpm, tq in points]


COMMON_CONDITIONS = {
    # Corrected barometer with relative humidity, a standard summer day at sea level.
    (6, 0): 0, (6, 1): 29.92, (6, 2): 70, (6, 3): 40, (6, 4): 0,
    (6, 5): 0, (6, 6): 0, (6, 7): 0, (6, 8): 330, (6, 9): 0, (6, 10): 0,
    (6, 11): 1, (6, 12): 0, (6, 13): 10, (6, 14): 0, (6, 15): 0, (6, 16): 0,
    (6, 17): 0, (6, 26): 0, (6, 39): "NONE",
    # Driving defaults: launch at full throttle, no ramps.
    (5, 3): 100, (5, 4): 100, (5, 5): 0, (5, 6): 1,
    (1, 15): 0, (1, 16): 0, (1, 17): 0, (1, 19): 0, (1, 27): 0,
    (2, 10): 0, (2, 11): 0, (3, 5): 0, (4, 0): 0, (4, 3): 0,
}

VEHICLES = []


def vehicle(name, comment, engine_comment, cells, curve=None):
    # The main screen's comment box holds at most 400 characters.
    assert len("\r\n".join(comment)) + 2 <= 400, name
    # Lock-up lists show "Not Locked Up" rather than no choice at all.
    for gear_spec in range(19, 24):
        cells.setdefault((2, gear_spec), 0)
    VEHICLES.append((name, comment, engine_comment, cells, curve or []))


# 2.0 litre four-cylinder front-wheel-drive compact, six-speed manual, street radials.
vehicle("FWD4CYL",
        ["Example: 2.0 litre 4-cylinder front-wheel-drive compact coupe, 6-speed manual.",
         "197 HP (SAE) at 7800 RPM, 139 ft lbs at 6100, 2870 lb plus a 180 lb driver.",
         "Street radials 215/45R17 on a street-prepped track; 61 % of the weight on the front tires.",
         "Six-speed transaxle losing 6 % (the program's default assumes 1 % for six speeds).",
         "Typical time slip: 15.0-15.3 s at 92-94 MPH."],
        "2.0 litre DOHC 4-cylinder, peak HP only",
        {(1, 0): 0, (1, 1): 122, (1, 2): 139, (1, 3): 6100, (1, 4): 197, (1, 5): 7800, (1, 6): 1,
         (2, 0): 1, (2, 1): 0, (2, 2): 8.86, (2, 3): 1150, (2, 4): 1, (2, 11): 7,
         (2, 12): 3.267, (2, 13): 2.13, (2, 14): 1.517, (2, 15): 1.147, (2, 16): .921, (2, 17): .738,
         (3, 0): 3050, (3, 1): 4.764, (3, 2): 0, (3, 3): 0, (3, 4): 1, (3, 6): 1, (3, 7): 39,
         (3, 8): 21, (3, 9): 106.3, (3, 10): 59, (3, 11): 0, "style": "Good Compact/90's/Spoilers",
         (4, 4): 40, (4, 5): 24.6, (4, 6): 1, (4, 7): 8.5, (4, 8): 80, (4, 9): 0,
         (5, 0): 0, (5, 1): 4500, (5, 2): 3500, (5, 7): 1, (5, 8): 2, (5, 9): 1,
         (5, 10): 7900, (5, 11): 7900, (5, 12): 7900, (5, 13): 7900, (5, 14): 7900})

# 5.7 litre V8 full-size sedan with a 5-speed automatic (full dyno curve).
vehicle("V8AUTO",
        ["Example: 5.7 litre V8 rear-wheel-drive sedan, 5-speed automatic with lock-up.",
         "370 HP (SAE) at 5200 RPM, 395 ft lbs at 4200, 4100 lb plus a 180 lb driver.",
         "245/45R20 street radials on an unprepped test surface, stock converter (about 2200 RPM stall),",
         "13 % lost in the automatic and driveline; upshifts at 5800 RPM.",
         "Typical time slip: 13.9-14.2 s at 99-102 MPH."],
        "5.7 litre pushrod V8, full curve",
        {(1, 0): 2, (1, 1): 345, (1, 2): 395, (1, 3): 4200, (1, 4): 370, (1, 5): 5200, (1, 6): 1,
         (2, 0): 3, (2, 5): 118, (2, 6): 2.0, (2, 7): 5, (2, 11): 14,
         (2, 12): 3.59, (2, 13): 2.19, (2, 14): 1.41, (2, 15): 1.0, (2, 16): .83,
         (2, 21): 1, (2, 22): 1,
         (3, 0): 4280, (3, 1): 2.65, (3, 2): 0, (3, 3): 0, (3, 4): 1, (3, 6): 0, (3, 7): 47,
         (3, 8): 21, (3, 9): 120, (3, 10): 63, (3, 11): 0, "style": "Intermediate/90's",
         (4, 4): 55, (4, 5): 28.7, (4, 6): 1, (4, 7): 9.6, (4, 8): 75, (4, 9): 0,
         (5, 0): 0, (5, 1): 2000, (5, 2): 1500, (5, 7): 2, (5, 8): 0, (5, 9): 1,
         (5, 10): 5800, (5, 11): 5800, (5, 12): 5800, (5, 13): 5800},
        curve_rows([(1500, 310), (2000, 340), (2500, 360), (3000, 375), (3500, 385), (4000, 393),
                    (4200, 395), (4500, 390), (5000, 380), (5200, 373.7), (5500, 345), (5800, 320)]))

# 1970 big-block intermediate with a close-ratio 4-speed (gross ratings, standard dyno).
vehicle("MUSCLE70",
        ["Example: 1970 intermediate with a 454 cu in big block, close-ratio 4-speed, 3.73 Posi.",
         "Rated 450 HP at 5600 RPM and 500 ft lbs at 3600 gross (open headers, no accessories);",
         "installed it makes about 12 % less: 396 HP and 440 ft lbs. 3900 lb plus a 180 lb driver.",
         "F70-15 bias-ply tires on a drag strip: the launch is traction-limited.",
         "Typical magazine time slip: 13.1-13.8 s at 104-108 MPH."],
        "454 cu in big-block V8 as installed, peak torque and HP",
        {(1, 0): 1, (1, 1): 454, (1, 2): 440, (1, 3): 3600, (1, 4): 396, (1, 5): 5600, (1, 6): 0,
         (2, 0): 1, (2, 1): 0, (2, 2): 11, (2, 3): 2600, (2, 4): 1,
         (2, 12): 2.2, (2, 13): 1.64, (2, 14): 1.27, (2, 15): 1.0,
         (3, 0): 4080, (3, 1): 3.73, (3, 2): 2, (3, 3): 1, (3, 4): 0, (3, 6): 0, (3, 7): 44,
         (3, 8): 21, (3, 9): 112, (3, 10): 59, (3, 11): 0, "style": "Intermediate/70's",
         (4, 4): 50, (4, 5): 26.5, (4, 6): 0, (4, 7): 7.5, (4, 8): 90, (4, 9): 0,
         (5, 0): 0, (5, 1): 3500, (5, 2): 2500, (5, 7): 1, (5, 8): 1, (5, 9): 1,
         (5, 10): 5900, (5, 11): 5900, (5, 12): 5900})

# 2.0 litre turbo all-wheel-drive sedan, 5-speed manual (full dyno curve).
vehicle("AWDTURBO",
        ["Example: 2.0 litre turbocharged all-wheel-drive sports sedan, 5-speed manual.",
         "286 HP (SAE) at 6500 RPM, 289 ft lbs at 3500, 3285 lb plus a 180 lb driver.",
         "235/45R17 performance radials; launched hard at 5000 RPM; 6 % lost in the gearbox (the program",
         "adds what the centre diff and the all-wheel drive take).",
         "Typical time slip: 13.2-13.6 s at 101-104 MPH."],
        "2.0 litre turbo 4-cylinder, full curve",
        {(1, 0): 2, (1, 1): 122, (1, 2): 289, (1, 3): 3500, (1, 4): 286, (1, 5): 6500, (1, 6): 1,
         (2, 0): 1, (2, 1): 0, (2, 2): 9.84, (2, 3): 1700, (2, 4): 1, (2, 11): 7,
         (2, 12): 2.785, (2, 13): 1.95, (2, 14): 1.407, (2, 15): 1.031, (2, 16): .761,
         (3, 0): 3465, (3, 1): 4.529, (3, 2): 1, (3, 3): 0, (3, 4): 1, (3, 6): 2, (3, 7): 40,
         (3, 8): 21, (3, 9): 103.3, (3, 10): 60, (3, 11): 0, "style": "Good Compact/90's/Spoilers",
         (4, 4): 42, (4, 5): 25.3, (4, 6): 1, (4, 7): 9.3, (4, 8): 85, (4, 9): 0,
         (5, 0): 0, (5, 1): 5000, (5, 2): 4000, (5, 7): 1, (5, 8): 1, (5, 9): 0},
        curve_rows([(2000, 180), (2500, 220), (3000, 270), (3500, 289), (4000, 286), (4500, 281),
                    (5000, 273), (5500, 262), (6000, 246), (6500, 231.1), (7000, 200)]))

# Small-block bracket car: Powerglide, loose converter, spool and slicks.
vehicle("BRACKET",
        ["Example: 1969 compact bracket car, 383 cu in small block, Powerglide, 4500 RPM converter.",
         "500 HP at 6200 RPM, 470 ft lbs at 4800, 3200 lb with driver, 4.56 spool, ladder bars.",
         "29.5 x 10.5 drag slicks on a prepped track.",
         "Typical time slip: 10.9-11.2 s at 120-123 MPH."],
        "383 cu in small-block V8, peak torque and HP",
        {(1, 0): 1, (1, 1): 383, (1, 2): 470, (1, 3): 4800, (1, 4): 500, (1, 5): 6200, (1, 6): 0,
         (2, 0): 3, (2, 5): 200, (2, 6): 2.2, (2, 7): 3,
         (2, 12): 1.76, (2, 13): 1.0,
         (3, 0): 3200, (3, 1): 4.56, (3, 2): 3, (3, 3): 2, (3, 4): 2, (3, 6): 0, (3, 7): 45,
         (3, 8): 19, (3, 9): 111, (3, 10): 56, (3, 11): 2, "style": "Intermediate/60's",
         (4, 4): 60, (4, 5): 29.5, (4, 6): 4, (4, 7): 10.5, (4, 8): 100, (4, 9): 3,
         (5, 0): 0, (5, 1): 4500, (5, 2): 4000, (5, 7): 2, (5, 8): 0, (5, 9): 1,
         (5, 10): 6600})

# Rear-engine dragster with a big-block, two-speed and a slipper clutch (program-sized).
vehicle("DRAGSTER",
        ["Example: rear-engine dragster, 565 cu in big block on gasoline, 2-speed, multi-disc clutch.",
         "1050 HP at 7600 RPM, 830 ft lbs at 6000, 1900 lb with driver, 4.30 spool.",
         "33 x 17 slicks at low pressure (they grow about 15 % at speed) on a prepped track, no rear wing.",
         "Typical time slip: 7.3-7.6 s at 180-186 MPH."],
        "565 cu in big-block V8, full curve",
        {(1, 0): 2, (1, 1): 565, (1, 2): 830, (1, 3): 6000, (1, 4): 1050, (1, 5): 7600, (1, 6): 0,
         (2, 0): 0,
         (2, 12): 1.76, (2, 13): 1.0,
         (3, 0): 1900, (3, 1): 4.3, (3, 2): 3, (3, 3): 2, (3, 4): 2, (3, 6): 0, (3, 7): 75,
         (3, 8): 14, (3, 9): 240, (3, 10): 42, (3, 11): 2, "style": "Dragster - No Wing",
         (4, 4): 70, (4, 5): 33, (4, 6): 4, (4, 7): 17, (4, 8): 110, (4, 9): 15,
         (5, 0): 0, (5, 1): 5500, (5, 2): 4800, (5, 7): 3, (5, 8): 0, (5, 9): 0},
        curve_rows([(4000, 680), (4500, 720), (5000, 760), (5500, 800), (6000, 830), (6500, 822),
                    (7000, 780), (7600, 725.6), (8000, 680), (8300, 640)]))

# 1000 cc sport motorcycle (full dyno curve: a peak-only curve collapses right after the peak).
vehicle("SPORTBIK",
        ["Example: 1000 cc 4-cylinder sport motorcycle, 6-speed, 180 lb rider.",
         "175 HP at 11000 RPM, about 83 ft lbs from 9000 to 11000, 450 lb wet plus the rider.",
         "Dyno curve to the 13000 RPM redline; shifts at 12300 with 0.12 s clutchless upshifts.",
         "190/55ZR17 rear tire; a good rider launches at 7000 RPM near the wheelie limit.",
         "Typical time slip: 9.9-10.3 s at 142-148 MPH."],
        "999 cc DOHC inline four, full curve",
        {(1, 0): 2, (1, 1): 61, (1, 2): 83, (1, 3): 9000, (1, 4): 175, (1, 5): 11000, (1, 6): 1,
         (2, 0): 0,
         (2, 12): 2.562, (2, 13): 2.052, (2, 14): 1.714, (2, 15): 1.5, (2, 16): 1.36, (2, 17): 1.269,
         (3, 0): 630, (3, 1): 3.88, (3, 2): 3, (3, 3): 0, (3, 4): 3, (3, 6): 3, (3, 7): 52,
         (3, 8): 25, (3, 9): 55.5, (3, 10): 0, (3, 11): 0, "style": "Sport Motorcycle",
         (4, 4): 50, (4, 5): 25.2, (4, 6): 1, (4, 7): 7.5, (4, 8): 90, (4, 9): 0,
         (5, 0): 0, (5, 1): 7000, (5, 2): 5500, (5, 7): 4, (5, 8): 1, (5, 9): 1,
         (5, 10): 12300, (5, 11): 12300, (5, 12): 12300, (5, 13): 12300, (5, 14): 12300,
         (5, 20): .12, (5, 21): .12, (5, 22): .12, (5, 23): .12, (5, 24): .12},
        # Past the peak the power holds near 170 HP to 12000 and eases off towards the redline.
        curve_rows([(4000, 50), (5000, 58), (6000, 65), (7000, 72), (8000, 78), (9000, 83), (10000, 83.3),
                    (11000, 83.55), (11500, 81), (12000, 77.5), (12500, 73.5), (13000, 68)]))

# Full-size pickup, 5.3 litre V8 and a 6-speed automatic.
vehicle("PICKUP",
        ["Example: full-size crew-cab pickup, 5.3 litre V8, 6-speed automatic, 3.42 axle.",
         "355 HP (SAE) at 5600 RPM, 383 ft lbs at 4100, 5200 lb plus a 180 lb driver.",
         "265/65R18 all-season tires on an unprepped test surface, stock converter (about 2200 RPM stall),",
         "12 % lost in the automatic and driveline; upshifts at 5800 RPM.",
         "Typical time slip: 14.9-15.4 s at 91-94 MPH."],
        "5.3 litre pushrod V8, peak torque and HP",
        {(1, 0): 1, (1, 1): 325, (1, 2): 383, (1, 3): 4100, (1, 4): 355, (1, 5): 5600, (1, 6): 1,
         (2, 0): 3, (2, 5): 125, (2, 6): 2.0, (2, 7): 3, (2, 11): 13,
         (2, 12): 4.03, (2, 13): 2.36, (2, 14): 1.53, (2, 15): 1.15, (2, 16): .85, (2, 17): .67,
         (2, 21): 1, (2, 22): 1, (2, 23): 1,
         (3, 0): 5380, (3, 1): 3.42, (3, 2): 1, (3, 3): 0, (3, 4): 0, (3, 6): 0, (3, 7): 43,
         (3, 8): 27, (3, 9): 143.5, (3, 10): 68, (3, 11): 0, "style": "Pickup/90's",
         (4, 4): 60, (4, 5): 31.6, (4, 6): 1, (4, 7): 10.4, (4, 8): 70, (4, 9): 0,
         (5, 0): 0, (5, 1): 1800, (5, 2): 1500, (5, 7): 2, (5, 8): 0, (5, 9): 1,
         (5, 10): 5800, (5, 11): 5800, (5, 12): 5800, (5, 13): 5800, (5, 14): 5800})

WORKING_COPY = "V8AUTO"


def file_lines(comment, engine_comment, cells, curve):
    table = [""] * 482
    merged = dict(COMMON_CONDITIONS)
    merged.update(cells)
    style = merged.pop("style")
    merged[(3, 12)] = list_index(3, 12, style)
    for i, v in enumerate(style_defaults(style)):
        merged[(3, 13 + i)] = v
    for (m, s), v in merged.items():
        idx = BASES[m - 1] + s
        assert BASES[m - 1] <= idx < BASES[m], (m, s)
        table[idx] = plain(v)
    lines = [MAGIC] + table
    for r in range(14):
        if r < len(curve):
            lines += [plain(x) for x in curve[r]]
        else:
            lines += ["", "", ""]
    lines += comment + ["-9999", "-9999", "-9999", engine_comment, "-9999"]
    return lines


def write(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("latin-1"))


def main():
    out = os.path.join(ROOT, "data", "LWPFiles", "EXAMPLES")
    for name, comment, engine_comment, cells, curve in VEHICLES:
        lines = file_lines(comment, engine_comment, cells, curve)
        write(os.path.join(out, name), lines)
        if name == WORKING_COPY:
            # The working copy carries the trailer: current vehicle path and the three file names.
            write(os.path.join(ROOT, "data", "dpcurveh.kvn"),
                  lines + ["\\LWPFiles\\EXAMPLES\\" + name, "", "", ""])
    print("wrote %d vehicles" % len(VEHICLES), file=sys.stderr)


if __name__ == "__main__":
    main()

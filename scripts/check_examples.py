#!/usr/bin/env python3
"""Checks the delivered example library (data/LWPExmp) against the program's own data.

Every category file is parsed the way the program reads it; each value is checked
against the help-file limits of its spec and the item count of its list file, the
engine curves against the torque/HP relation, and the supplied counts against the
positions the program protects from deletion.

Usage: scripts/check_examples.py [DATA_DIR]     (exit status 1 on any fault)
"""
import os
import sys

SUPPLIED = {'ENG': 36, 'CLUTCH': 56, 'CONV': 50, 'RCLUTCH': 0, 'TRANS': 51,
            'BODY': 46, 'FTIRE': 39, 'RTIRE': 84}
NOTES = ['NOTEENG', 'NOTECL', 'NOTECV', 'NOTERC', 'NOTETR', 'NOTEBD', 'NOTEFTR', 'NOTERTR']
HELP = {1: ('help1.txt', 0, set()), 2: ('help2.txt', 0, set()), 3: ('help3.txt', 0, set()),
        4: ('help4.txt', 0, set())}
# A clutch reads Transmission specs 5 to 7 with the clutch meanings, not the converter ones.
CLUTCH_LIMITS = {5: (2.0, 20.0), 6: (.05, 1.0), 7: (0.0, 10000.0)}
FORBIDDEN = '\\/:|><*?"'
faults = []


def fault(msg):
    faults.append(msg)


def read_lines(path):
    with open(path, 'rb') as f:
        raw = f.read()
    text = raw.decode('ascii')
    if '\n' in text.replace('\r\n', ''):
        fault(f'{path}: line ends are not all CR LF')
    lines = text.split('\r\n')
    if lines and lines[-1] == '':
        lines.pop()
    return lines


def val(text):
    """Lenient numeric prefix, as the program reads cells."""
    t = text.strip()
    for i in range(len(t), 0, -1):
        try:
            return float(t[:i])
        except ValueError:
            pass
    return 0.0


def limits(data, menu):
    """Spec number -> (min, max) from the menu's help file (name, tag, 'max,min' records)."""
    lines = read_lines(os.path.join(data, 'LWPHelp', HELP[menu][0]))
    out, spec, i = {}, 0, 0
    while i + 2 < len(lines):
        mx, mn = lines[i + 2].split(',')
        out[spec] = (float(mn), float(mx), '.001' in mx)
        spec += 1
        i += 3
    return out


def list_count(data, menu, spec):
    path = os.path.join(data, 'COMBO', f'CMB{menu}-{spec}')
    items = []
    for line in read_lines(path):
        if line.strip() == '-9999':
            break
        items.append(line)
    return items


def check_value(data, cat, name, menu, spec, text, lims, lists):
    where = f'{cat} "{name}" {menu}:{spec}'
    if text != text.strip() or text == '':
        fault(f'{where}: blank or padded value {text!r}')
        return
    if text == 'na':
        if not (menu == 4 and spec == 9):
            fault(f'{where}: "na" outside the growth column')
        return
    if text.startswith('L'):
        if not (menu == 2 and 13 <= spec <= 17):
            fault(f'{where}: lock-up mark on a column that is not gear 2 to 6')
            return
        text = text[1:]
    try:
        v = float(text)
    except ValueError:
        fault(f'{where}: not a number: {text!r}')
        return
    if text.startswith('0') and len(text) > 1 and text[1] == '.':
        fault(f'{where}: leading zero in {text!r}')
    if (menu, spec) in lists:
        n = len(lists[(menu, spec)])
        if v != int(v) or not 0 <= v < n:
            fault(f'{where}: list index {text} outside 0..{n - 1}')
        return
    mn, mx, integer = lims[menu][spec]
    if cat in ('CLUTCH', 'RCLUTCH') and menu == 2 and spec in CLUTCH_LIMITS:
        mn, mx = CLUTCH_LIMITS[spec]
        integer = False
    if integer and v != int(v):
        fault(f'{where}: {text} should be a whole number')
    if not mn <= v <= mx:
        fault(f'{where}: {text} outside {mn} .. {mx}')


def check_curve(cat, name, rows, vals):
    rpms = [r[0] for r in rows]
    if rpms != sorted(rpms) or len(set(rpms)) != len(rpms):
        fault(f'{cat} "{name}": curve RPMs do not rise')
    for rpm, tq, hp in rows:
        if not 500 <= rpm <= 30000 or not 1 <= tq <= 6000 or not 1 <= hp <= 6000:
            fault(f'{cat} "{name}": curve row {rpm} {tq} {hp} outside the table limits')
        if abs(tq * rpm / 5252 - hp) > max(1.0, .005 * hp):
            fault(f'{cat} "{name}": row {rpm} rpm: {tq} ft-lb gives {tq * rpm / 5252:.1f} HP, not {hp}')
    tmax = max(rows, key=lambda r: r[1])
    hmax = max(rows, key=lambda r: r[2])
    peaks = dict(zip((2, 3, 4, 5), (tmax[1], tmax[0], hmax[2], hmax[0])))
    for spec, want in peaks.items():
        if vals.get(spec) is not None and vals[spec] != want:
            fault(f'{cat} "{name}": 1:{spec} is {vals[spec]}, the curve says {want}')


def check_category(data, cat, lims, lists):
    path = os.path.join(data, 'LWPExmp', cat)
    if not os.path.exists(path):
        fault(f'{cat} missing')
        return None, None
    lines = read_lines(path)
    pos = 0

    def nxt():
        nonlocal pos
        if pos >= len(lines):
            fault(f'{cat}: file ends early')
            raise EOFError
        pos += 1
        return lines[pos - 1]
    try:
        nxt()
        for _ in range(4):
            nxt()
        n = int(val(nxt()))
        cols = []
        for _ in range(n):
            tab, head, m, s = (nxt().strip() for _ in range(4))
            if ',' in head or '"' in head:
                fault(f'{cat}: heading {head!r} would split in free-format input')
            cols.append((int(tab), head, int(m), int(s)))
        tabs = [c[0] for c in cols]
        if tabs != sorted(tabs):
            fault(f'{cat}: tab positions do not rise')
        width = cols[0][0] if cols else 0
        names, count = set(), 0
        while True:
            name = nxt()
            if val(name) < -98 and name.strip().startswith('-'):
                break
            count += 1
            if len(name) > width - 2:
                fault(f'{cat} "{name}": name longer than the name column ({width - 2})')
            if name in names:
                fault(f'{cat} "{name}": name used twice')
            names.add(name)
            if cat == 'ENG' and (any(c in name for c in FORBIDDEN) or len(name) > 40):
                fault(f'{cat} "{name}": not usable as an engine file name')
            vals = {}
            texts = {}
            for tab, head, m, s in cols:
                t = nxt()
                texts[(m, s)] = t
                check_value(data, cat, name, m, s, t, lims, lists)
                if m == 1:
                    vals[s] = val(t)
            if (4, 9) in texts and (4, 6) in texts:
                slick = val(texts[(4, 6)]) == 4
                if slick == (texts[(4, 9)] == 'na'):
                    fault(f'{cat} "{name}": growth must be "na" exactly when the tire is not a slick')
            gears = [texts.get((2, s)) for s in range(12, 18)]
            if all(g is not None for g in gears):
                ratios = [val(g.lstrip('L')) for g in gears]
                locked = [g.startswith('L') for g in gears]
                used = ratios.index(0) if 0 in ratios else 6
                if any(ratios[used:]) or any(ratios[i + 1] > ratios[i] for i in range(used - 1)):
                    fault(f'{cat} "{name}": gear ratios must fall and end in zeros')
                if any(locked[i] and not locked[i + 1] for i in range(1, used - 1)):
                    fault(f'{cat} "{name}": a locked gear is followed by an unlocked one')
            if cat == 'ENG':
                rows = []
                for _ in range(10):
                    r = [nxt() for _ in range(3)]
                    rows.append(tuple(val(x) for x in r))
                check_curve(cat, name, rows, vals)
                if vals.get(3, 0) > vals.get(5, 0):
                    fault(f'{cat} "{name}": RPM at peak torque above RPM at peak HP')
        if count != SUPPLIED[cat]:
            fault(f'{cat}: {count} examples, {SUPPLIED[cat]} supplied expected')
        if pos != len(lines):
            fault(f'{cat}: {len(lines) - pos} lines after the end line')
        return count, cols
    except EOFError:
        return None, None


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'data')
    lims = {m: limits(data, m) for m in HELP}
    list_specs = {1: [0, 6], 2: [0, 1, 10, 11, 19, 20, 21, 22, 23], 3: [2, 3, 4, 5, 6, 11, 12], 4: [0, 3, 6]}
    lists = {(m, s): list_count(data, m, s) for m, ss in list_specs.items() for s in ss}
    for cat in SUPPLIED:
        count, cols = check_category(data, cat, lims, lists)
        if cols is not None:
            print(f'{cat:8} {count:3} examples  ' + '  '.join(f'{m}:{s}' for _, _, m, s in cols))
    for note in NOTES:
        p = os.path.join(data, 'LWPExmp', note)
        if not os.path.exists(p):
            fault(f'{note} missing')
            continue
        lines = read_lines(p)
        if not 3 <= len(lines) <= 100:
            fault(f'{note}: {len(lines)} lines (the program shows at most 100)')
    for f in faults:
        print('FAULT:', f)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())

#!/usr/bin/env python3
"""Checks what the game window drew where (the file a window started with
SKAT_LAYOUT_DUMP writes after each paint) against the real screen.

    scripts/check-layout.py DUMP [LABEL]

The window and its menu bar lie inside the screen; every element lies
inside the screen and the window's client area (each card of the own hand
at least its upper part, with the corner's index); and no two of the own
hand, the trick, the side hands, the piles, the panels, the name plates,
the buttons, the skat (lying, or its places), the settlement's panel and
row and the menu bar overlap. The cards of one hand, of the trick, of the
row or the two skat places lie over one another as they are meant to; the
side hands' cards lie on the table's felt; a speech balloon (with its
pointer) may reach over a side hand shown face down, whose seat speaks,
but over nothing else (an open hand's faces stay readable); the tutor
stands whole beside his box, nothing over him; the tricks
taken so far (the course of the game) lie behind the trick and behind
one another, each card's top showing; the glow on the seat to act
falls on the felt (its lit part's middle). Cards are taken as they lie,
turned.
Prints one line, "LABEL: E elements, O outside, V overlapping", and one
line for each fault. Exits 1 on a fault.
"""
import math
import sys

# A hand card counts as visible when this part of it, from its top, shows.
CORNER_PART = 0.3
# Kinds whose pieces overlap among themselves; a side hand's cards and a
# pile's slices likewise, each side and pile on its own.
GROUPED = {"hand", "trick", "row", "skat"}
OWN_NAME_GROUPED = {"side", "pile"}


# How much of a taken card's top shows at least above what lies over it.
TAKEN_STRIP = 6


def taken_behind(a, b):
    """A taken card (a) lies behind a card of its own trick, or behind the
    trick or a trick taken later (b) with its top showing."""
    if a[0] != "taken" or b[0] not in ("taken", "trick"):
        return False
    age = int(a[1].split(".")[0])
    if b[0] == "taken" and int(b[1].split(".")[0]) == age:
        return True
    if b[0] == "taken" and int(b[1].split(".")[0]) > age:
        return False
    return a[2][1] + TAKEN_STRIP <= b[2][1]


def read(path):
    frame = {}
    elements = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) < 6:
                continue
            kind, name = parts[0], parts[1]
            rect = tuple(int(v) for v in parts[2:6])
            angle = float(parts[6]) if len(parts) > 6 else 0.0
            if kind in ("screen", "window", "client") or (kind, name) == ("table", "felt"):
                frame[kind] = rect
            else:
                elements.append((kind, name, rect, angle))
    return frame, elements


def corners(rect, angle, part=1.0):
    """The corners of a card turned by angle degrees (counter-clockwise on
    the screen) about its middle; with part < 1 only its upper part."""
    x, y, w, h = rect
    cx, cy = x + w / 2, y + h / 2
    a = math.radians(angle)
    ca, sa = math.cos(a), math.sin(a)
    top, bottom = -h / 2, -h / 2 + h * part
    out = []
    for dx, dy in ((-w / 2, top), (w / 2, top), (w / 2, bottom), (-w / 2, bottom)):
        out.append((cx + dx * ca + dy * sa, cy - dx * sa + dy * ca))
    return out


def box_of(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return min(xs), min(ys), max(xs), max(ys)


def clip_box(points, area):
    left, top, right, bottom = box_of(points)
    ax, ay, aw, ah = area
    return max(left, ax), max(top, ay), min(right, ax + aw), min(bottom, ay + ah)


def separated(p, q):
    """Two convex polygons are apart when an edge's normal separates them
    (touching edges count as apart)."""
    for poly in (p, q):
        for i in range(len(poly)):
            (x1, y1), (x2, y2) = poly[i], poly[(i + 1) % len(poly)]
            nx, ny = y2 - y1, x1 - x2
            pa = [nx * x + ny * y for x, y in p]
            qa = [nx * x + ny * y for x, y in q]
            length = math.hypot(nx, ny) or 1.0
            if max(pa) <= min(qa) + length * 0.5 or max(qa) <= min(pa) + length * 0.5:
                return True
    return False


def rect_points(box):
    left, top, right, bottom = box
    return [(left, top), (right, top), (right, bottom), (left, bottom)]


def inside(box, area):
    left, top, right, bottom = box
    ax, ay, aw, ah = area
    return left >= ax - 0.5 and top >= ay - 0.5 and right <= ax + aw + 0.5 and bottom <= ay + ah + 0.5


def check(path, label):
    frame, elements = read(path)
    screen = frame.get("screen", (0, 0, 0, 0))
    window = frame.get("window", (0, 0, 0, 0))
    cx, cy, cw, ch = frame.get("client", (0, 0, 0, 0))
    client = (0, 0, cw, ch)
    on_screen = (screen[0] - cx, screen[1] - cy, screen[2], screen[3])
    felt = frame.get("table", client)
    faults = []
    outside = 0
    wx, wy, ww, wh = window
    if not inside((wx, wy, wx + ww, wy + wh), screen):
        outside += 1
        faults.append(f"window {window} is not inside the screen {screen}")
    # The icons at the client's edges are cut by it, and in full screen by
    # the menu bar lying over its top strip, as they are drawn.
    menu_bottom = max([r[1] + r[3] for k, n, r, a in elements if k == "menu" and r[1] >= 0] or [0])
    shown = []
    for kind, name, rect, angle in elements:
        if kind == "light":
            # The glow is part of the table's picture: its middle on the felt.
            x, y, w, h = rect
            if not inside((x + w / 2, y + h / 2, x + w / 2, y + h / 2), felt):
                outside += 1
                faults.append(f"light {name} {rect} falls beside the table's felt {felt}")
            continue
        if kind == "button" and name == "icon":
            left, top, right, bottom = clip_box(corners(rect, 0.0), (0, menu_bottom, cw, ch - menu_bottom))
            rect = (int(left), int(top), int(right - left), int(bottom - top))
        points = corners(rect, angle)
        if kind == "menu":
            if not inside(box_of(points), on_screen):
                outside += 1
                faults.append(f"menu bar {rect} is not inside the screen")
        else:
            must = corners(rect, angle, CORNER_PART) if kind == "hand" else points
            if not inside(box_of(must), client) or not inside(box_of(must), on_screen):
                outside += 1
                faults.append(f"{kind} {name} {rect} is not inside the client area {client} and the screen")
            elif kind == "side" and not inside(box_of(must), felt):
                outside += 1
                faults.append(f"side {name} {rect} is not on the table's felt {felt}")
        # What lies outside the client is not drawn; an upright element is
        # cut to it (a turned card keeps its shape).
        if angle == 0.0 and kind != "menu":
            box = clip_box(points, client)
            if box[2] <= box[0] or box[3] <= box[1]:
                continue
            points = rect_points(box)
        group = kind if kind in GROUPED else kind + " " + name if kind in OWN_NAME_GROUPED else None
        shown.append((kind, name, rect, points, group))
    overlapping = 0
    for i in range(len(shown)):
        for j in range(i + 1, len(shown)):
            a, b = shown[i], shown[j]
            if a[4] is not None and a[4] == b[4]:
                continue
            side = a if a[0] == "side" else b
            if {a[0], b[0]} == {"balloon", "side"} and not side[1].endswith("_open"):
                continue
            if taken_behind(a, b) or taken_behind(b, a):
                continue
            if not separated(a[3], b[3]):
                overlapping += 1
                faults.append(f"{a[0]} {a[1]} {a[2]} overlaps {b[0]} {b[1]} {b[2]}")
    print(f"{label}: {len(elements)} elements, {outside} outside, {overlapping} overlapping")
    for fault in faults:
        print("  " + fault)
    return len(elements), outside, overlapping


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    n, out, over = check(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else sys.argv[1])
    sys.exit(1 if out or over else 0)

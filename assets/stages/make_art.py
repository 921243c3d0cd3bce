#!/usr/bin/env python3
"""Writes the lobby's stage pictures into this folder: for each stage a scene with its monsters, and
the same scene once cleared (the monsters knocked out, the cat cheering under a banner). The monsters
are the battle's own art from ../monsters, drawn in place. Run it after changing a scene.

Only what SDL2_image's SVG rasteriser draws is used: paths, basic shapes, groups with transforms and
gradients; no text, <use>, filters, clipping or CSS."""
import math
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
MONSTERS = os.path.join(HERE, "..", "monsters")
W, H = 400, 300

INK = "#2B1B12"  # outline of the cat and the banner


def f(v):
    return ("%.1f" % v).rstrip("0").rstrip(".")


def el(tag, **attrs):
    parts = []
    for k, v in attrs.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        parts.append(f'{k}="{f(v) if isinstance(v, float) else v}"')
    return f"<{tag} {' '.join(parts)}/>"


def star_path(cx, cy, outer, inner, points=5, turn=0.0):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + turn + i * math.pi / points
        pts.append(f"{f(cx + r * math.cos(a))} {f(cy + r * math.sin(a))}")
    return "M" + " L".join(pts) + " Z"


def linear(id_, stops, x2=0, y2=100):
    # In percent: the rasteriser takes bare numbers as pixels even in bounding-box units.
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<linearGradient id="{id_}" x1="0%" y1="0%" x2="{x2}%" y2="{y2}%">{s}</linearGradient>'


# --- the monsters' own art


def _load_monster(name):
    with open(os.path.join(MONSTERS, name + ".svg")) as fh:
        text = fh.read()
    size = float(re.search(r'viewBox="0 0 (\d+)', text).group(1))
    body = re.sub(r"^.*?<svg[^>]*>|</svg>\s*$", "", text, flags=re.S).strip()
    return body, size


_MONSTER_ART = {}


def art(name):
    if name not in _MONSTER_ART:
        _MONSTER_ART[name] = _load_monster(name)
    return _MONSTER_ART[name]


def monster(name, cx, base, height, flip=False, turn=0.0, opacity=None):
    """The monster standing with the middle of its feet at (cx, base), height units tall."""
    body, size = art(name)
    s = height / size
    sx = -s if flip else s
    tf = f"translate({f(cx)} {f(base)}) rotate({f(turn)}) scale({f(sx)} {f(s)}) translate({f(-size / 2)} {f(-size)})"
    op = f' opacity="{opacity}"' if opacity is not None else ""
    return f'<g transform="{tf}"{op}>{body}</g>'


def dizzy(cx, cy, r):
    """Little stars circling a knocked-out head."""
    out = [el("ellipse", cx=cx, cy=cy, rx=r, ry=r * 0.32, fill="none", stroke="#FFE27A", stroke_width=2.5,
              stroke_opacity=0.8)]
    for a in (200, 320, 80):
        x = cx + r * math.cos(math.radians(a))
        y = cy + r * 0.32 * math.sin(math.radians(a))
        out.append(el("path", d=star_path(x, y, r * 0.36, r * 0.15), fill="#FFE27A", stroke="#A86A00",
                      stroke_width=1.5, stroke_linejoin="round"))
    return "".join(out)


def x_eye(x, y, r, color):
    return el("path", d=f"M{f(x - r)} {f(y - r)} L{f(x + r)} {f(y + r)} M{f(x + r)} {f(y - r)} L{f(x - r)} {f(y + r)}",
              fill="none", stroke=color, stroke_width=max(2.5, r * 0.7), stroke_linecap="round")


def puddle(cx, base, width, fill, dark):
    """A slime flattened into a puddle, with crossed eyes."""
    h = width * 0.22
    out = [el("path", d=f"M{f(cx - width / 2)} {f(base)} C{f(cx - width / 2)} {f(base - h)} {f(cx - width * 0.2)} {f(base - h * 1.5)} "
              f"{f(cx)} {f(base - h * 1.4)} C{f(cx + width * 0.25)} {f(base - h * 1.5)} {f(cx + width / 2)} {f(base - h)} {f(cx + width / 2)} {f(base)} Z",
              fill=fill, stroke=dark, stroke_width=max(2.5, width * 0.04), stroke_linejoin="round"),
           x_eye(cx - width * 0.14, base - h * 0.75, width * 0.06, dark),
           x_eye(cx + width * 0.14, base - h * 0.75, width * 0.06, dark)]
    return "".join(out)


def rubble(cx, base, width, fill="#A3ACBF", dark="#3B4252"):
    """A golem fallen apart into stones."""
    u = width / 10
    stones = [(-4.2, -1.4, 2.6, 1.6, -12), (-1.8, -1.8, 3.2, 2.0, 8), (1.4, -1.5, 2.8, 1.7, -6),
              (-3.0, -3.2, 2.4, 1.6, 18), (0.0, -3.7, 2.6, 1.8, -14), (3.1, -2.9, 1.8, 1.4, 24)]
    out = [el("ellipse", cx=cx, cy=base, rx=width * 0.55, ry=u * 0.8, fill="#000000", fill_opacity=0.25)]
    for dx, dy, w, h, a in stones:
        x, y = cx + dx * u, base + dy * u
        out.append(f'<rect x="{f(x)}" y="{f(y)}" width="{f(w * u)}" height="{f(h * u)}" rx="{f(u * 0.4)}" '
                   f'fill="{fill}" stroke="{dark}" stroke-width="{f(max(2.5, u * 0.35))}" '
                   f'transform="rotate({a} {f(x + w * u / 2)} {f(y + h * u / 2)})"/>')
    return "".join(out)


def knocked_out(name, cx, base, height):
    """Each kind of monster beaten its own way."""
    if name == "slime":
        return puddle(cx, base, height * 0.95, "#4FD18B", "#1E7A4C")
    if name == "boss_king_slime":
        return puddle(cx, base, height * 1.05, "#3FB7E8", "#145C7A")
    if name == "ghost":
        return (monster("poof", cx, base - height * 0.05, height * 0.9, opacity=0.85) +
                monster("ghost", cx + height * 0.1, base - height * 0.25, height * 0.45, turn=20, opacity=0.35))
    if name == "bat":
        # Gone in a puff in mid-air, dropping its gem.
        return (monster("poof", cx, base, height * 0.95, opacity=0.9) +
                monster("bat", cx, base - height * 0.3, height * 0.4, turn=160, opacity=0.45) +
                gem(cx + height * 0.35, base + height * 0.1, height * 0.14))
    if name == "beetle":
        return monster("beetle", cx, base - height * 0.85, height * 0.9, turn=180) + dizzy(cx, base - height * 0.9, height * 0.3)
    if name == "golem":
        return rubble(cx, base, height * 1.1)
    if name == "boss_stone_golem":
        return rubble(cx, base, height * 1.1, "#959FB2", "#2E3440")
    # Mushrooms and anything else topple over on their side.
    return monster(name, cx + height * 0.1, base + height * 0.08, height * 0.9, turn=-84) + \
        dizzy(cx - height * 0.45, base - height * 0.55, height * 0.28)


# --- the cat hero

CAT_FUR, CAT_DARK, CAT_LIGHT = "#FFA94D", "#7A3E12", "#FFE3C2"


def cat(cx, base, height, pose="ready", cape="#3D8BFF", cape_dark="#1C4FB0"):
    """The cat hero, in a 100 x 110 box whose feet stand at (50, 110). Ready: sword forward; cheer:
    both paws up, eyes shut with joy."""
    s = height / 110.0
    o = []
    o.append(el("ellipse", cx=50, cy=108, rx=30, ry=5, fill="#000000", fill_opacity=0.25))
    # Tail.
    tail = "M32 96 C10 96 6 74 16 62" if pose == "ready" else "M32 96 C12 98 4 80 10 64"
    o.append(el("path", d=tail, fill="none", stroke=CAT_DARK, stroke_width=12, stroke_linecap="round"))
    o.append(el("path", d=tail, fill="none", stroke=CAT_FUR, stroke_width=6.5, stroke_linecap="round"))
    # Cape behind the body.
    o.append(el("path", d="M34 70 L22 104 Q50 112 78 104 L66 70 Z", fill=cape, stroke=cape_dark, stroke_width=4,
                stroke_linejoin="round"))
    if pose == "cheer":
        for x1, x2 in ((36, 18), (64, 82)):
            o.append(el("path", d=f"M{x1} 78 L{x2} 40", fill="none", stroke=CAT_DARK, stroke_width=13, stroke_linecap="round"))
            o.append(el("path", d=f"M{x1} 78 L{x2} 40", fill="none", stroke=CAT_FUR, stroke_width=7.5, stroke_linecap="round"))
    # Body, belly, feet.
    o.append(el("ellipse", cx=50, cy=88, rx=20, ry=18, fill=CAT_FUR, stroke=CAT_DARK, stroke_width=4))
    o.append(el("ellipse", cx=51, cy=92, rx=11, ry=11, fill=CAT_LIGHT))
    for x in (40, 60):
        o.append(el("ellipse", cx=x, cy=105, rx=9, ry=5.5, fill=CAT_LIGHT, stroke=CAT_DARK, stroke_width=3.5))
    # Head and ears.
    for d, inner in (("M29 42 L27 14 L49 30 Z", "M32 36 L31 21 L43 30 Z"),
                     ("M71 42 L73 14 L51 30 Z", "M68 36 L69 21 L57 30 Z")):
        o.append(el("path", d=d, fill=CAT_FUR, stroke=CAT_DARK, stroke_width=4, stroke_linejoin="round"))
        o.append(el("path", d=inner, fill="#FF9DB8"))
    o.append(el("ellipse", cx=50, cy=50, rx=26, ry=23, fill=CAT_FUR, stroke=CAT_DARK, stroke_width=4))
    for d in ("M44 29 L46 38", "M50 28 L50 38", "M56 29 L54 38"):
        o.append(el("path", d=d, fill="none", stroke="#D9731E", stroke_width=3.5, stroke_linecap="round"))
    o.append(el("ellipse", cx=50, cy=60, rx=13, ry=9, fill=CAT_LIGHT))
    if pose == "ready":
        for x in (40, 60):
            o.append(el("ellipse", cx=x, cy=50, rx=5.5, ry=7, fill="#1B2A3A"))
            o.append(el("circle", cx=x + 1.8, cy=47.5, r=2.2, fill="#FFFFFF"))
        o.append(el("path", d="M33 40 L45 43 M67 40 L55 43", fill="none", stroke=CAT_DARK, stroke_width=3,
                    stroke_linecap="round"))
        o.append(el("path", d="M45 62 Q50 65 55 62", fill="none", stroke=CAT_DARK, stroke_width=2.5, stroke_linecap="round"))
    else:
        o.append(el("path", d="M34 51 Q40 43 46 51 M54 51 Q60 43 66 51", fill="none", stroke="#1B2A3A",
                    stroke_width=3.5, stroke_linecap="round"))
        o.append(el("path", d="M43 61 Q50 74 57 61 Z", fill="#B8324A", stroke=CAT_DARK, stroke_width=2.5,
                    stroke_linejoin="round"))
    o.append(el("path", d="M47 56 L53 56 L50 59.5 Z", fill="#FF6F91"))
    o.append(el("path", d="M24 56 L36 58 M24 63 L36 61 M76 56 L64 58 M76 63 L64 61", fill="none",
                stroke=CAT_DARK, stroke_width=1.8, stroke_linecap="round"))
    o.append(el("ellipse", cx=35, cy=63, rx=4.5, ry=2.8, fill="#FF8FB1", fill_opacity=0.8))
    o.append(el("ellipse", cx=65, cy=63, rx=4.5, ry=2.8, fill="#FF8FB1", fill_opacity=0.8))
    # The sword: held out toward the monsters, or raised high.
    if pose == "ready":
        o.append(sword(72, 84, 102, 48))
        o.append(el("circle", cx=70, cy=86, r=7, fill=CAT_LIGHT, stroke=CAT_DARK, stroke_width=3.5))
        o.append(el("circle", cx=32, cy=86, r=7, fill=CAT_LIGHT, stroke=CAT_DARK, stroke_width=3.5))
    else:
        o.append(sword(82, 38, 90, 0))
        o.append(el("circle", cx=18, cy=40, r=7.5, fill=CAT_LIGHT, stroke=CAT_DARK, stroke_width=3.5))
        o.append(el("circle", cx=82, cy=40, r=7.5, fill=CAT_LIGHT, stroke=CAT_DARK, stroke_width=3.5))
    tf = f"translate({f(cx - 50 * s)} {f(base - 110 * s)}) scale({f(s)})"
    return f'<g transform="{tf}">{"".join(o)}</g>'


def sword(x1, y1, x2, y2):
    """A short sword from the hilt at (x1, y1) to the tip at (x2, y2)."""
    dx, dy = x2 - x1, y2 - y1
    n = math.hypot(dx, dy)
    ux, uy = dx / n, dy / n
    px, py = -uy, ux
    gx, gy = x1 + ux * 8, y1 + uy * 8  # the guard
    tip_b = (x2 - ux * 8, y2 - uy * 8)
    blade = (f"M{f(gx + px * 4.5)} {f(gy + py * 4.5)} L{f(tip_b[0] + px * 4.5)} {f(tip_b[1] + py * 4.5)} "
             f"L{f(x2)} {f(y2)} L{f(tip_b[0] - px * 4.5)} {f(tip_b[1] - py * 4.5)} L{f(gx - px * 4.5)} {f(gy - py * 4.5)} Z")
    return "".join([
        el("path", d=blade, fill="#E6F0FF", stroke="#3B4A6B", stroke_width=3, stroke_linejoin="round"),
        el("path", d=f"M{f(gx + ux * 4)} {f(gy + uy * 4)} L{f(tip_b[0])} {f(tip_b[1])}", fill="none",
           stroke="#FFFFFF", stroke_width=1.5, stroke_linecap="round"),
        el("path", d=f"M{f(gx + px * 11)} {f(gy + py * 11)} L{f(gx - px * 11)} {f(gy - py * 11)}", fill="none",
           stroke="#3B4A6B", stroke_width=8, stroke_linecap="round"),
        el("path", d=f"M{f(gx + px * 11)} {f(gy + py * 11)} L{f(gx - px * 11)} {f(gy - py * 11)}", fill="none",
           stroke="#FFC83D", stroke_width=4, stroke_linecap="round"),
    ])


# --- the cleared banner


def banner(color="#E8483B", dark="#A8322A"):
    """A ribbon across the top with a golden paw medal and sparkles: the stage is won."""
    o = []
    for side in (-1, 1):
        x0 = 200 + side * 98
        x1 = 200 + side * 142
        o.append(el("path", d=f"M{x0} 26 L{x1} 26 L{x1 - side * 14} 44 L{x1} 62 L{x0} 62 Z", fill=dark,
                    stroke=INK, stroke_width=3.5, stroke_linejoin="round"))
    o.append(el("path", d="M96 18 Q200 34 304 18 L304 56 Q200 72 96 56 Z", fill=color, stroke=INK, stroke_width=4,
                stroke_linejoin="round"))
    o.append(el("path", d="M104 28 Q200 43 296 28", fill="none", stroke="#FFFFFF", stroke_opacity=0.45,
                stroke_width=3, stroke_linecap="round"))
    # The medal.
    o.append(el("circle", cx=200, cy=44, r=29, fill="#FFC83D", stroke="#8A5A00", stroke_width=4))
    o.append(el("circle", cx=200, cy=44, r=21, fill="#FFE27A", stroke="#C98A00", stroke_width=2.5))
    o.append(el("ellipse", cx=200, cy=51, rx=9, ry=7.5, fill="#C98A00"))
    for x, y in ((188, 40), (195, 33), (205, 33), (212, 40)):
        o.append(el("ellipse", cx=x, cy=y, rx=4, ry=5, fill="#C98A00"))
    for x, y, r in ((132, 40, 7), (268, 40, 7), (160, 46, 5), (240, 46, 5)):
        o.append(el("path", d=star_path(x, y, r, r * 0.38, 4), fill="#FFFFFF"))
    return "".join(o)


def sparkle(x, y, r, color="#FFFFFF"):
    return el("path", d=star_path(x, y, r, r * 0.3, 4), fill=color)


def flag(x, base, height, color="#E8483B"):
    """A paw flag planted in the ground."""
    top = base - height
    return "".join([
        el("path", d=f"M{x} {base} L{x} {top}", fill="none", stroke="#5A3A1E", stroke_width=5, stroke_linecap="round"),
        el("path", d=f"M{x + 2} {top + 2} L{x + height * 0.55} {top + height * 0.14} L{x + 2} {top + height * 0.3} Z",
           fill=color, stroke=INK, stroke_width=3, stroke_linejoin="round"),
        el("circle", cx=x + height * 0.19, cy=top + height * 0.16, r=height * 0.06, fill="#FFFFFF"),
        el("circle", cx=x, cy=top, r=4.5, fill="#FFC83D", stroke=INK, stroke_width=2),
    ])


def gem(x, y, r, fill="#4DE3FF", dark="#1C6F8A"):
    """An experience gem left by a beaten monster."""
    return el("path", d=f"M{f(x)} {f(y - r)} L{f(x + r * 0.75)} {f(y)} L{f(x)} {f(y + r)} L{f(x - r * 0.75)} {f(y)} Z",
              fill=fill, stroke=dark, stroke_width=2.5, stroke_linejoin="round")


# --- scenery pieces


def sky(top, bottom, id_="sky"):
    return linear(id_, [(0, top), (1, bottom)]), el("rect", x=0, y=0, width=W, height=H, fill=f"url(#{id_})")


def hill(points_y, base_y, fill, stroke=None):
    """A smooth ridge through (x, y) points from the left edge to the right, filled down to base_y."""
    d = f"M0 {base_y} L0 {points_y[0][1]}"
    for (x0, y0), (x1, y1) in zip(points_y, points_y[1:]):
        mx = (x0 + x1) / 2
        d += f" C{f(mx)} {f(y0)} {f(mx)} {f(y1)} {f(x1)} {f(y1)}"
    d += f" L{W} {base_y} Z"
    return el("path", d=d, fill=fill, stroke=stroke, stroke_width=3 if stroke else None)


def sun(x, y, r, rays=True):
    o = []
    if rays:
        for i in range(10):
            a = i * math.pi / 5
            o.append(el("path", d=f"M{f(x + math.cos(a) * r * 1.25)} {f(y + math.sin(a) * r * 1.25)} "
                                  f"L{f(x + math.cos(a) * r * 1.7)} {f(y + math.sin(a) * r * 1.7)}",
                        fill="none", stroke="#FFD84D", stroke_width=5, stroke_linecap="round"))
    o.append(el("circle", cx=x, cy=y, r=r, fill="#FFE066", stroke="#F2A900", stroke_width=3))
    return "".join(o)


def cloud(x, y, s, fill="#FFFFFF", opacity=0.95):
    return (f'<g fill="{fill}" fill-opacity="{opacity}">' +
            el("ellipse", cx=x, cy=y, rx=30 * s, ry=12 * s) + el("circle", cx=x - 10 * s, cy=y - 8 * s, r=13 * s) +
            el("circle", cx=x + 9 * s, cy=y - 11 * s, r=15 * s) + "</g>")


def moon(x, y, r, full=False):
    if full:
        return "".join([el("circle", cx=x, cy=y, r=r, fill="#FFF4C2", stroke="#E0C870", stroke_width=2),
                        el("circle", cx=x - r * 0.3, cy=y + r * 0.2, r=r * 0.18, fill="#E8D9A0"),
                        el("circle", cx=x + r * 0.35, cy=y - r * 0.25, r=r * 0.12, fill="#E8D9A0")])
    # A crescent opening to the right: the outer half circle, back along a flatter inner arc.
    return el("path", d=f"M{f(x)} {f(y - r)} A{f(r)} {f(r)} 0 1 0 {f(x)} {f(y + r)} A{f(r * 0.62)} {f(r)} 0 1 1 {f(x)} {f(y - r)} Z",
              fill="#FFF4C2", stroke="#E0C870", stroke_width=2, stroke_linejoin="round")


def night_stars(points, color="#FFFFFF"):
    return "".join(el("circle", cx=x, cy=y, r=r, fill=color, fill_opacity=0.85) for x, y, r in points)


def pine(x, base, h, fill="#2F7A45", dark="#1D4F2C"):
    w = h * 0.45
    o = [el("rect", x=x - h * 0.05, y=base - h * 0.22, width=h * 0.1, height=h * 0.22, fill="#6B4426")]
    for i, (top, bw) in enumerate(((0.0, 0.6), (0.22, 0.8), (0.44, 1.0))):
        ty = base - h + top * h
        by = ty + h * 0.42
        o.append(el("path", d=f"M{f(x)} {f(ty)} L{f(x + w * bw)} {f(by)} L{f(x - w * bw)} {f(by)} Z", fill=fill,
                    stroke=dark, stroke_width=3, stroke_linejoin="round"))
    return "".join(o)


def round_tree(x, base, h, leaf="#E07A2E", dark="#8A3E12", trunk="#6B4426"):
    return "".join([
        el("rect", x=x - h * 0.06, y=base - h * 0.5, width=h * 0.12, height=h * 0.5, fill=trunk),
        el("circle", cx=x, cy=base - h * 0.68, r=h * 0.32, fill=leaf, stroke=dark, stroke_width=3),
        el("circle", cx=x - h * 0.2, cy=base - h * 0.55, r=h * 0.2, fill=leaf, stroke=dark, stroke_width=3),
        el("circle", cx=x + h * 0.22, cy=base - h * 0.56, r=h * 0.2, fill=leaf, stroke=dark, stroke_width=3),
    ])


def flowers(points):
    o = []
    for x, y, c in points:
        for i in range(5):
            a = i * 2 * math.pi / 5
            o.append(el("circle", cx=x + 4 * math.cos(a), cy=y + 4 * math.sin(a), r=3.2, fill=c))
        o.append(el("circle", cx=x, cy=y, r=2.5, fill="#FFE066"))
    return "".join(o)


def grass(points, color="#3E9A45"):
    return "".join(el("path", d=f"M{x - 6} {y} L{x - 3} {y - 10} L{x} {y} L{x + 3} {y - 12} L{x + 6} {y}",
                      fill="none", stroke=color, stroke_width=2.5, stroke_linejoin="round", stroke_linecap="round")
                   for x, y in points)


def big_mushroom(x, base, h, cap, dark, dots="#FFFFFF"):
    w = h * 0.55
    return "".join([
        el("path", d=f"M{f(x - h * 0.08)} {f(base)} L{f(x - h * 0.06)} {f(base - h * 0.75)} L{f(x + h * 0.06)} {f(base - h * 0.75)} L{f(x + h * 0.08)} {f(base)} Z",
           fill="#F3E3C8", stroke=dark, stroke_width=3),
        el("path", d=f"M{f(x - w)} {f(base - h * 0.7)} C{f(x - w)} {f(base - h * 1.05)} {f(x + w)} {f(base - h * 1.05)} {f(x + w)} {f(base - h * 0.7)} Z",
           fill=cap, stroke=dark, stroke_width=3, stroke_linejoin="round"),
        el("circle", cx=x - w * 0.4, cy=base - h * 0.82, r=h * 0.06, fill=dots, fill_opacity=0.8),
        el("circle", cx=x + w * 0.3, cy=base - h * 0.88, r=h * 0.05, fill=dots, fill_opacity=0.8),
    ])


def column(x, base, h, broken=True, fill="#B9A9CF", dark="#5B4A7A"):
    w = 26
    top = base - h
    o = [el("rect", x=x - w / 2 - 5, y=base - 10, width=w + 10, height=10, fill=fill, stroke=dark, stroke_width=3)]
    if broken:
        o.append(el("path", d=f"M{x - w / 2} {base - 10} L{x - w / 2} {top + 8} L{x - 4} {top} L{x + 3} {top + 10} "
                              f"L{x + w / 2} {top + 4} L{x + w / 2} {base - 10} Z", fill=fill, stroke=dark, stroke_width=3,
                    stroke_linejoin="round"))
    else:
        o.append(el("rect", x=x - w / 2, y=top + 10, width=w, height=h - 20, fill=fill, stroke=dark, stroke_width=3))
        o.append(el("rect", x=x - w / 2 - 5, y=top, width=w + 10, height=10, fill=fill, stroke=dark, stroke_width=3))
    for dx in (-6, 1, 8):
        o.append(el("path", d=f"M{x + dx - 2} {base - 14} L{x + dx - 2} {top + 18}", fill="none", stroke=dark,
                    stroke_opacity=0.35, stroke_width=2))
    return "".join(o)


def tombstone(x, base, w, h, fill="#8E9AB8", dark="#3B4566", cross=False):
    o = [el("path", d=f"M{x - w / 2} {base} L{x - w / 2} {base - h + w / 2} A{w / 2} {w / 2} 0 0 1 {x + w / 2} {base - h + w / 2} L{x + w / 2} {base} Z",
            fill=fill, stroke=dark, stroke_width=3)]
    if cross:
        o.append(el("path", d=f"M{x} {base - h + 10} L{x} {base - h * 0.35} M{x - w * 0.22} {base - h * 0.65} L{x + w * 0.22} {base - h * 0.65}",
                    fill="none", stroke=dark, stroke_width=3.5, stroke_linecap="round"))
    else:
        o.append(el("path", d=f"M{x - w * 0.25} {base - h * 0.55} L{x + w * 0.25} {base - h * 0.55} M{x - w * 0.25} {base - h * 0.4} L{x + w * 0.15} {base - h * 0.4}",
                    fill="none", stroke=dark, stroke_width=2.5, stroke_linecap="round"))
    return "".join(o)


def crystal(x, base, h, fill="#FF8FD0", dark="#8A2A6A", turn=0):
    w = h * 0.32
    d = f"M{f(x - w)} {f(base)} L{f(x - w)} {f(base - h * 0.7)} L{f(x)} {f(base - h)} L{f(x + w)} {f(base - h * 0.7)} L{f(x + w)} {f(base)} Z"
    return (f'<g transform="rotate({turn} {f(x)} {f(base)})">' +
            el("path", d=d, fill=fill, stroke=dark, stroke_width=3, stroke_linejoin="round") +
            el("path", d=f"M{f(x - w * 0.4)} {f(base - h * 0.15)} L{f(x - w * 0.4)} {f(base - h * 0.7)}", fill="none",
               stroke="#FFFFFF", stroke_opacity=0.6, stroke_width=3, stroke_linecap="round") + "</g>")


def fence(x0, x1, base, h=34):
    o = [el("rect", x=x0, y=base - h * 0.75, width=x1 - x0, height=6, fill="#B07A45", stroke="#5A3A1E", stroke_width=2),
         el("rect", x=x0, y=base - h * 0.4, width=x1 - x0, height=6, fill="#B07A45", stroke="#5A3A1E", stroke_width=2)]
    x = x0 + 6
    while x < x1:
        o.append(el("path", d=f"M{x - 5} {base} L{x - 5} {base - h + 6} L{x} {base - h} L{x + 5} {base - h + 6} L{x + 5} {base} Z",
                    fill="#C98E55", stroke="#5A3A1E", stroke_width=2.5, stroke_linejoin="round"))
        x += 26
    return "".join(o)


# --- the stages: each a content scene and its cleared version


def compose(defs, parts):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">\n'
            f"<defs>{defs}</defs>\n" + "\n".join(p for p in parts if p) + "\n</svg>\n")


def scene(setting, cast, cleared, hero_at=(80, 278), hero_h=118, extra_clear=None, cape=("#3D8BFF", "#1C4FB0")):
    """setting(cleared) -> (defs, [background parts]); cast: (monster, x, base, height) in drawing order."""
    defs, parts = setting(cleared)
    parts = list(parts)
    for name, x, base, h in cast:
        parts.append(knocked_out(name, x, base, h) if cleared else monster(name, x, base, h))
    if cleared and extra_clear:
        parts.append(extra_clear)
    hx, hb = hero_at
    parts.append(cat(hx if not cleared else hx + 12, hb, hero_h, "cheer" if cleared else "ready", *cape))
    if cleared:
        parts.append(banner())
    return compose(defs, parts)


# 1. A sunny meadow: the first slimes and a bat.
def meadow(cleared):
    d, s = sky("#9ED8FF", "#E4F6FF")
    parts = [s, sun(58, 52, 22, rays=cleared)]
    if not cleared:
        parts.append(cloud(72, 66, 1.1))
    parts += [cloud(300, 92 if cleared else 70, 0.9), hill([(0, 178), (120, 156), (260, 182), (400, 150)], 300, "#9BD88C"),
              hill([(0, 222), (150, 208), (300, 226), (400, 212)], 300, "#62BE5E"),
              grass([(30, 262), (150, 290), (220, 236), (360, 284), (392, 236)]),
              flowers([(130, 246, "#FF6FA8"), (236, 282, "#FFFFFF"), (370, 252, "#9B5CFF"), (28, 236, "#FFFFFF")])]
    if cleared:
        parts.append(flag(350, 222, 70))
    return d, parts


def stage_01(cleared):
    cast = [("bat", 300, 148, 62), ("slime", 210, 262, 64), ("slime", 282, 278, 70), ("slime", 352, 258, 58)]
    return scene(meadow, cast, cleared)


# 2. The edge of the forest: slimes, a bat and the first beetle on the path.
def forest(cleared):
    d, s = sky("#BFE6CF", "#EAF7EC")
    parts = [s, hill([(0, 150), (200, 140), (400, 152)], 300, "#7FBF8A")]
    for x, h in ((20, 150), (70, 120), (330, 140), (385, 165), (250, 100), (160, 90)):
        parts.append(pine(x, 210, h, "#3E8F57" if h < 130 else "#2F7A45"))
    parts += [hill([(0, 212), (200, 206), (400, 214)], 300, "#5DAE62"),
              el("path", d="M150 300 C170 260 250 250 230 212 L262 212 C290 250 250 270 290 300 Z", fill="#D9B98A",
                 stroke="#A8845A", stroke_width=3),
              grass([(40, 260), (120, 282), (330, 250), (380, 286)], "#2F7A45")]
    if cleared:
        # The chest the monsters guarded, open and shining.
        parts += ['<g transform="translate(28 0)">',
                  el("circle", cx=340, cy=196, r=34, fill="#FFF3A0", fill_opacity=0.45),
                  el("rect", x=314, y=196, width=52, height=34, rx=5, fill="#B0703A", stroke=INK, stroke_width=3.5),
                  el("path", d="M314 196 L320 170 L360 170 L366 196 Z", fill="#C98850", stroke=INK, stroke_width=3.5,
                     stroke_linejoin="round"),
                  el("rect", x=334, y=200, width=12, height=12, rx=2, fill="#FFC83D", stroke=INK, stroke_width=2.5),
                  sparkle(326, 176, 7), sparkle(356, 166, 6, "#FFE27A"), gem(340, 190, 8, "#FFE27A", "#A86A00"), "</g>"]
    return d, parts


def stage_02(cleared):
    cast = [("bat", 236, 120, 56), ("beetle", 300, 256, 72), ("slime", 214, 276, 60), ("slime", 262, 230, 50)]
    return scene(forest, cast, cleared)


# 3. The Slime King's pond: the first boss, with his court.
def pond(cleared):
    d, s = sky("#AFC8F0", "#E4EEFC")
    parts = [s, hill([(0, 176), (140, 168), (400, 180)], 300, "#8FB7A8"),
             el("rect", x=0, y=196, width=W, height=104, fill="#7DBE7A"),
             el("ellipse", cx=270, cy=252, rx=140, ry=36, fill="#5DA9E0", stroke="#2F6FA8", stroke_width=3),
             el("ellipse", cx=236, cy=244, rx=44, ry=6, fill="#FFFFFF", fill_opacity=0.35),
             el("ellipse", cx=170, cy=262, rx=18, ry=6, fill="#3E9A45"), el("ellipse", cx=380, cy=258, rx=16, ry=5, fill="#3E9A45")]
    for x in (20, 36, 392):
        parts.append(el("path", d=f"M{x} 240 L{x} 196", fill="none", stroke="#4E7A3A", stroke_width=4, stroke_linecap="round"))
        parts.append(el("ellipse", cx=x, cy=196, rx=4, ry=10, fill="#8A5A30"))
    if cleared:
        parts += [cloud(320, 66, 0.8), sun(86, 92, 16)]
    else:
        parts += [cloud(320, 60, 1.0, "#D6E0F0"), cloud(120, 90, 0.8, "#D6E0F0")]
    return d, parts


def crown_on_ground(x, base):
    return (f'<g transform="translate({x} {base}) rotate(-16) scale(0.55) translate(-80 -48)">'
            '<path d="M46 48 L40 14 L62 32 L80 8 L98 32 L120 14 L114 48 Z" fill="#FFC83D" stroke="#8A5A00" '
            'stroke-width="6" stroke-linejoin="round"/><circle cx="80" cy="30" r="7" fill="#FF5C7A"/>'
            '<circle cx="56" cy="36" r="5" fill="#35C46A"/><circle cx="104" cy="36" r="5" fill="#3D8BFF"/></g>')


def stage_03(cleared):
    cast = [("slime", 168, 236, 46), ("boss_king_slime", 286, 262, 150), ("slime", 372, 276, 50)]
    extra = crown_on_ground(290, 250) + sparkle(262, 214, 9, "#FFE27A") + sparkle(318, 222, 7)
    return scene(pond, cast, cleared, extra_clear=extra)


# 4. The mushroom grove at dusk: mushrooms, beetles and the first ghost.
def grove(cleared):
    d, s = sky("#BDB6E8" if cleared else "#8E86C8", "#ECE6FA" if cleared else "#C9C2EE")
    parts = [s, big_mushroom(40, 216, 170, "#D07AC0", "#6A2A60"), big_mushroom(372, 212, 150, "#7AA8E0", "#2A4A80"),
             big_mushroom(200, 200, 90, "#E8A060", "#7A4A20"),
             hill([(0, 214), (200, 200), (400, 216)], 300, "#6FA87A"),
             grass([(120, 268), (250, 290), (370, 262)], "#3E7A4A")]
    glow = "#FFF6A0"
    for x, y in ((90, 120), (150, 80), (260, 110), (330, 70), (230, 160)):
        parts.append(el("circle", cx=x, cy=y, r=6 if cleared else 3.5, fill=glow, fill_opacity=0.9 if cleared else 0.7))
    if cleared:
        parts.append(el("path", d="M90 120 Q150 60 230 160 Q300 120 330 70", fill="none", stroke=glow, stroke_opacity=0.6,
                        stroke_width=2.5, stroke_linecap="round"))
    return d, parts


def stage_04(cleared):
    cast = [("ghost", 300, 150, 66), ("mushroom", 196, 266, 62), ("beetle", 262, 236, 56), ("mushroom", 340, 274, 72)]
    return scene(grove, cast, cleared)


# 5. The haunted ruins: ghosts, bats, mushrooms and beetles under a crescent moon.
def ruins(cleared):
    top, bottom = ("#7A5AA8", "#D8C8EC") if not cleared else ("#B89AD8", "#F2E8FA")
    d, s = sky(top, bottom)
    parts = [s, moon(330, 56, 26, full=cleared)]
    if not cleared:
        parts.append(night_stars([(40, 40, 2), (120, 24, 1.6), (220, 46, 2.2), (270, 20, 1.5)]))
    parts += [hill([(0, 200), (200, 192), (400, 204)], 300, "#7E6E96"),
              column(150, 210, 120, broken=True), column(232, 206, 90, broken=True), column(380, 212, 140, broken=False),
              el("rect", x=0, y=206, width=W, height=94, fill="#6A5A82"),
              el("path", d="M0 206 L400 206", stroke="#4A3A62", stroke_width=3),
              el("rect", x=190, y=262, width=40, height=18, rx=3, fill="#B9A9CF", stroke="#5B4A7A", stroke_width=3,
                 transform="rotate(-10 210 271)")]
    return d, parts


def stage_05(cleared):
    cast = [("bat", 196, 112, 50), ("ghost", 270, 178, 62), ("bat", 350, 104, 46), ("mushroom", 220, 262, 56),
            ("ghost", 318, 272, 70)]
    return scene(ruins, cast, cleared)


# 6. The quarry of the Stone Golem: the second boss, with mushrooms at his feet.
def quarry(cleared):
    d, s = sky("#E8B8B8" if not cleared else "#F6D6C8", "#F8E6E2")
    parts = [s]
    if cleared:
        parts.append(sun(330, 62, 20))
    parts += [el("path", d="M0 230 L0 110 L60 90 L110 130 L150 120 L170 230 Z", fill="#B0868A", stroke="#6A4A50", stroke_width=3,
                 stroke_linejoin="round"),
              el("path", d="M400 230 L400 96 L350 80 L300 120 L260 116 L240 230 Z", fill="#A07A80", stroke="#6A4A50",
                 stroke_width=3, stroke_linejoin="round"),
              el("path", d="M40 130 L80 140 M330 110 L370 124", stroke="#6A4A50", stroke_width=2.5, stroke_opacity=0.6),
              el("rect", x=0, y=222, width=W, height=78, fill="#C8A088"),
              el("path", d="M0 222 L400 222", stroke="#8A6450", stroke_width=3),
              el("rect", x=140, y=258, width=34, height=22, rx=3, fill="#A3ACBF", stroke="#3B4252", stroke_width=3),
              el("path", d="M372 290 L390 250 M380 246 Q392 242 398 256", fill="none", stroke="#5A3A1E", stroke_width=5,
                 stroke_linecap="round")]
    return d, parts


def stage_06(cleared):
    cast = [("mushroom", 190, 250, 52), ("boss_stone_golem", 290, 270, 156), ("mushroom", 376, 262, 48)]
    extra = crystal(290, 244, 40, "#B98CFF", "#4A2A8A", -12) + sparkle(262, 206, 8) + sparkle(322, 214, 6, "#FFE27A")
    return scene(quarry, cast, cleared, extra_clear=extra)


# 7. The autumn canyon: every colour now, golems join the ghosts and bats.
def canyon(cleared):
    d, s = sky("#F4C890", "#FBEBD2")
    parts = [s]
    if cleared:
        parts.append(sun(70, 60, 20))
    parts += [el("path", d="M0 190 L0 120 L40 120 L50 104 L110 104 L120 120 L130 190 Z", fill="#D08A58", stroke="#7A4A28",
                 stroke_width=3, stroke_linejoin="round"),
              el("path", d="M400 190 L400 110 L330 110 L320 96 L270 96 L262 190 Z", fill="#C07A48", stroke="#7A4A28",
                 stroke_width=3, stroke_linejoin="round"),
              el("path", d="M0 140 L126 140 M264 130 L400 130", stroke="#E8A878", stroke_width=4),
              hill([(0, 214), (200, 204), (400, 216)], 300, "#D8A870"),
              round_tree(170, 212, 70), round_tree(236, 206, 52, "#F2B23A", "#8A5A12"),
              grass([(130, 270), (250, 292), (380, 276)], "#A0702A")]
    for x, y, a in ((150, 250, 20), (300, 286, -30), (60, 236, 60)):
        parts.append(el("ellipse", cx=x, cy=y, rx=6, ry=3, fill="#E07A2E", transform=f"rotate({a} {x} {y})"))
    return d, parts


def stage_07(cleared):
    cast = [("bat", 222, 130, 46), ("ghost", 330, 168, 56), ("mushroom", 200, 272, 52), ("golem", 296, 270, 86),
            ("slime", 372, 284, 44)]
    return scene(canyon, cast, cleared)


# 8. The volcano: golems and ghosts by the lava.
def volcano(cleared):
    d, s = sky("#D89070" if not cleared else "#F0C0A0", "#F6D8C0" if not cleared else "#FBEBDD")
    parts = [s, el("path", d="M110 200 L190 70 L222 70 L310 200 Z", fill="#7A5048", stroke="#3A2420", stroke_width=3,
                   stroke_linejoin="round")]
    if cleared:
        parts += [cloud(206, 46, 0.7, "#D8D0D0"), cloud(236, 26, 0.5, "#E8E0E0")]
        parts.append(el("path", d="M192 72 L220 72 L214 86 L198 86 Z", fill="#5A3A34"))
    else:
        parts += [el("path", d="M190 72 L222 72 L232 104 L214 96 L206 128 L196 98 L180 108 Z", fill="#FF7A2E", stroke="#B03A10",
                     stroke_width=2.5, stroke_linejoin="round"),
                  el("circle", cx=184, cy=44, r=6, fill="#FF9A3D"), el("circle", cx=226, cy=34, r=5, fill="#FF9A3D"),
                  el("circle", cx=206, cy=22, r=4, fill="#FFC83D")]
    lava = "#6A5A5A" if cleared else "#FF8A3D"
    parts += [hill([(0, 206), (200, 196), (400, 210)], 300, "#5A4444"),
              el("path", d="M0 246 C80 232 150 262 230 244 C300 230 350 250 400 240 L400 262 C340 270 300 252 230 266 C150 282 80 254 0 268 Z",
                 fill=lava, stroke="#3A2420" if cleared else "#C04A10", stroke_width=3),
              el("path", d="M20 252 C60 244 100 256 140 252", fill="none", stroke="#FFE066" if not cleared else "#7A6A6A",
                 stroke_width=2.5, stroke_linecap="round")]
    return d, parts


def stage_08(cleared):
    cast = [("ghost", 236, 168, 54), ("ghost", 360, 150, 50), ("golem", 210, 292, 74), ("golem", 318, 234, 84)]
    return scene(volcano, cast, cleared, hero_at=(78, 292))


# 9. The crystal cavern: the Stone Golem again, with his golems and ghosts.
def cavern(cleared):
    d, s = sky("#5A2A40" if not cleared else "#7A3A58", "#A85A78" if not cleared else "#D08AA8")
    parts = [s,
             el("path", d="M0 0 L400 0 L400 300 L370 300 C380 200 350 90 200 70 C50 90 20 200 30 300 L0 300 Z", fill="#3A1A2A",
                stroke="#1A0A14", stroke_width=3),
             el("path", d="M120 74 L132 104 L144 72 M260 74 L270 96 L282 76", fill="#3A1A2A", stroke="#1A0A14", stroke_width=3,
                stroke_linejoin="round"),
             el("rect", x=0, y=236, width=W, height=64, fill="#6A3A50"),
             el("path", d="M0 236 L400 236", stroke="#3A1A2A", stroke_width=3)]
    glow = "#FFD0F0" if cleared else "#FF8FD0"
    for x, base, h, t in ((22, 250, 70, -14), (50, 244, 44, 10), (380, 250, 80, 12), (354, 246, 42, -8), (120, 242, 30, -20)):
        if cleared:
            parts.append(el("circle", cx=x, cy=base - h * 0.55, r=h * 0.6, fill="#FFFFFF", fill_opacity=0.18))
        parts.append(crystal(x, base, h, glow, "#8A2A6A", t))
    return d, parts


def stage_09(cleared):
    cast = [("ghost", 200, 168, 50), ("golem", 192, 274, 64), ("boss_stone_golem", 282, 272, 140), ("golem", 364, 284, 60)]
    extra = crystal(284, 250, 36, "#B98CFF", "#4A2A8A", 14) + sparkle(256, 212, 8) + sparkle(314, 206, 7, "#FFE27A")
    return scene(cavern, cast, cleared, extra_clear=extra, hero_at=(82, 284))


# 10. The castle gate at night: golems, beetles and ghosts keep it shut.
def castle(cleared):
    top, bottom = "#1E2A50", "#4A5A88"
    d, s = sky(top, bottom)
    parts = [s, night_stars([(30, 30, 2), (90, 60, 1.5), (160, 20, 2), (250, 44, 1.6), (370, 24, 2.2), (310, 70, 1.4)]),
             moon(60, 50, 20, full=cleared)]
    wall = "#6A7598"
    dark = "#2A3050"
    parts += [el("rect", x=120, y=70, width=260, height=160, fill=wall, stroke=dark, stroke_width=3)]
    for x in range(120, 380, 32):
        parts.append(el("rect", x=x, y=56, width=18, height=16, fill=wall, stroke=dark, stroke_width=3))
    parts += [el("rect", x=110, y=40, width=44, height=190, fill="#7A86A8", stroke=dark, stroke_width=3),
              el("rect", x=346, y=40, width=44, height=190, fill="#7A86A8", stroke=dark, stroke_width=3),
              el("path", d="M104 42 L132 8 L160 42 Z", fill="#3D5AA8", stroke=dark, stroke_width=3, stroke_linejoin="round"),
              el("path", d="M340 42 L368 8 L396 42 Z", fill="#3D5AA8", stroke=dark, stroke_width=3, stroke_linejoin="round"),
              el("rect", x=126, y=80, width=12, height=18, rx=6, fill="#FFD84D" if cleared else "#2A3050"),
              el("rect", x=362, y=80, width=12, height=18, rx=6, fill="#FFD84D" if cleared else "#2A3050")]
    # The gate: a portcullis down, or raised with warm light inside.
    gate = "M196 230 L196 140 A54 54 0 0 1 304 140 L304 230 Z"
    parts.append(el("path", d=gate, fill="#FFE6A0" if cleared else "#1A1E34", stroke=dark, stroke_width=3))
    if cleared:
        parts.append(el("path", d="M200 100 L300 100", fill="none", stroke="#4A4A5A", stroke_width=6))
        for x in range(210, 300, 18):
            parts.append(el("path", d=f"M{x} 94 L{x} 106", fill="none", stroke="#4A4A5A", stroke_width=4))
    else:
        for x in range(206, 300, 18):
            parts.append(el("path", d=f"M{x} 100 L{x} 230", fill="none", stroke="#5A5A6A", stroke_width=4))
        for y in range(130, 230, 24):
            parts.append(el("path", d=f"M198 {y} L302 {y}", fill="none", stroke="#5A5A6A", stroke_width=4))
    parts += [el("rect", x=0, y=228, width=W, height=72, fill="#3A4A6A"), el("path", d="M0 228 L400 228", stroke=dark, stroke_width=3),
              el("path", d="M196 230 L160 300 L340 300 L304 230 Z", fill="#5A6A88")]
    return d, parts


def stage_10(cleared):
    cast = [("ghost", 340, 136, 48), ("beetle", 196, 276, 54), ("golem", 258, 250, 74), ("golem", 350, 284, 78)]
    return scene(castle, cast, cleared, hero_at=(76, 292), cape=("#E8483B", "#8A2020"))


# 11. The moonlit graveyard: ghosts rise among the stones, golems stand guard.
def graveyard(cleared):
    top = "#1A2048" if not cleared else "#5A6AA8"
    d, s = sky(top, "#4A4A80" if not cleared else "#F0B890")
    parts = [s]
    if cleared:
        parts.append(el("circle", cx=320, cy=210, r=50, fill="#FFD070"))
    else:
        parts += [moon(320, 60, 28, full=True), night_stars([(40, 36, 2), (120, 60, 1.5), (200, 24, 2), (250, 80, 1.4)])]
    parts += [hill([(0, 196), (200, 186), (400, 200)], 300, "#3A4470" if not cleared else "#5A6A80"),
              el("path", d="M40 200 L40 120 M40 150 L20 126 M40 138 L64 112 M64 112 L72 100 M20 126 L12 118", fill="none",
                 stroke="#2A2438", stroke_width=6, stroke_linecap="round"),
              tombstone(150, 212, 30, 44, cross=True), tombstone(210, 206, 26, 36), tombstone(372, 214, 32, 48),
              tombstone(300, 204, 24, 34, cross=True),
              el("rect", x=0, y=208, width=W, height=92, fill="#2E3860" if not cleared else "#4A5A78")]
    fog = "#C8D0F0"
    for x, y, s_ in ((60, 236, 1.4), (200, 250, 1.6), (340, 240, 1.3)):
        parts.append(cloud(x, y, s_, fog, 0.35 if not cleared else 0.15))
    return d, parts


def stage_11(cleared):
    cast = [("ghost", 190, 170, 52), ("ghost", 260, 126, 48), ("ghost", 352, 170, 56), ("golem", 276, 276, 82),
            ("ghost", 366, 284, 46)]
    return scene(graveyard, cast, cleared, cape=("#9B5CFF", "#5B2BB0"))


# 12. The shadow's tower: the last boss in a storm.
def tower(cleared):
    if cleared:
        d, s = sky("#7AB0F0", "#FFE0B0")
    else:
        d, s = sky("#1A1030", "#4A3070")
    parts = [s]
    if cleared:
        parts += [sun(200, 150, 30), cloud(70, 70, 1.0), cloud(340, 56, 0.9)]
    else:
        parts += [cloud(70, 50, 1.4, "#3A2A58"), cloud(330, 40, 1.5, "#3A2A58"),
                  el("path", d="M80 58 L66 92 L80 92 L70 122", fill="none", stroke="#FFE066", stroke_width=4,
                     stroke_linejoin="round", stroke_linecap="round")]
    stone, dark = ("#9A8AB8", "#4A3A68") if cleared else ("#3A2A58", "#120A22")
    parts += [el("rect", x=300, y=60, width=70, height=180, fill=stone, stroke=dark, stroke_width=3),
              el("path", d="M292 62 L335 10 L378 62 Z", fill="#6A3AA8" if cleared else "#2A1448", stroke=dark, stroke_width=3,
                 stroke_linejoin="round")]
    for y in (90, 140):
        parts.append(el("rect", x=326, y=y, width=18, height=26, rx=9, fill="#FFD84D" if cleared else "#FF4FD8",
                        fill_opacity=1.0 if cleared else 0.8))
    parts += [hill([(0, 226), (200, 216), (400, 230)], 300, "#6A8A70" if cleared else "#2A2044"),
              grass([(40, 270), (170, 290), (360, 266)], "#3E7A4A" if cleared else "#1A1230")]
    return d, parts


def shadow_gone(x, base):
    """The shadow's wisps blowing away in the light, and its horns left behind."""
    return "".join([
        el("path", d=f"M{x - 50} {base - 40} C{x - 20} {base - 90} {x + 20} {base - 30} {x + 60} {base - 100}", fill="none",
           stroke="#6E4AA8", stroke_opacity=0.35, stroke_width=14, stroke_linecap="round"),
        el("path", d=f"M{x - 30} {base - 20} C{x} {base - 60} {x + 30} {base - 10} {x + 70} {base - 60}", fill="none",
           stroke="#6E4AA8", stroke_opacity=0.25, stroke_width=10, stroke_linecap="round"),
        el("path", d=f"M{x - 40} {base} L{x - 50} {base - 30} L{x - 22} {base - 6} Z", fill="#4B2B7A", stroke="#1A0B33",
           stroke_width=3, stroke_linejoin="round"),
        el("path", d=f"M{x + 30} {base} L{x + 48} {base - 26} L{x + 12} {base - 4} Z", fill="#4B2B7A", stroke="#1A0B33",
           stroke_width=3, stroke_linejoin="round"),
        sparkle(x, base - 60, 10, "#FFE27A"), sparkle(x - 30, base - 90, 7), sparkle(x + 40, base - 50, 6),
    ])


def stage_12(cleared):
    # Drawn by hand rather than through scene(): the beaten shadow leaves no body, only wisps and horns.
    defs, parts = tower(cleared)
    parts = list(parts)
    if cleared:
        parts.append(shadow_gone(240, 262))
    else:
        parts.append(el("ellipse", cx=240, cy=190, rx=90, ry=80, fill="#FF4FD8", fill_opacity=0.12))
        parts.append(monster("boss_shadow", 240, 262, 156))
    for name, x, base, h in (("ghost", 346, 190, 54), ("golem", 356, 288, 66)):
        parts.append(knocked_out(name, x, base, h) if cleared else monster(name, x, base, h))
    parts.append(cat(92 if cleared else 80, 286, 118, "cheer" if cleared else "ready", "#FFC83D", "#A86A00"))
    if cleared:
        parts.append(banner())
    return compose(defs, parts)


# The practice yard the battle opens on when no stage was chosen: a slime, a bat and a straw dummy.
def yard(cleared):
    d, s = sky("#CFE0F0", "#F2F6FA")
    parts = [s, el("rect", x=0, y=206, width=W, height=94, fill="#D9C89A"), fence(0, 400, 212),
             el("path", d="M0 206 L400 206", stroke="#A89060", stroke_width=3)]
    dummy = ('<path d="M0 0 L0 -92" stroke="#6B4426" stroke-width="8" stroke-linecap="round"/>'
             '<path d="M-30 -62 L30 -62" stroke="#6B4426" stroke-width="7" stroke-linecap="round"/>'
             '<ellipse cx="0" cy="-54" rx="20" ry="28" fill="#E8C860" stroke="#8A6A20" stroke-width="3"/>'
             '<circle cx="0" cy="-98" r="16" fill="#E8C860" stroke="#8A6A20" stroke-width="3"/>'
             '<circle cx="0" cy="-54" r="10" fill="none" stroke="#E8483B" stroke-width="4"/>'
             '<circle cx="0" cy="-54" r="3" fill="#E8483B"/>')
    if cleared:
        parts.append(f'<g transform="translate(330 268) rotate(-78)">{dummy}</g>')
    else:
        parts.append(f'<g transform="translate(340 262)">{dummy}</g>')
    return d, parts


def stage_test(cleared):
    cast = [("bat", 240, 130, 50), ("slime", 232, 272, 62)]
    return scene(yard, cast, cleared)


STAGES = [stage_01, stage_02, stage_03, stage_04, stage_05, stage_06, stage_07, stage_08, stage_09, stage_10,
          stage_11, stage_12]


def main():
    for make in STAGES + [stage_test]:
        name = make.__name__
        for cleared, suffix in ((False, ""), (True, "_clear")):
            with open(os.path.join(HERE, f"{name}{suffix}.svg"), "w") as fh:
                fh.write(make(cleared))


if __name__ == "__main__":
    main()

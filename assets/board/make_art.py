#!/usr/bin/env python3
"""Writes the board's SVG art into this folder. Run it after changing a colour or a shape."""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# name: (fill, light, dark)
COLOURS = {
    "heart": ("#FF6FA8", "#FFC2DA", "#B8326A"),
    "blue": ("#3D8BFF", "#A9CCFF", "#1C4FB0"),
    "purple": ("#9B5CFF", "#D2B6FF", "#5B2BB0"),
    "yellow": ("#FFC83D", "#FFE9A8", "#B07A00"),
    "green": ("#35C46A", "#A6EDC0", "#17803F"),
}


def star_path(cx, cy, outer, inner, points=5):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / points
        pts.append("%.1f %.1f" % (cx + r * math.cos(a), cy + r * math.sin(a)))
    return "M" + " L".join(pts) + " Z"


# Symbols drawn in a 100 x 100 box around (50, 50), so every colour has its own shape.
SYMBOLS = {
    "heart": "M50 71 C22 53 25 30 39 30 C45 30 48.5 34 50 38 C51.5 34 55 30 61 30 C75 30 78 53 50 71 Z",
    "blue": "M50 25 C58 37 67 46 67 57 A17 17 0 0 1 33 57 C33 46 42 37 50 25 Z",
    "purple": star_path(50, 52, 24, 10.5),
    "yellow": "M56 24 L35 54 L48 54 L43 76 L65 44 L52 44 L59 24 Z",
    "green": "M31 69 C28 45 45 29 71 29 C71 55 55 71 31 69 Z",
}
LEAF_VEIN = "M34 66 C44 56 52 48 62 38"

# A white symbol all but vanishes on the light yellow body, so the bolt is drawn dark with a light
# rim instead: (symbol fill, outline) on a cell; the others keep white with their dark outline.
CELL_INK = {"yellow": ("#4A2E00", "#FFF4CC")}


def cell_symbol(name, dark, scale=1.0):
    fill, outline = CELL_INK.get(name, ("#FFFFFF", dark))
    return symbol(name, outline, scale, fill)


def defs(name, fill, light, dark):
    return f"""<defs>
<radialGradient id="body_{name}" cx="38%" cy="32%" r="70%">
<stop offset="0" stop-color="{light}"/>
<stop offset="0.55" stop-color="{fill}"/>
<stop offset="1" stop-color="{dark}"/>
</radialGradient>
</defs>"""


def symbol(name, dark, scale=1.0, fill="#FFFFFF", width=3.2):
    tf = "" if scale == 1.0 else f' transform="translate(50 50) scale({scale}) translate(-50 -50)"'
    out = f'<g{tf}><path d="{SYMBOLS[name]}" fill="{fill}" fill-opacity="0.97" stroke="{dark}" stroke-width="{width}" stroke-linejoin="round"/>'
    if name == "green":
        out += f'<path d="{LEAF_VEIN}" fill="none" stroke="{dark}" stroke-width="3" stroke-linecap="round"/>'
    return out + "</g>"


def shine():
    return '<ellipse cx="37" cy="28" rx="16" ry="9" fill="#FFFFFF" fill-opacity="0.35" transform="rotate(-30 37 28)"/>'


def cell(name):
    fill, light, dark = COLOURS[name]
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">
{defs(name, fill, light, dark)}
<circle cx="50" cy="50" r="47" fill="url(#body_{name})" stroke="{dark}" stroke-width="3"/>
{shine()}
{cell_symbol(name, dark)}
</svg>
"""


def upgraded(name):
    fill, light, dark = COLOURS[name]
    sparkles = "".join(
        f'<path d="{star_path(50 + 38 * math.cos(a), 50 + 38 * math.sin(a), 6, 2, 4)}" fill="#FFFFFF"/>'
        for a in (math.radians(-60), math.radians(150))
    )
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">
{defs(name, fill, light, dark)}
<circle cx="50" cy="50" r="47" fill="#FFE27A" stroke="#B88A00" stroke-width="2"/>
<circle cx="50" cy="50" r="40" fill="url(#body_{name})" stroke="#FFF6CC" stroke-width="2.5"/>
{shine()}
{cell_symbol(name, dark, 0.92)}
{sparkles}
</svg>
"""


def bomb(name):
    fill, light, dark = COLOURS[name]
    # A black bomb with a band and the symbol of its colour, a capped fuse and a spark.
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">
{defs(name, fill, light, dark)}
<defs><radialGradient id="shell" cx="36%" cy="34%" r="72%">
<stop offset="0" stop-color="#6A6390"/>
<stop offset="0.5" stop-color="#2E2947"/>
<stop offset="1" stop-color="#141223"/>
</radialGradient></defs>
<path d="M64 20 C68 10 78 8 84 14" fill="none" stroke="#C9A46A" stroke-width="4.5" stroke-linecap="round"/>
<path d="{star_path(85, 13, 12, 4.5, 7)}" fill="#FFE27A" stroke="#FF7A00" stroke-width="2"/>
<circle cx="85" cy="13" r="3.5" fill="#FFFFFF"/>
<rect x="54" y="15" width="17" height="13" rx="3" fill="#494266" stroke="#8E88B8" stroke-width="2" transform="rotate(38 62.5 21.5)"/>
<circle cx="48" cy="54" r="41" fill="url(#shell)" stroke="#0B0A14" stroke-width="3"/>
<circle cx="48" cy="54" r="30" fill="none" stroke="{fill}" stroke-width="8"/>
<circle cx="48" cy="54" r="30" fill="none" stroke="{light}" stroke-opacity="0.6" stroke-width="2"/>
<g transform="translate(-2 4)">{symbol(name, "#FFFFFF", 0.62, fill, 4)}</g>
<ellipse cx="29" cy="36" rx="11" ry="6" fill="#FFFFFF" fill-opacity="0.35" transform="rotate(-38 29 36)"/>
</svg>
"""


GLOW = """<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">
<defs><radialGradient id="g" cx="50%" cy="50%" r="50%">
<stop offset="0" stop-color="#FFFFFF" stop-opacity="1"/>
<stop offset="0.25" stop-color="#FFFFFF" stop-opacity="0.9"/>
<stop offset="0.55" stop-color="#FFFFFF" stop-opacity="0.35"/>
<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/>
</radialGradient></defs>
<circle cx="50" cy="50" r="50" fill="url(#g)"/>
</svg>
"""

SPARK = f"""<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 100 100">
<path d="{star_path(50, 50, 48, 12, 4)}" fill="#FFFFFF"/>
</svg>
"""

RING = """<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">
<circle cx="50" cy="50" r="42" fill="none" stroke="#FFFFFF" stroke-width="8"/>
<circle cx="50" cy="50" r="42" fill="none" stroke="#FFFFFF" stroke-opacity="0.35" stroke-width="16"/>
</svg>
"""

BLAST = """<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">
<defs><radialGradient id="b" cx="50%" cy="50%" r="50%">
<stop offset="0" stop-color="#FFFFFF" stop-opacity="0.95"/>
<stop offset="0.45" stop-color="#FFF2B0" stop-opacity="0.7"/>
<stop offset="0.8" stop-color="#FFB040" stop-opacity="0.3"/>
<stop offset="1" stop-color="#FF7020" stop-opacity="0"/>
</radialGradient></defs>
<circle cx="50" cy="50" r="50" fill="url(#b)"/>
</svg>
"""


def board_frame():
    # The board's well: 830 x 670 px at 100 px per unit, drawn behind the cells.
    w, h = 900, 700
    lines = "".join(
        f'<line x1="{x}" y1="0" x2="{x}" y2="{h}" stroke="#FFFFFF" stroke-opacity="0.035" stroke-width="2"/>'
        for x in range(50, w, 50)
    )
    lines += "".join(
        f'<line x1="0" y1="{y}" x2="{w}" y2="{y}" stroke="#FFFFFF" stroke-opacity="0.035" stroke-width="2"/>'
        for y in range(50, h, 50)
    )
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">
<defs><linearGradient id="well" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#26244A"/>
<stop offset="1" stop-color="#171630"/>
</linearGradient></defs>
<rect x="0" y="0" width="{w}" height="{h}" rx="36" fill="url(#well)"/>
{lines}
</svg>
"""


def wall(w, h):
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">
<defs><linearGradient id="wall" x1="0" y1="0" x2="1" y2="1">
<stop offset="0" stop-color="#5B5891"/>
<stop offset="1" stop-color="#3A3766"/>
</linearGradient></defs>
<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="{min(w, h) // 2 - 2}" fill="url(#wall)" stroke="#8A86C8" stroke-width="3"/>
</svg>
"""


COVER = """<svg xmlns="http://www.w3.org/2000/svg" width="900" height="700" viewBox="0 0 900 700">
<defs><linearGradient id="c" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#0C0B1C" stop-opacity="0.62"/>
<stop offset="1" stop-color="#0C0B1C" stop-opacity="0.75"/>
</linearGradient>
</defs>
<rect x="0" y="0" width="900" height="700" rx="36" fill="url(#c)"/>
<circle cx="450" cy="350" r="70" fill="#FFFFFF" fill-opacity="0.08"/>
<g fill="none" stroke="#FFFFFF" stroke-opacity="0.4" stroke-width="8" stroke-linejoin="round" stroke-linecap="round">
<path d="M418 305 L482 305 M418 395 L482 395"/>
<path d="M424 305 C424 340 450 342 450 350 C450 358 424 360 424 395 M476 305 C476 340 450 342 450 350 C450 358 476 360 476 395"/>
</g>
<path d="M436 384 C440 370 460 370 464 384 Z" fill="#FFFFFF" fill-opacity="0.35"/>
</svg>
"""


SPAWNER = """<svg xmlns="http://www.w3.org/2000/svg" width="100" height="40" viewBox="0 0 100 40">
<path d="M8 4 L92 4 L74 34 L26 34 Z" fill="#4A4780" stroke="#8A86C8" stroke-width="3" stroke-linejoin="round"/>
<path d="M40 14 L60 14 L50 28 Z" fill="#FFFFFF" fill-opacity="0.35"/>
</svg>
"""


def write(name, text):
    with open(os.path.join(HERE, name), "w") as f:
        f.write(text)


def main():
    for name in COLOURS:
        write(f"cell_{name}.svg", cell(name))
        write(f"cell_{name}_upgrade.svg", upgraded(name))
        write(f"bomb_{name}.svg", bomb(name))
    write("trail_glow.svg", GLOW)
    write("spark.svg", SPARK)
    write("ring.svg", RING)
    write("blast.svg", BLAST)
    write("board_well.svg", board_frame())
    write("wall_side.svg", wall(60, 700))
    write("wall_floor.svg", wall(900, 60))
    write("cover.svg", COVER)
    write("spawner.svg", SPAWNER)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the battle's presentation art into this folder: the chatter bubble, the battle area's
backdrop, the fish and note particles, and the stand-in for the hero. The backdrop and particles are
drawn in cool greys and white because the stage tints them (StageColor multiplies its colours in);
the cat is the lobby pictures' own, from ../stages. Run it after changing a picture.

Only what SDL2_image's SVG rasteriser draws is used: paths, basic shapes, groups with transforms and
gradients; no text, <use>, filters, clipping or CSS."""
import importlib.util
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("stage_art", os.path.join(HERE, "..", "stages", "make_art.py"))
stage_art = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(stage_art)
el, f, linear = stage_art.el, stage_art.f, stage_art.linear

INK = "#2B1B12"


def svg(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            + (f"<defs>{defs}</defs>\n" if defs else "") + body + "\n</svg>\n")


def chat_bubble():
    """400 x 124: a rounded body over the top 94 units and a tail whose tip is the bottom centre."""
    d = ("M26 4 L374 4 C387 4 396 13 396 26 L396 72 C396 85 387 94 374 94 L220 94 L200 120 L182 94 "
         "L26 94 C13 94 4 85 4 72 L4 26 C4 13 13 4 26 4 Z")
    body = el("path", d=d, fill="#FFF8EC", stroke=INK, stroke_width=4, stroke_linejoin="round")
    shine = el("path", d="M24 16 L120 16", fill="none", stroke="#FFFFFF", stroke_width=5, stroke_linecap="round",
               stroke_opacity=0.9)
    return svg(400, 124, body + shine)


def ridge(points, base, w, fill, opacity=1.0):
    d = f"M0 {base} L0 {points[0][1]}"
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        mx = (x0 + x1) / 2
        d += f" C{f(mx)} {f(y0)} {f(mx)} {f(y1)} {f(x1)} {f(y1)}"
    d += f" L{w} {base} Z"
    return el("path", d=d, fill=fill, fill_opacity=opacity)


def pine(x, base, h, fill):
    w = h * 0.42
    o = [el("rect", x=x - h * 0.05, y=base - h * 0.2, width=h * 0.1, height=h * 0.2, fill=fill)]
    for top, bw in ((0.0, 0.6), (0.24, 0.8), (0.46, 1.0)):
        ty = base - h + top * h
        by = ty + h * 0.42
        o.append(el("path", d=f"M{f(x)} {f(ty)} L{f(x + w * bw)} {f(by)} L{f(x - w * bw)} {f(by)} Z", fill=fill))
    return "".join(o)


def backdrop():
    """960 x 1040, one world unit in 100: the field from under the middle strip (bottom) to above the
    tallest phone's view (top). Dark and quiet, so monsters and projectiles read over it."""
    W, H = 960, 1040
    defs = linear("field_sky", [(0, "#2C2F3A"), (0.5, "#434857"), (1, "#5E6474")])
    o = [el("rect", x=0, y=0, width=W, height=H, fill="url(#field_sky)")]
    # Stars and a moon high up, where the monsters enter.
    stars = [(80, 380, 2.5), (190, 330, 2), (300, 420, 3), (420, 350, 2), (610, 320, 2.5), (700, 410, 2),
             (860, 370, 3), (130, 520, 2), (520, 490, 2), (900, 540, 2.5), (40, 600, 2), (560, 400, 2)]
    o += [el("circle", cx=x, cy=y, r=r, fill="#FFFFFF", fill_opacity=0.7) for x, y, r in stars]
    # Below the top strip of the HUD, which covers the field's top 3.5 units on a 9:16 phone.
    o.append(el("circle", cx=790, cy=460, r=52, fill="#ECEDF1", fill_opacity=0.9))
    o.append(el("circle", cx=772, cy=446, r=11, fill="#CDD0D9", fill_opacity=0.9))
    o.append(el("circle", cx=808, cy=478, r=7, fill="#CDD0D9", fill_opacity=0.9))
    # Soft clouds drifting past the moon.
    for cx, cy, s in ((700, 520, 1.8), (220, 470, 2.2)):
        o.append(f'<g fill="#7E8494" fill-opacity="0.35">' + el("ellipse", cx=cx, cy=cy, rx=60 * s, ry=14 * s)
                 + el("circle", cx=cx - 20 * s, cy=cy - 10 * s, r=18 * s) + el("circle", cx=cx + 18 * s, cy=cy - 14 * s, r=22 * s)
                 + "</g>")
    # Far hills, a line of pines, near hills, the ground the hero stands on.
    o.append(ridge([(0, 640), (200, 590), (430, 650), (700, 580), (960, 630)], H, W, "#3A3F4D"))
    for x, h in ((60, 150), (120, 190), (180, 140), (770, 170), (830, 210), (900, 160)):
        o.append(pine(x, 690, h, "#30343F"))
    o.append(ridge([(0, 760), (240, 720), (520, 770), (760, 730), (960, 760)], H, W, "#323643"))
    o.append(ridge([(0, 900), (300, 870), (640, 905), (960, 880)], H, W, "#2A2D38"))
    # Grass tufts along the near ridge.
    for x, y in ((70, 905), (210, 884), (380, 890), (590, 902), (760, 892), (900, 886)):
        o.append(el("path", d=f"M{x - 9} {y} L{x - 4} {y - 16} L{x} {y} L{x + 5} {y - 19} L{x + 9} {y}",
                    fill="none", stroke="#464C5C", stroke_width=4, stroke_linejoin="round", stroke_linecap="round"))
    return svg(W, H, "\n".join(o), defs)


def fish():
    """100 x 60, white with a grey outline: the stage tints it."""
    body = el("path", d="M8 30 C20 8 56 6 74 30 C56 54 20 52 8 30 Z", fill="#FFFFFF", stroke="#9AA3BA",
              stroke_width=4, stroke_linejoin="round")
    tail = el("path", d="M72 30 L94 12 L90 30 L94 48 Z", fill="#FFFFFF", stroke="#9AA3BA", stroke_width=4,
              stroke_linejoin="round")
    eye = el("circle", cx=24, cy=26, r=4, fill="#5A6480")
    fin = el("path", d="M40 22 Q48 30 40 38", fill="none", stroke="#9AA3BA", stroke_width=3, stroke_linecap="round")
    return svg(100, 60, tail + body + eye + fin)


def note():
    """80 x 100: an eighth note, white with a grey outline, tinted by the stage."""
    head = el("ellipse", cx=28, cy=78, rx=20, ry=15, fill="#FFFFFF", stroke="#9AA3BA", stroke_width=4,
              transform="rotate(-20 28 78)")
    stem = el("path", d="M45 74 L45 12", fill="none", stroke="#9AA3BA", stroke_width=11, stroke_linecap="round")
    stem_in = el("path", d="M45 74 L45 12", fill="none", stroke="#FFFFFF", stroke_width=5, stroke_linecap="round")
    flag = el("path", d="M45 12 C60 22 72 30 66 52", fill="none", stroke="#9AA3BA", stroke_width=11,
              stroke_linecap="round")
    flag_in = el("path", d="M45 12 C60 22 72 30 66 52", fill="none", stroke="#FFFFFF", stroke_width=5,
                 stroke_linecap="round")
    return svg(80, 100, stem + flag + stem_in + flag_in + head)


def main():
    for name, make in (("chat_bubble", chat_bubble), ("battle_backdrop", backdrop), ("fish", fish),
                       ("note", note)):
        with open(os.path.join(HERE, f"{name}.svg"), "w") as fh:
            fh.write(make())


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the hero cat's SVG parts into this folder. Run it after changing a colour or a shape.

The cat is drawn as separate parts (tail, body, head, ears, paws and one picture per eye look) so
the animator can move each on its own; every part is outlined like the cells and monsters."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

FUR = "#FFA94D"
FUR_LIGHT = "#FFD8A8"
FUR_DARK = "#8A4B14"
STRIPE = "#E8892B"
BELLY = "#FFF1DC"
NOSE = "#FF6FA8"
INK = "#2B1B3A"
CHEEK = "#FF8FB1"
STROKE = 4


def svg(w, h, body, grad=True):
    defs = ""
    if grad:
        defs = f"""<defs>
<radialGradient id="fur" cx="38%" cy="30%" r="75%">
<stop offset="0" stop-color="{FUR_LIGHT}"/>
<stop offset="0.55" stop-color="{FUR}"/>
<stop offset="1" stop-color="{STRIPE}"/>
</radialGradient>
</defs>
"""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f"{defs}{body}\n</svg>\n")


def write(name, text):
    with open(os.path.join(HERE, name + ".svg"), "w") as f:
        f.write(text)


OUT = f'stroke="{FUR_DARK}" stroke-width="{STROKE}" stroke-linejoin="round" stroke-linecap="round"'

# Tail: rises from its lower-left root and curls at the tip; the root is the part's pivot.
TAIL = svg(70, 110, f"""<path d="M14 104 C4 70 30 60 34 40 C38 22 30 12 40 8 C54 2 64 18 56 34 C48 52 30 66 34 100 Z" fill="url(#fur)" {OUT}/>
<path d="M36 30 C44 30 50 26 52 20" fill="none" stroke="{STRIPE}" stroke-width="5" stroke-linecap="round"/>
<path d="M30 52 C38 54 44 50 46 46" fill="none" stroke="{STRIPE}" stroke-width="5" stroke-linecap="round"/>""")

BODY = svg(150, 120, f"""<ellipse cx="75" cy="112" rx="60" ry="7" fill="#000000" fill-opacity="0.25"/>
<path d="M22 108 C14 66 38 18 75 18 C112 18 136 66 128 108 Z" fill="url(#fur)" {OUT}/>
<path d="M50 106 C46 76 58 50 75 50 C92 50 104 76 100 106 Z" fill="{BELLY}"/>
<path d="M30 60 C38 62 42 58 44 54" fill="none" stroke="{STRIPE}" stroke-width="5" stroke-linecap="round"/>
<path d="M120 60 C112 62 108 58 106 54" fill="none" stroke="{STRIPE}" stroke-width="5" stroke-linecap="round"/>""")

HEAD = svg(160, 130, f"""<path d="M16 74 C16 34 46 14 80 14 C114 14 144 34 144 74 C144 108 116 124 80 124 C44 124 16 108 16 74 Z" fill="url(#fur)" {OUT}/>
<path d="M68 16 L72 34 M80 14 L80 34 M92 16 L88 34" fill="none" stroke="{STRIPE}" stroke-width="5" stroke-linecap="round"/>
<ellipse cx="80" cy="98" rx="30" ry="20" fill="{BELLY}"/>
<ellipse cx="38" cy="94" rx="11" ry="6" fill="{CHEEK}" fill-opacity="0.7"/>
<ellipse cx="122" cy="94" rx="11" ry="6" fill="{CHEEK}" fill-opacity="0.7"/>
<path d="M73 88 L87 88 L80 96 Z" fill="{NOSE}" stroke="{FUR_DARK}" stroke-width="2.5" stroke-linejoin="round"/>
<path d="M80 96 C80 104 70 106 66 100 M80 96 C80 104 90 106 94 100" fill="none" stroke="{INK}" stroke-width="3.5" stroke-linecap="round"/>
<path d="M12 86 L40 90 M12 100 L40 96 M148 86 L120 90 M148 100 L120 96" fill="none" stroke="{FUR_DARK}" stroke-width="2.5" stroke-linecap="round"/>""")


def ear(mirror):
    tf = ' transform="translate(60 0) scale(-1 1)"' if mirror else ""
    return svg(60, 64, f"""<g{tf}><path d="M6 60 L14 6 L56 44 Z" fill="url(#fur)" {OUT}/>
<path d="M16 50 L19 20 L42 42 Z" fill="{NOSE}" fill-opacity="0.75"/></g>""")


PAW = svg(48, 40, f"""<ellipse cx="24" cy="22" rx="20" ry="15" fill="{BELLY}" {OUT}/>
<path d="M17 30 L17 22 M24 31 L24 22 M31 30 L31 22" fill="none" stroke="{FUR_DARK}" stroke-width="2.5" stroke-linecap="round"/>""", grad=False)

# Eyes: one picture per look, all in the same box so they swap in place.
EYE_BOX = (120, 48)


def eyes(body):
    return svg(EYE_BOX[0], EYE_BOX[1], body, grad=False)


EYES_OPEN = eyes(f"""<ellipse cx="28" cy="24" rx="13" ry="16" fill="{INK}"/>
<ellipse cx="92" cy="24" rx="13" ry="16" fill="{INK}"/>
<circle cx="32" cy="17" r="5" fill="#FFFFFF"/><circle cx="96" cy="17" r="5" fill="#FFFFFF"/>
<circle cx="24" cy="30" r="2.5" fill="#FFFFFF"/><circle cx="88" cy="30" r="2.5" fill="#FFFFFF"/>""")

EYES_FIERCE = eyes(f"""<path d="M12 8 L42 18" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>
<path d="M108 8 L78 18" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>
<ellipse cx="28" cy="31" rx="11" ry="12" fill="{INK}"/><ellipse cx="92" cy="31" rx="11" ry="12" fill="{INK}"/>
<circle cx="31" cy="27" r="4" fill="#FFFFFF"/><circle cx="95" cy="27" r="4" fill="#FFFFFF"/>""")

EYES_HAPPY = eyes(f"""<path d="M14 32 Q28 8 42 32" fill="none" stroke="{INK}" stroke-width="7" stroke-linecap="round"/>
<path d="M78 32 Q92 8 106 32" fill="none" stroke="{INK}" stroke-width="7" stroke-linecap="round"/>""")

EYES_HURT = eyes(f"""<path d="M14 12 L40 24 L14 36" fill="none" stroke="{INK}" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>
<path d="M106 12 L80 24 L106 36" fill="none" stroke="{INK}" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>""")

EYES_TIRED = eyes(f"""<path d="M14 22 L42 22" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>
<path d="M78 22 L106 22" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>
<path d="M16 24 Q28 40 40 24 Z" fill="{INK}"/><path d="M80 24 Q92 40 104 24 Z" fill="{INK}"/>
<path d="M112 30 C108 38 116 44 116 36 Z" fill="#7FC8FF" stroke="#3D8BFF" stroke-width="2"/>""")

EYES_SAD = eyes(f"""<path d="M12 20 L40 12" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>
<path d="M108 20 L80 12" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>
<path d="M16 28 Q28 40 40 28" fill="none" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>
<path d="M80 28 Q92 40 104 28" fill="none" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>
<ellipse cx="24" cy="44" rx="4" ry="4" fill="#7FC8FF"/><ellipse cx="96" cy="44" rx="4" ry="4" fill="#7FC8FF"/>""")

# The effects around the hero and the battle.
SLASH = svg(160, 160, """<path d="M20 140 C60 120 110 70 140 20 C118 80 80 124 20 140 Z" fill="#FFF3C4" stroke="#FFC83D" stroke-width="5" stroke-linejoin="round"/>
<path d="M40 150 C76 132 116 96 150 50" fill="none" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round" stroke-opacity="0.8"/>""", grad=False)

FLAME = svg(100, 140, """<defs><linearGradient id="flame" x1="0" y1="1" x2="0" y2="0">
<stop offset="0" stop-color="#FF5FA2"/><stop offset="0.5" stop-color="#FF9A3D"/><stop offset="1" stop-color="#FFE066"/>
</linearGradient></defs>
<path d="M50 136 C18 134 6 106 16 80 C24 60 36 56 34 30 C52 44 56 60 54 72 C62 62 64 48 60 8 C88 34 96 72 88 100 C82 124 68 136 50 136 Z" fill="url(#flame)" stroke="#B8326A" stroke-width="4" stroke-linejoin="round"/>
<path d="M50 128 C34 126 28 112 34 98 C40 86 48 84 48 70 C62 84 70 100 64 114 C60 124 56 128 50 128 Z" fill="#FFF3C4" fill-opacity="0.9"/>""", grad=False)

FEVER_FRAME = svg(200, 200, """<rect x="6" y="6" width="188" height="188" rx="26" fill="none" stroke="#FF5FA2" stroke-width="10" stroke-opacity="0.85"/>
<rect x="18" y="18" width="164" height="164" rx="18" fill="#FF5FA2" fill-opacity="0.10" stroke="#FFE066" stroke-width="4" stroke-opacity="0.8"/>""", grad=False)

BURST = svg(160, 160, """<g fill="#FFE066" stroke="#FF9A3D" stroke-width="4" stroke-linejoin="round">
<path d="M80 6 L92 56 L140 30 L108 72 L154 84 L104 96 L128 144 L82 110 L58 152 L60 102 L10 110 L50 78 L14 44 L64 58 Z"/></g>
<circle cx="80" cy="80" r="20" fill="#FFFFFF" fill-opacity="0.9"/>""", grad=False)

# The marks of a hit (a plaster on the cheek) and of low hit points (a drop of sweat).
BANDAGE = svg(60, 40, """<g transform="rotate(-18 30 20)"><rect x="4" y="10" width="52" height="20" rx="9" fill="#FFE0C2" stroke="#8A4B14" stroke-width="3"/>
<rect x="20" y="12" width="20" height="16" rx="3" fill="#F5C49A"/>
<circle cx="26" cy="17" r="1.6" fill="#8A4B14"/><circle cx="34" cy="23" r="1.6" fill="#8A4B14"/></g>""", grad=False)

SWEAT = svg(30, 44, """<path d="M15 4 C22 16 27 24 27 30 A12 12 0 0 1 3 30 C3 24 8 16 15 4 Z" fill="#A9DDFF" stroke="#3D8BFF" stroke-width="3" stroke-linejoin="round"/>
<ellipse cx="11" cy="29" rx="3" ry="5" fill="#FFFFFF" fill-opacity="0.8"/>""", grad=False)

for name, text in {
    "bandage": BANDAGE, "sweat": SWEAT,
    "tail": TAIL, "body": BODY, "head": HEAD, "ear_left": ear(False), "ear_right": ear(True),
    "paw": PAW, "eyes_open": EYES_OPEN, "eyes_fierce": EYES_FIERCE, "eyes_happy": EYES_HAPPY,
    "eyes_hurt": EYES_HURT, "eyes_tired": EYES_TIRED, "eyes_sad": EYES_SAD,
    "slash": SLASH, "flame": FLAME, "fever_frame": FEVER_FRAME, "burst": BURST,
}.items():
    write(name, text)

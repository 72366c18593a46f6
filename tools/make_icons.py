#!/usr/bin/python3
"""Regenerate the button icons and the application icon.

Every motif is drawn on a 128x128 canvas so outline weight and corner
rounding stay proportional at every output size. Rendering uses
rsvg-convert (librsvg2-bin); Pillow re-encodes the result so the files
carry no renderer metadata and are byte-identical on rerun.

Run from the repository root:  /usr/bin/python3 tools/make_icons.py
"""
import io
import os
import struct
import subprocess
import sys

from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

OL = 5  # outline width visible outside each shape, in canvas units
RX = 10  # corner radius

# (fill, outline) pairs
GREEN = ("#3cb043", "#1d6222")
GREY = ("#a3a3a3", "#4d4d4d")
BLUE = ("#2f80d8", "#153f73")
ORANGE = ("#f7941d", "#8a4500")
RED = ("#e53935", "#7a1512")
YELLOW = ("#ffd21f", "#7a5a00")
STEEL = ("#c7ccd3", "#4a525c")
SLATE = ("#5d6d80", "#252d38")
CREAM = "#fff8ec"
INK = "#3a2a1a"
HILITE = '<ellipse cx="{}" cy="{}" rx="{}" ry="{}" fill="#fff" opacity="0.22"/>'


def shape(tag, colors, **attrs):
    """Filled shape whose doubled stroke is painted first, leaving an OL outline."""
    fill, edge = colors
    a = " ".join('{}="{}"'.format(k.rstrip("_").replace("_", "-"), v)
                 for k, v in attrs.items())
    return ('<{} {} fill="{}" stroke="{}" stroke-width="{}" stroke-linejoin="round" '
            'paint-order="stroke"/>').format(tag, a, fill, edge, 2 * OL)


def line(d, colors, width):
    """Thick round-capped stroke with an outline: dark wide pass, then fill."""
    fill, outline = colors
    tmpl = ('<path d="{}" fill="none" stroke="{}" stroke-width="{}" '
            'stroke-linecap="round" stroke-linejoin="round"/>')
    return tmpl.format(d, outline, width + 2 * OL) + tmpl.format(d, fill, width)


def svg(*parts):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" '
            'viewBox="0 0 128 128">\n' + "\n".join(parts) + "\n</svg>\n")


TICK = "M22 68 L52 98 L106 32"


def tick(colors):
    return svg(line(TICK, colors, 20))


def pencil_no_entry():
    # Pencil drawn pointing left, then turned so the tip sits bottom-left.
    pencil = "\n".join([
        '<g transform="rotate(-45 64 64)">',
        shape("path", ("#f2c27b", "#6b4a1c"), d="M8 64 L36 48 L36 80 Z"),
        shape("path", (INK, INK), d="M8 64 L18 58.3 L18 69.7 Z"),
        shape("rect", ("#ffb300", "#7a4f00"), x=36, y=48, width=66, height=32),
        shape("rect", ("#f48fb1", "#7a2f48"), x=102, y=48, width=20, height=32,
              rx=RX / 2),
        "</g>",
    ])
    badge = "\n".join([
        shape("circle", RED, cx=92, cy=92, r=30),
        '<rect x="74" y="85" width="36" height="14" rx="3" fill="#fff"/>',
    ])
    return svg(pencil, badge)


def plug_bolt():
    return svg(
        shape("rect", STEEL, x=40, y=6, width=14, height=30, rx=5),
        shape("rect", STEEL, x=74, y=6, width=14, height=30, rx=5),
        line("M64 100 L64 122", SLATE, 16),
        shape("path", SLATE, d="M26 32 H102 V70 Q102 104 64 104 Q26 104 26 70 Z"),
        shape("path", YELLOW, d="M70 38 L44 74 H62 L56 100 L84 62 H66 Z"),
    )


def arrow_down():
    return svg(
        shape("path", BLUE, d="M44 10 H84 V60 H114 L64 118 L14 60 H44 Z"),
        HILITE.format(54, 34, 6, 20),
    )


def dial(cx, cy, r):
    """Orange rim, cream face, quarter marks and hands at 10:10, scaled to r."""
    k = r / 58.0

    def p(x, y):
        return "{:.2f} {:.2f}".format(cx + x * k, cy + y * k)

    marks = "".join("M{} L{} ".format(p(dx * 38, dy * 38), p(dx * 46, dy * 46))
                    for dx, dy in ((0, -1), (1, 0), (0, 1), (-1, 0)))
    hands = "M{} L{} L{}".format(p(-24, -14), p(0, 0), p(20, -28))
    stroke = ('<path d="{}" fill="none" stroke="{}" stroke-width="{:.2f}" '
              'stroke-linecap="round" stroke-linejoin="round"/>')
    return "\n".join([
        shape("circle", ORANGE, cx=cx, cy=cy, r=r),
        '<circle cx="{}" cy="{}" r="{:.2f}" fill="{}"/>'.format(cx, cy, r - 10 * k, CREAM),
        stroke.format(marks, ORANGE[1], 7 * k),
        stroke.format(hands, INK, 9 * k),
        '<circle cx="{}" cy="{}" r="{:.2f}" fill="{}"/>'.format(cx, cy, 7 * k, INK),
    ])


def clock():
    return svg(dial(64, 64, 58))


def alarm_clock_parts(cx, cy, r):
    """Legs, bells and knob of an alarm clock around a dial at (cx, cy)."""
    k = r / 46.0

    def p(x, y):
        return "{:.2f} {:.2f}".format(cx + x * k, cy + y * k)

    w = 8 * k
    return "\n".join([
        line("M{} L{}".format(p(-26, 34), p(-36, 50)), ORANGE, w),
        line("M{} L{}".format(p(26, 34), p(36, 50)), ORANGE, w),
        shape("path", ORANGE, d="M{} A{r} {r} 0 0 1 {} Z".format(
            p(-52, -26), p(-22, -52), r=24 * k)),
        shape("path", ORANGE, d="M{} A{r} {r} 0 0 1 {} Z".format(
            p(22, -52), p(52, -26), r=24 * k)),
        shape("rect", ORANGE, x=cx - 6 * k, y=cy - 58 * k, width=12 * k,
              height=12 * k, rx=3 * k),
    ])


def alarm_clock():
    return svg(alarm_clock_parts(64, 70, 46), dial(64, 70, 46))


def help_button():
    return svg(
        shape("circle", BLUE, cx=64, cy=64, r=58),
        HILITE.format(64, 30, 34, 16),
        '<path d="M44 48 C44 22 84 22 84 46 C84 62 64 62 64 78" fill="none" '
        'stroke="#fff" stroke-width="17" stroke-linecap="round" '
        'stroke-linejoin="round"/>',
        '<circle cx="64" cy="100" r="10" fill="#fff"/>',
    )


def pill_box():
    cells = []
    # The last cell sits under the clock badge, so it stays empty.
    pills = [RED, BLUE, None, YELLOW, GREEN, None]
    for i, pill in enumerate(pills):
        x, y = 14 + (i % 3) * 35, 16 + (i // 3) * 35
        cells.append('<rect x="{}" y="{}" width="30" height="30" rx="{}" '
                     'fill="#eaf6f8"/>'.format(x, y, RX / 2))
        if pill:
            cells.append(line("M{} {} L{} {}".format(x + 10, y + 20, x + 20, y + 10),
                              pill, 9))
    return svg(
        shape("rect", ("#3fa7b8", "#17545e"), x=6, y=8, width=116, height=80, rx=RX),
        *cells,
        alarm_clock_parts(94, 92, 23),
        dial(94, 92, 23),
    )


ICONS = [
    ("src/images/check.png", 48, tick(GREEN)),
    ("src/images/edit_2delete.png", 32, pencil_no_entry()),
    ("src/images/connect_established.png", 48, plug_bolt()),
    ("src/images/go_down_blue.png", 128, arrow_down()),
    ("src/images/uncheck.png", 48, tick(GREY)),
    ("src/images/clock.png", 128, clock()),
    ("src/images/sync-clock.png", 128, alarm_clock()),
    ("src/images/help.png", 128, help_button()),
    ("packaging/vellomin-256.png", 256, pill_box()),
]
MASTER_SVG = "packaging/vellomin.svg"


def render(svg_text, size):
    png = subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size)],
                         input=svg_text.encode(), stdout=subprocess.PIPE,
                         check=True).stdout
    img = Image.open(io.BytesIO(png)).convert("RGBA")
    out = io.BytesIO()
    img.save(out, "PNG", optimize=False)  # no pnginfo: no text/time chunks
    return out.getvalue()


def check_header(path, size):
    with open(path, "rb") as f:
        head = f.read(33)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        sys.exit("{}: not a PNG".format(path))
    w, h, depth, ctype = struct.unpack(">IIBB", head[16:26])
    if (w, h, depth, ctype) != (size, size, 8, 6):
        sys.exit("{}: got {}x{} depth {} type {}, want {}x{} depth 8 type 6 (RGBA)"
                 .format(path, w, h, depth, ctype, size, size))


def main():
    os.chdir(ROOT)
    for path, size, text in ICONS:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(render(text, size))
        check_header(path, size)
        print("wrote {} ({}x{})".format(path, size, size))
    with open(MASTER_SVG, "w") as f:
        f.write(pill_box())
    print("wrote " + MASTER_SVG)


if __name__ == "__main__":
    main()

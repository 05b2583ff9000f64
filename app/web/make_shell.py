#!/usr/bin/python3
"""Makes the page's shell: the template with the program's icon and the
window's font put inside as data: URLs, so that the page is one file.

    make_shell.py TEMPLATE OUTPUT ICON.png FONT.ttf

The font is subset to what the program shows (Basic Latin, Latin-1 and
Latin Extended-A, which hold every Hungarian letter, and the ellipsis of a
shortened message) and renamed "Dialog Sans": Lato's licence reserves its
name for the original.
"""
import base64
import io
import logging
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Dialog Sans"
CHARACTERS = [*range(0x20, 0x7F), *range(0xA0, 0x180), 0x2026]


def subset_font(path):
    font = TTFont(path, recalcTimestamp=False)  # the same bytes from the same input
    options = subset.Options()
    options.flavor = "woff2"
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]  # copyright and licence kept
    options.layout_features = ["kern"]
    options.hinting = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=CHARACTERS)
    subsetter.subset(font)
    names = {1: FAMILY, 3: FAMILY + " Regular", 4: FAMILY + " Regular",
             6: FAMILY.replace(" ", "") + "-Regular"}
    for record in font["name"].names:
        if record.nameID in names:
            record.string = names[record.nameID]
    font.flavor = "woff2"
    data = io.BytesIO()
    font.save(data)
    return data.getvalue()


def main(template, output, icon, font):
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # Lato's odd creation date
    with open(template, encoding="utf-8") as f:
        page = f.read()
    with open(icon, "rb") as f:
        page = page.replace("@ICON@", base64.b64encode(f.read()).decode())
    page = page.replace("@FONT@", base64.b64encode(subset_font(font)).decode())
    with open(output, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main(*sys.argv[1:])

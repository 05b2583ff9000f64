#!/usr/bin/python3
"""Makes the page: the template with the program's icon and the window's
font put inside as data: URLs, and the program's script and WebAssembly
module inside its @SCRIPT@, so that the page is one file.

    make_page.py TEMPLATE OUTPUT ICON.png FONT.ttf [SCRIPT.js MODULE.wasm]

The module's bytes are a string of the script, one character for each
byte: a sixth smaller, gzipped, than base64 and read without decoding it.

The font is subset to what the program shows (Basic Latin, the no-break
space, the ellipsis of a shortened message) and the Hungarian letters a
pupil types; another letter comes in the browser's own face. It is renamed
"Dialog Sans": Lato's licence reserves its name for the original.
"""
import base64
import io
import logging
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Dialog Sans"
HUNGARIAN = "ÁÉÍÓÖŐÚÜŰáéíóöőúüű"
CHARACTERS = [*range(0x20, 0x7F), 0xA0, 0x2026, *map(ord, HUNGARIAN)]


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


# What a string in double quotes inside <script> cannot hold as it is: the
# HTML parser turns NUL into U+FFFD and CR LF into LF, and "<" could start
# "</script>".
ESCAPES = {0: "\\0", ord("\\"): "\\\\", ord('"'): '\\"', ord("\n"): "\\n", ord("\r"): "\\r",
           ord("<"): "\\x3c"}


def bytes_literal(data):
    text = [ESCAPES.get(b, chr(b)) for b in data]
    for k in range(len(data) - 1):
        if data[k] == 0 and 0x30 <= data[k + 1] <= 0x39:
            text[k] = "\\x00"  # "\01" would be an octal escape
    return '"%s"' % "".join(text)


# Emscripten's script takes the module's bytes from Module.wasmBinary.
LOADER = """<script>
var Module = {wasmBinary: (function (bytes) {
  var module = new Uint8Array(bytes.length);
  for (var k = 0; k < bytes.length; ++k) module[k] = bytes.charCodeAt(k);
  return module;
})(%s)};
%s</script>"""


def main(template, output, icon, font, script=None, module=None):
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # Lato's odd creation date
    with open(template, encoding="utf-8") as f:
        page = f.read()
    with open(icon, "rb") as f:
        page = page.replace("@ICON@", base64.b64encode(f.read()).decode())
    page = page.replace("@FONT@", base64.b64encode(subset_font(font)).decode())
    if script:
        with open(script, encoding="utf-8") as f:
            code = f.read()
        with open(module, "rb") as f:
            page = page.replace("@SCRIPT@", LOADER % (bytes_literal(f.read()), code))
    with open(output, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main(*sys.argv[1:])

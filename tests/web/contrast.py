"""Contrast as WCAG 2 defines it, of colours (r, g, b) in 0 to 255, and the
pixels of a PNG screenshot (8 bits a channel, not interlaced: what WebDriver
gives), read without an imaging library."""
import collections
import struct
import zlib


def luminance(colour):
    def linear(v):
        v /= 255
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = colour[:3]
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


def contrast(a, b):
    x, y = sorted((luminance(a), luminance(b)))
    return (y + 0.05) / (x + 0.05)


def over(top, under):
    """`top` (r, g, b, alpha in 0 to 1) painted over the opaque `under`."""
    alpha = top[3] if len(top) > 3 else 1
    return tuple(t * alpha + u * (1 - alpha) for t, u in zip(top[:3], under[:3]))


def png_pixels(data):
    """The rows of a PNG as lists of (r, g, b)."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, chunks, header = 8, [], None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        at += 12 + length
    width, height, depth, kind, _, _, interlaced = header
    channels = {2: 3, 6: 4}.get(kind)
    assert depth == 8 and channels and not interlaced, "an unusual PNG: %r" % (header,)
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        method, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if method == 1:
                line[x] = (line[x] + left) & 255
            elif method == 2:
                line[x] = (line[x] + up) & 255
            elif method == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif method == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc
                                      else corner)) & 255
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, channels)])
        previous = line
    return rows


def drawn_contrast(rows, rect):
    """Of the pixels within `rect` (left, top, right, bottom, in pixels): the
    commonest colour (the background), and the contrast to it of the pixel
    farthest from it (the text's full colour, where a stem covers a pixel)."""
    left, top, right, bottom = (int(round(v)) for v in rect)
    pixels = [p for row in rows[top:bottom] for p in row[left:right]]
    background = collections.Counter(pixels).most_common(1)[0][0]
    return background, max(contrast(background, p) for p in pixels)

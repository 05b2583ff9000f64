#!/usr/bin/python3
"""tetelek.html in Chromium, Firefox ESR and WebKitGTK, driven as a person
drives it (real key and mouse events through each engine's WebDriver) and, in
Chromium, read as a screen reader reads it (the accessibility tree over the
DevTools protocol).

    page_test.py PAGE WORK GROUP [ENGINE]

GROUP is one of the groups below, ENGINE chromium (the default), firefox or
webkit. The page is copied alone into a folder of WORK and opened from there
(file://); screenshots go to WORK.

What only the DevTools protocol can send (an input method's composition, a
drop from another program, an editing command without a key, a burst of
input within one frame) and the accessibility tree are checked in Chromium
alone; everything else in every engine.
"""
import functools
import http.server
import itertools
import json
import math
import os
import re
import shutil
import sys
import threading
import time
import traceback
import urllib.parse

from selenium.common.exceptions import WebDriverException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import contrast
from browser import HEIGHT, WIDTH, Browser


def read_design():
    """The window as designed, from the tests' table (tests/design.tsv): labels (left,
    top, designed width, caption, box) and boxes (left, top, width) in tab order, in CSS
    pixels; bar entries (id, caption, letter, entries), entries (id, caption, letter,
    result box)."""
    labels, boxes, menus = {}, [], []
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "design.tsv"),
              encoding="utf-8") as table:
        for line in table:
            if line.startswith("#") or not line.strip():
                continue
            kind, *f = line.rstrip("\n").split("\t")
            if kind == "label":
                labels[f[0]] = (int(f[1]), int(f[2]), int(f[3]), f[5], f[6])
            elif kind == "box":
                boxes.append((f[0], int(f[1]), int(f[2]), int(f[3])))
            elif kind == "bar":
                menus.append((f[0], f[1], f[2], []))
            elif kind == "entry":
                next(m for m in menus if m[0] == f[0])[3].append(tuple(f[1:5]))
    return labels, boxes, menus


LABELS, BOXES, MENUS = read_design()
DESIGNED_LABELS = ["Label%d" % k for k in range(1, 7)]
BOX_NAMES = [b[0] for b in BOXES]
ENTRY = {e[0]: (bar[2], e[2], e[3]) for bar in MENUS for e in bar[3]}
ISOLATES = dict.fromkeys(map(ord, "\u2068\u2069"))
WEBKIT_CAP = 524288  # the characters WebKit keeps in a text box


def key_events(key, code, vk, modifiers=0, text=None):
    """A key pressed and released, as DevTools input events (modifiers: Alt 1, Ctrl 2,
    Shift 8)."""
    down = {"type": "keyDown", "key": key, "code": code, "windowsVirtualKeyCode": vk,
            "modifiers": modifiers}
    if text:
        down["text"] = text
    up = dict(down, type="keyUp")
    up.pop("text", None)
    return [("Input.dispatchKeyEvent", down), ("Input.dispatchKeyEvent", up)]


CDP_KEYS = {"Enter": key_events("Enter", "Enter", 13, text="\r"),
            "Escape": key_events("Escape", "Escape", 27)}
ALT, SHIFT = 1, 8
# Alt down, Shift down, E, Shift up, Alt up.
ALT_SHIFT_E = ([key_events("Alt", "AltLeft", 18, ALT)[0], key_events("Shift", "ShiftLeft", 16, ALT | SHIFT)[0]]
               + key_events("E", "KeyE", 69, ALT | SHIFT)
               + [key_events("Shift", "ShiftLeft", 16, ALT)[1], key_events("Alt", "AltLeft", 18)[1]])

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message, flush=True)
    return condition


def expect(actual, expected, what):
    return check(actual == expected, "%s: %r, expected %r" % (what, actual, expected))


class Page:
    def __init__(self, browser, work):
        self.browser, self.driver, self.work = browser, browser.driver, work
        self.engine = browser.engine

    def screen(self, width, height, scale=1, mobile=False, touch=False):
        """The viewport a device gives the page: its size in CSS pixels, device pixels per
        CSS pixel, a phone's rules for the page's scale, a touch screen (a coarse pointer).
        Chromium's DevTools emulate it all; Firefox's driver the size and the scale;
        WebKit's the size alone, its device pixels being the screen's. Whether a phone's
        rules and touch, where asked for, could be given."""
        if self.engine == "chromium":
            self.browser.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height,
                             deviceScaleFactor=scale, mobile=mobile)
            self.browser.cdp("Emulation.setTouchEmulationEnabled", enabled=touch,
                             maxTouchPoints=1)
            return True
        self.browser.viewport(width, height, scale if self.engine == "firefox" else 1)
        return not mobile and not touch

    def open(self, path):
        self.driver.get("file://" + urllib.parse.quote(path))
        deadline = time.monotonic() + 20
        while self.active() != "edit1":
            if self.errors() or time.monotonic() > deadline:
                raise AssertionError("the page never put the focus in its first box; console: %r"
                                     % self.log)
            time.sleep(0.05)

    log = []

    def errors(self):
        self.log += self.browser.console()
        return [e for e in self.log if e["level"] in ("SEVERE", "WARNING")]

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def read(self, script, *args):
        """A script that only reads: WebKitWebDriver now and then loses a
        script's answer just after the page moved its focus, and the script
        is asked again."""
        try:
            return self.js(script, *args)
        except WebDriverException as error:
            if "Could not parse script result" not in str(error):
                raise
            return self.js(script, *args)

    def active(self):
        return self.read("return document.activeElement && document.activeElement.id")

    def value(self, box):
        return self.read("return document.getElementById(arguments[0]).value", box)

    def values(self):
        return {name: self.value(name) for name in BOX_NAMES}

    def element(self, ident):
        return self.driver.find_element(By.ID, ident)

    def actions(self):
        return ActionChains(self.driver)

    def keys(self, *keys):
        self.actions().send_keys(*keys).perform()

    def chord(self, modifier, key):
        self.actions().key_down(modifier).send_keys(key).key_up(modifier).perform()

    def alt_shift(self, letter):
        (self.actions().key_down(Keys.ALT).key_down(Keys.SHIFT).send_keys(letter.lower())
         .key_up(Keys.SHIFT).key_up(Keys.ALT).perform())

    def click(self, ident):
        if self.browser.engine == "webkit":
            # WebKit's driver moves onto no element another covers (the error box's
            # backdrop): a click at its middle, as a person's, instead.
            # Two clicks at one place in quick succession are a double click
            # there: each click lands 3 px to the other side of the middle.
            self.side = -getattr(self, "side", 3)
            x, y = self.js("const r = document.getElementById(arguments[0])"
                           ".getBoundingClientRect(); return [r.left + r.width / 2"
                           " + Math.min(arguments[1], r.width / 4), r.top + r.height / 2]",
                           ident, self.side)
            self.press_at(*self.in_top(x, y))
            return
        self.actions().move_to_element(self.element(ident)).click().perform()

    def type_into(self, box, text):
        """Clicks into the box, selects its text and types over it."""
        self.click(box)
        self.chord(Keys.CONTROL, "a")
        if text:
            self.keys(text)
        else:
            self.keys(Keys.DELETE)
        expect(self.value(box), text, "the text typed into " + box)

    def choose(self, entry):
        """The entry by the keyboard: Alt+Shift with the bar's letter, then its letter."""
        bar, letter, _ = ENTRY[entry]
        self.alt_shift(bar)
        self.keys(letter.lower())

    def choose_by_mouse(self, entry):
        bar = next(b[0] for b in MENUS if entry in [e[0] for e in b[3]])
        self.click(bar)
        self.click(entry)

    def drag(self, x, y, to_x, to_y):
        """The left button pressed at a place of the page in CSS pixels (a fraction of one
        where a device pixel starts within it) and released at another."""
        mouse = self.browser.mouse
        mouse("move", x, y)
        mouse("down", x, y)
        if (to_x, to_y) != (x, y):
            mouse("move", to_x, to_y)
        mouse("up", to_x, to_y)

    def tap(self, target):
        """A finger's tap in the middle of an element, or of the one of that id."""
        element = self.element(target) if isinstance(target, str) else target
        builder = ActionBuilder(self.driver, mouse=PointerInput(interaction.POINTER_TOUCH,
                                                                "finger"))
        builder.pointer_action.move_to(element).pointer_down().pointer_up()
        builder.perform()

    def wheel(self, x, y, dx, dy):
        """The mouse's wheel turned over a place of the viewport, and what it scrolled come
        to rest (a browser may scroll smoothly, over frames)."""
        if self.engine == "webkit":
            # WebKitWebDriver 2.50 sends a session's first wheel action alone: the
            # scrolling box under the place scrolls as the wheel would scroll it.
            self.js("let n = document.elementFromPoint(arguments[0], arguments[1]);"
                    "const scrolls = e => ['auto', 'scroll'].includes(getComputedStyle(e).overflowY)"
                    " && (e.scrollHeight > e.clientHeight || e.scrollWidth > e.clientWidth);"
                    "while (n && n !== document.documentElement && !scrolls(n)) n = n.parentElement;"
                    "(n || document.scrollingElement).scrollBy(arguments[2], arguments[3])",
                    x, y, dx, dy)
        else:
            self.actions().scroll_from_origin(ScrollOrigin.from_viewport(x, y), dx, dy).perform()
        where = "const c = document.querySelector('.client');" \
                "return [scrollX, scrollY, c.scrollLeft, c.scrollTop]"
        before = None
        while before != self.js(where):
            before = self.js(where)
            self.frames()

    def rect(self, ident):
        return self.js("const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                       "return [r.left, r.top, r.right, r.bottom]", ident)

    def in_top(self, x, y):
        """A point of this document's viewport in the top page's, through the frames of
        the same origin it lies in: WebKit's driver takes a point in the top page's."""
        return self.js("let x = arguments[0], y = arguments[1];"
                       "for (let w = window; w !== w.parent; w = w.parent) {"
                       "  const f = w.frameElement, r = f.getBoundingClientRect();"
                       "  x += r.left + f.clientLeft; y += r.top + f.clientTop; }"
                       "return [x, y]", x, y)

    def press_at(self, x, y):
        self.drag(x, y, x, y)

    def burst(self, events):
        self.browser.burst(events)

    def frames(self, count=2):
        """Waits until the page has drawn `count` frames: what the browser sends in a
        frame has come."""
        self.driver.execute_async_script(
            "let n = arguments[0]; const done = arguments[1];"
            "const next = () => --n ? requestAnimationFrame(next) : done();"
            "requestAnimationFrame(next)", count)

    def expanded(self):
        return [bar[0] for bar in MENUS if self.js(
            "return document.getElementById(arguments[0]).getAttribute('aria-expanded')",
            bar[0]) == "true"]

    def dialog_open(self):
        return self.read("return !!document.querySelector('dialog[open]')")

    def selection(self, box):
        return self.js("const e = document.getElementById(arguments[0]);"
                       "return [e.selectionStart, e.selectionEnd]", box)

    def text(self, expression):
        """A string of the page as it is, lone halves of surrogate pairs too
        (WebDriver's JSON cannot carry them): its UTF-16 code units."""
        units = self.js("const t = %s; return Array.from({length: t.length}, (_, k) =>"
                        " t.charCodeAt(k))" % expression)
        return b"".join(u.to_bytes(2, "little") for u in units).decode("utf-16-le",
                                                                      "surrogatepass")

    def clipboard(self, text=None):
        """The clipboard's text, read (or written)."""
        return self.browser.clipboard(text)

    @property
    def chromium(self):
        return self.browser.engine == "chromium"

    def click_ok(self):
        self.actions().move_to_element(
            self.driver.find_element(By.CSS_SELECTOR, "dialog button")).click().perform()

    def ax_nodes(self):
        self.browser.cdp("Accessibility.enable")
        return [n for n in self.browser.cdp("Accessibility.getFullAXTree")["nodes"]
                if not n.get("ignored")]

    def shot(self, name):
        # Once the page's face has come and been drawn: WebKit draws the text
        # invisible until then.
        self.driver.execute_async_script(
            "const done = arguments[0]; document.fonts.ready.then(() =>"
            " requestAnimationFrame(() => requestAnimationFrame(() => done())))")
        self.driver.save_screenshot(os.path.join(self.work, name + ".png"))

    # The system's colours a browser can be given while it runs: Chromium's
    # through DevTools. Firefox takes them at its start from preferences
    # (ui.systemUsesDarkTheme 1, layout.css.prefers-color-scheme.content-override
    # 0 for dark; browser.display.document_color_use 2 for forced colours),
    # WebKitGTK from its GTK theme (GTK_THEME=Adwaita:dark; it has no forced
    # colours).
    COLOUR_MODES = {"light": [], "dark": [("prefers-color-scheme", "dark")],
                    "forced": [("forced-colors", "active")],
                    "forced dark": [("forced-colors", "active"), ("prefers-color-scheme", "dark")]}

    def set_colours(self, mode):
        """Chromium's colours switched while the page runs."""
        self.browser.cdp("Emulation.setEmulatedMedia", features=[
            {"name": name, "value": value} for name, value in self.COLOUR_MODES[mode]])


def ax(node, key):
    """A value of an accessibility node: its role, name or description, or a property."""
    if key in ("role", "name", "description"):
        return (node.get(key) or {}).get("value")
    for p in node.get("properties", []):
        if p["name"] == key:
            return p["value"].get("value")
    return None


# --- groups ----------------------------------------------------------------

def opening(page, alone):
    """Opened alone from a folder: no console message, the title by the page's
    file name, the icon; a renamed copy titled by the same rule."""
    expect(page.driver.title, "tetelek", "the tab's title")
    icon = page.js("const l = document.querySelector('link[rel=icon]'); return l && l.href")
    check(icon and icon.startswith("data:image/png;base64,"), "the icon is in the page: %r"
          % (icon or "")[:40])
    expect(page.js("return document.fonts.check('11px \"Dialog Sans\"')"), True,
           "the window's font is in the page")
    for name, title in (("DEMO.HTML", "Demo"), ("ÁRVÍZTŰRŐ tükörfúrógép.html", "Árvíztűrő tükörfúrógép")):
        copy = os.path.join(os.path.dirname(alone), name)
        shutil.copy(alone, copy)
        page.open(copy)
        expect(page.driver.title, title, "the title of " + name)
        os.remove(copy)


def layout(page, _):
    """The window, its labels and boxes where the design puts them; the scroll
    bars with a smaller window."""
    frame = page.js("const r = document.getElementById('Form1').getBoundingClientRect();"
                    "return [r.left, r.top, r.width, r.height]")
    expect(frame, [200, 106, 530, 476], "the window's outer frame")
    expect(page.js("return document.getElementById('Form1-caption').textContent"), "Form1",
           "the title bar")
    for name, (left, top, width, caption, box) in LABELS.items():
        rect = page.js("const e = document.getElementById(arguments[0]);"
                       "return [e.offsetLeft, e.offsetTop, e.offsetWidth, e.offsetHeight,"
                       " e.textContent, e.htmlFor]", name)
        expect(rect[:2] + rect[3:], [left, top, 13, caption, box], name)
        # The designed captions within 2 px of the classic face's widths.
        if name in DESIGNED_LABELS:
            check(abs(rect[2] - width) <= 2, "%s is %d px wide, designed %d" % (name, rect[2], width))
        # Each caption, as drawn, ends at most 1 px past its box's left edge
        # (WebKit's rounded glyph advances once ran six of them up to 16 px under).
        over = page.js("const r = document.createRange(); r.selectNodeContents("
                       "document.getElementById(arguments[0]));"
                       "return r.getBoundingClientRect().right -"
                       " document.getElementById(arguments[1]).getBoundingClientRect().left",
                       name, box)
        check(over <= 1, "%s ends %.1f px past the left edge of %s" % (name, over, box))
    for name, left, top, width in BOXES:
        rect = page.js("const e = document.getElementById(arguments[0]);"
                       "const s = getComputedStyle(e);"
                       "return [e.offsetLeft, e.offsetTop, e.offsetWidth, e.offsetHeight,"
                       " e.value, e.type, s.paddingLeft, s.paddingRight, s.borderTopStyle]", name)
        expect(rect, [left, top, width, 21, "", "text", "0px", "0px", "solid"], name)
    colours = page.js("const c = getComputedStyle(document.querySelector('.client'));"
                      "const probe = document.createElement('div');"
                      "probe.style.color = 'ButtonFace'; document.body.append(probe);"
                      "const face = getComputedStyle(probe).color; probe.remove();"
                      "return [c.backgroundColor, face]")
    check(colours[0] in (colours[1], "rgba(0, 0, 0, 0)") and
          page.js("return getComputedStyle(document.getElementById('Form1')).backgroundColor")
          == colours[1], "the window is in the button face's colour: %r" % colours)
    expect(page.js("return getComputedStyle(document.getElementById('Label1')).fontFamily"),
           '"Dialog Sans", sans-serif', "the labels' font")
    page.shot("window")

    # Dragging the frame's corner: below the controls' extent the client
    # area scrolls, above it again it does not.
    def bars():
        return page.js("const c = document.querySelector('.client');"
                       "return [c.scrollWidth > c.clientWidth, c.scrollHeight > c.clientHeight]")
    expect(bars(), [False, False], "scroll bars at the designed size")
    frame = page.element("Form1")

    def resize(width, height, by_x, by_y):
        # The resizer: the corner of the frame's inside, within its 4 px edge.
        (page.actions().move_to_element_with_offset(frame, width // 2 - 9, height // 2 - 9)
         .click_and_hold().move_by_offset(by_x, by_y).release().perform())
    resize(530, 476, -200, -380)
    small = page.js("const r = document.getElementById('Form1').getBoundingClientRect();"
                    "return [r.width, r.height]")
    check(small[0] < 400 and small[1] < 150, "the frame was resized by its corner: %r" % small)
    expect(bars(), [True, True], "scroll bars on a small window")
    # A menu is not cut by the window: its last entry is where a click hits.
    page.alt_shift("E")
    expect(page.js("const r = document.getElementById('megszamlalas1').getBoundingClientRect();"
                   "return document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2)"
                   ".id"), "megszamlalas1", "the last entry of a menu over a small window")
    page.shot("window-small")
    page.keys(Keys.ESCAPE)
    client = page.element("Form1").find_element(By.CLASS_NAME, "client")
    # Scrolled and read at once: WebKit brings the focused box back into view
    # in a frame after the focus came back to it.
    expect(page.js("const c = arguments[0]; c.scrollLeft = 1000; c.scrollTop = 1000;"
                   " return [c.scrollLeft + c.clientWidth, c.scrollTop + c.clientHeight]",
                   client), [481, 373], "the controls' extent")
    resize(int(small[0]), int(small[1]), 200, 380)
    expect(bars(), [False, False], "scroll bars after enlarging again")
    expect(page.active(), "edit1", "the focus after resizing")


def revealed_sequence(page):
    """The hidden sequence as the commands reveal it: sorted by the bubble
    sort, its distinct values in their order by the linear search."""
    page.choose("buborek1")
    ordered = [int(v) for v in page.value("Edit9").split()]
    first = {}
    for x in sorted(set(ordered)):
        page.type_into("Edit2", str(x))
        page.choose("lineariskereses1")
        first[x] = int(page.value("Edit6"))
    return ordered, sorted(first, key=first.get), first


def commands(page, _):
    """Every command, by the keyboard and by the mouse, against the sequence
    as the commands reveal it."""
    ordered, distinct, first = revealed_sequence(page)
    expect(len(ordered), 10, "the sorted sequence's length")
    check(all(0 <= v <= 9 for v in ordered) and ordered == sorted(ordered),
          "the sorted sequence: %r" % ordered)
    check(len(set(first.values())) == len(first) and all(1 <= p <= 10 for p in first.values()),
          "first positions: %r" % first)
    check(min(first.values()) == 1, "some value stands first: %r" % first)
    for entry, expected in (("osszegzes1", sum(ordered)), ("maxelem1", max(ordered)),
                            ("minelem1", min(ordered))):
        page.choose(entry)
        expect(page.value(ENTRY[entry][2]), str(expected), entry)
    for x in (-1, 0, 3, 5, 9, 10):
        page.type_into("Edit2", " %d" % x if x == 3 else str(x))
        for entry in ("megszamlalas1", "eldontes1", "lineariskereses1", "logaritmikus"):
            if x == 5:
                page.choose_by_mouse(entry)
            else:
                page.choose(entry)
        expect(page.value("Edit5"), str(ordered.count(x)), "count of %d" % x)
        expect(page.value("Edit3"), "vanik ilyen elem" if x in ordered else "nincs ilyen elem",
               "decision on %d" % x)
        expect(page.value("Edit6"), str(first.get(x, 0)), "linear search for %d" % x)
        position = int(page.value("Edit8"))
        check(ordered[position - 1] == x if x in ordered else position == 0,
              "binary search for %d gave %d in %r" % (x, position, ordered))
    other = [11, distinct[-1], -4, 11, distinct[0]]
    page.type_into("Edit10", " ".join(map(str, other)))
    page.choose("unio1")
    union = distinct + [v for k, v in enumerate(other) if v not in distinct and v not in other[:k]]
    expect(page.value("Edit11"), " ".join(map(str, union)), "the union")
    page.choose_by_mouse("metszet1")
    common = [v for v in distinct if v in other]
    expect(page.value("Edit12"), " ".join(map(str, common)), "the intersection")
    page.choose("osszefuttatas1")
    expect(page.value("Edit13"), " ".join(map(str, sorted(set(distinct + other)))), "the merge")
    page.shot("commands")


def errorbox(page, alone):
    """The error box: its text, caption and focus; nothing behind it takes a
    click, a key or the focus; Enter, Escape and OK close it and the focus goes
    back; nothing changed. Its copy, and the box as it was after each close."""
    page.type_into("Edit2", "4")
    page.choose("megszamlalas1")
    page.type_into("Edit2", "12a")
    before = page.values()
    page.choose("megszamlalas1")
    check(page.dialog_open(), "the error box is up")
    expect(page.js("return document.getElementById('errorbox-text').textContent")
           .translate(ISOLATES), "'12a' is not a valid integer value.", "the message")
    expect(page.js("return document.getElementById('errorbox-caption').textContent"),
           "tetelek", "the caption")
    expect(page.js("return document.activeElement.textContent"), "OK", "the focus in the box")
    page.shot("errorbox")
    # Behind it: a click on a box, typing, Tab, a menu key.
    page.click("Edit3")
    page.keys("x", Keys.TAB, Keys.TAB)
    page.alt_shift("E")
    expect(page.js("return document.activeElement.textContent"), "OK", "the focus after a click"
           " outside, keys and Tab")
    expect(page.js("return document.getElementById('egytomb1-menu').hidden"), True,
           "no menu behind the box")
    check(page.dialog_open(), "the error box is still up")
    page.keys(Keys.ENTER)
    check(not page.dialog_open(), "Enter closed the box")
    expect(page.active(), "Edit2", "the focus back in the box")
    expect(page.values(), before, "the boxes after the error")
    # Escape, and OK by the mouse; then a menu at once after.
    page.choose("lineariskereses1")
    check(page.dialog_open(), "the box again")
    page.keys(Keys.ESCAPE)
    check(not page.dialog_open(), "Escape closed the box")
    expect(page.active(), "Edit2", "the focus back after Escape")
    page.choose("eldontes1")
    page.click_ok()
    check(not page.dialog_open(), "OK closed the box")
    page.choose("logaritmikus")
    page.keys(Keys.ENTER)
    page.alt_shift("E")
    expect(page.active(), "osszegzes1", "a menu opened at once after the box keeps the focus")
    page.keys(Keys.ESCAPE)
    expect(page.values(), before, "the boxes after three more errors")
    page.type_into("Edit2", "4")
    page.choose("megszamlalas1")
    check(not page.dialog_open(), "the next command works")
    check(page.value("Edit5") != "", "its result")
    errorbox_copy(page)
    errorbox_closes(page, alone)


def errorbox_copy(page):
    """Ctrl+C copies the whole box as the desktop's boxes do (it copied
    nothing); the message can be selected with the mouse, OK keeping the
    focus, and Ctrl+C still copies the whole box."""
    page.type_into("Edit2", "12a")
    page.choose("megszamlalas1")
    rule = "-" * 27 + "\n"
    whole = rule + "tetelek\n" + rule + "'12a' is not a valid integer value.\n" + rule + "OK\n" + rule
    page.clipboard("")
    page.chord(Keys.CONTROL, "c")
    expect(page.clipboard(), whole, "Ctrl+C in the error box")
    text = page.element("errorbox-text")
    (page.actions().move_to_element_with_offset(text, -text.size["width"] // 2 + 1, 0)
     .click_and_hold().move_by_offset(60, 0).release().perform())
    # Read by its range: Firefox's String(getSelection()) is empty while the
    # dialog holds the focus.
    selected = page.js("const s = getSelection(); return s.rangeCount ? String(s.getRangeAt(0)) : ''")
    check(len(selected) > 3 and selected in "'12a' is not a valid integer value.",
          "part of the message selected with the mouse: %r" % selected)
    expect(page.js("return document.activeElement.textContent"), "OK", "the focus after selecting")
    page.shot("errorbox-selected")
    page.clipboard("")
    page.chord(Keys.CONTROL, "c")
    expect(page.clipboard(), whole, "Ctrl+C with part of the message selected")
    page.keys(Keys.ENTER)
    check(not page.dialog_open(), "Enter closed the box after the selection")
    expect([page.active()] + page.selection("Edit2"), ["Edit2", 3, 3], "the box and its caret")


def errorbox_closes(page, alone):
    """After each close the box has the focus with its selection as it was,
    and typing, Backspace and Ctrl+V work at once: after OK by the mouse the
    box took no keys until the focus moved, and after Ctrl+A and a double
    click beside the box its selection, and the next paste, were lost."""
    closes = {"Enter": lambda: page.keys(Keys.ENTER), "Escape": lambda: page.keys(Keys.ESCAPE),
              "OK": page.click_ok}
    for close, disturbed in itertools.product(closes, (False, True)):
        how = "closed by %s%s" % (close, " after Ctrl+A and a double click" if disturbed else "")
        page.open(alone)
        page.type_into("Edit10", "ab")
        page.chord(Keys.CONTROL, "a")
        page.chord(Keys.CONTROL, "c")
        page.type_into("Edit2", "12 34")
        page.chord(Keys.SHIFT, Keys.LEFT)
        page.chord(Keys.SHIFT, Keys.LEFT)
        page.alt_shift("E")
        page.chord(Keys.SHIFT, "e")
        check(page.dialog_open(), "the error box is up, to be " + how)
        if disturbed:
            page.chord(Keys.CONTROL, "a")
            dialog = page.driver.find_element(By.CSS_SELECTOR, "dialog")
            (page.actions().move_to_element_with_offset(dialog, 0, dialog.size["height"] // 2 + 40)
             .double_click().perform())
        closes[close]()
        check(not page.dialog_open(), "the error box " + how)
        expect([page.active(), page.js("const e = document.activeElement;"
                                       "return [e.selectionStart, e.selectionEnd,"
                                       " e.selectionDirection]")],
               ["Edit2", [3, 5, "backward"]], "the box and its selection, " + how)
        page.chord(Keys.CONTROL, "v")
        page.keys(Keys.BACKSPACE, "9")
        expect(page.value("Edit2"), "12 a9", "Ctrl+V, Backspace and typing, " + how)


def keyboard(page, _):
    """Tab cycle, select-all on Tab and not on a click, the declared menu keys,
    arrows, Escape, and the focus after a command."""
    expect(page.active(), "edit1", "the focus at start")
    seen = [page.active()]
    for _ in BOX_NAMES:
        page.keys(Keys.TAB)
        seen.append(page.active())
    expect(seen, BOX_NAMES + ["edit1"], "Tab through the boxes, wrapping")
    page.chord(Keys.SHIFT, Keys.TAB)
    expect(page.active(), "Edit13", "Shift+Tab from the first box")
    page.type_into("Edit13", "12 34")
    page.chord(Keys.SHIFT, Keys.TAB)
    page.keys(Keys.TAB)
    expect(page.selection("Edit13"), [0, 5], "the selection of a box entered by Tab")
    page.keys(Keys.TAB)
    page.click("Edit13")
    start, end = page.selection("Edit13")
    check(start == end, "a click selects nothing: %r" % [start, end])
    # Declared keys: the bar's at once, a menu's once it has opened.
    for bar, caption, letter, entries in MENUS:
        expect(page.js("return document.getElementById(arguments[0]).getAttribute("
                       "'aria-keyshortcuts')", bar), "Alt+Shift+" + letter, bar + "'s keys")
        expect(page.js("return document.querySelector('#' + arguments[0] + ' u').textContent",
                       bar).upper(), letter, bar + "'s underlined letter")
        page.alt_shift(letter)
        expect(page.active(), entries[0][0], "Alt+Shift+%s opens %s" % (letter, caption))
        for ident, _, key, _ in entries:
            expect(page.js("return document.getElementById(arguments[0]).getAttribute("
                           "'aria-keyshortcuts')", ident), key, ident + "'s keys")
            expect(page.js("return document.querySelector('#' + arguments[0] + ' u')"
                           ".textContent", ident).upper(), key, ident + "'s underlined letter")
        if bar == "egytomb1":
            page.shot("menu")
        page.keys(Keys.ESCAPE)
        expect(page.active(), "Edit13", "Escape gives the focus back")
    # Arrows: down wraps, right goes to the next bar's menu, Enter chooses.
    page.click("Edit3")
    page.alt_shift("E")
    page.keys(Keys.ARROW_UP)
    expect(page.active(), "megszamlalas1", "Up from the first entry")
    page.keys(Keys.ARROW_RIGHT, Keys.ARROW_DOWN)
    expect(page.active(), "metszet1", "Right, then Down")
    page.keys(Keys.ARROW_LEFT, Keys.ARROW_LEFT, Keys.ENTER)
    expect(page.value("Edit9"), page.value("Edit9"), "")
    check(page.value("Edit9") != "", "Left twice, Enter: the sorting ran")
    expect(page.active(), "Edit3", "the focus after a command")
    # The mouse: the bar's entry opens, another closes it, a press outside too.
    page.click("tobbtomb1")
    expect(page.js("return document.getElementById('tobbtomb1-menu').hidden"), False,
           "a click opens a menu")
    page.click("Label1")
    expect(page.js("return document.getElementById('tobbtomb1-menu').hidden"), True,
           "a click outside closes it")
    expect(page.active(), "Edit3", "the focus after closing by a click on a label")
    # Presses on what takes no focus leave it in the box.
    page.click("Form1-caption")
    page.actions().move_by_offset(0, -60).click().perform()  # the page's background
    page.click("Label6")
    expect(page.active(), "Edit3", "the focus after clicks on the title bar, the page, a label")
    page.keys("7")
    expect(page.value("Edit3")[-1:], "7", "typing goes on in the box")
    text_under_menu(page)


def text_under_menu(page):
    """While a menu is open, what an input method composes or commits reaches no box
    beneath, nor do letters that choose nothing or undo: the menu stays on the entry the
    keys left it on, and the box gets the focus back with its caret."""
    cdp = page.browser.cdp if page.chromium else None
    cases = [
        ("a composition", lambda: cdp("Input.imeSetComposition", text="x", selectionStart=1,
                                      selectionEnd=1)),
        ("a composition committed", lambda: (
            cdp("Input.imeSetComposition", text="xy", selectionStart=2, selectionEnd=2),
            cdp("Input.insertText", text="xy"))),
        ("an input method's text", lambda: cdp("Input.insertText", text="x")),
        ("letters that choose nothing", lambda: page.keys("xq")),
        ("Ctrl+Z", lambda: page.chord(Keys.CONTROL, "z")),
    ]
    if not page.chromium:  # an input method's events come over DevTools only
        cases = cases[3:]
    page.type_into("Edit2", "10")
    page.choose("eldontes1")
    expect(page.value("Edit3"), "nincs ilyen elem", "the decision on 10")
    page.type_into("Edit10", "12 34")
    for box, caret in (("Edit10", 2), ("Edit3", 0)):  # typed in, and a result
        for what, act in cases:
            page.click(box)
            page.keys(Keys.HOME, *[Keys.ARROW_RIGHT] * caret)
            before = page.values()
            page.alt_shift("T")
            page.keys(Keys.ARROW_DOWN)
            act()
            expect([page.active(), page.expanded()], ["metszet1", ["tobbtomb1"]],
                   "the menu after %s over %s" % (what, box))
            page.keys(Keys.ESCAPE)
            expect(page.values(), before, "the boxes after %s in a menu over %s" % (what, box))
            expect([page.active(), page.selection(box)], [box, [caret, caret]],
                   "the focus back in %s after %s" % (box, what))


def device_pixels(scale):
    """The first and the last device pixel of a span of CSS pixels at `scale`, in CSS
    pixels: where a mouse on such a screen presses (the products less a rounding
    error)."""
    return (lambda v: math.ceil(v * scale - 1e-6) / scale,
            lambda v: (math.ceil(v * scale - 1e-6) - 1) / scale)


def beside_boxes(page, scale):
    """Places that take no focus, at the edges of what lies there: (what, x, y)."""
    first, last = device_pixels(scale)
    rects = page.js(
        "const rect = e => { const r = e.getBoundingClientRect();"
        " return [r.left, r.top, r.right, r.bottom]; };"
        "const of = id => rect(document.getElementById(id));"
        "return [[...document.querySelectorAll('.label')].map(e => [e.id, rect(e)]),"
        " rect(document.querySelector('.client')), rect(document.querySelector('.menubar')),"
        " of('rendezes1'), of('Form1-caption'), of('Form1')]")
    labels, client, bar, entry, caption, frame = rects

    def middle(a, b):
        return (a + b) / 2
    places = []
    for ident, (left, top, right, bottom) in labels + [("the client area", client)]:
        places += [("the last row of " + ident, middle(left, right), last(bottom)),
                   ("the last column of " + ident, last(right), middle(top, bottom))]
    places += [("the menu bar right of rendezes", middle(entry[2], bar[2]), middle(bar[1], bar[3])),
               ("the title bar", middle(caption[0], caption[2]), middle(caption[1], caption[3])),
               ("the line under the title bar", middle(caption[0], caption[2]), first(caption[3]))]
    # The frame's edge, 4 px wide: its outer and inner device pixel on each side.
    left, top, right, bottom = frame
    for side, pixels in (("left", (first(left), last(left + 4))),
                         ("right", (last(right), first(right - 4))),
                         ("top", (first(top), last(top + 4))),
                         ("bottom", (last(bottom), first(bottom - 4)))):
        for at in pixels:
            places.append(("the frame's %s edge" % side,) + (
                (at, middle(top, bottom)) if side in ("left", "right") else (middle(left, right), at)))
    # Where a label runs under its box, the box is there.
    return [p for p in places if page.js(
        "return document.elementFromPoint(arguments[0], arguments[1]).tagName", p[1], p[2]) != "INPUT"]


def pointer(page, _):
    """The mouse: an open menu follows the pointer when it moves, and only then; presses
    beside the boxes leave the focus in its box at 100, 125 and 150 %."""
    # Moving between the bar's entries switches the open menu; onto an entry, focuses it.
    page.click("egytomb1")
    for ident, focused, menu in (("tobbtomb1", "unio1", "tobbtomb1"),
                                 ("metszet1", "metszet1", "tobbtomb1"),
                                 ("rendezes1", "buborek1", "rendezes1"),
                                 ("egytomb1", "osszegzes1", "egytomb1")):
        page.actions().move_to_element(page.element(ident)).perform()
        expect([page.active(), page.expanded()], [focused, [menu]], "the pointer moved onto " + ident)
    page.keys(Keys.ESCAPE)
    # The pointer resting on "tobb tomb" while the error box is up: Chromium
    # sends it an enter in the frame after the box closed, which may come
    # after the menu the next keys opened.
    page.type_into("Edit2", "")
    page.type_into("Edit10", "1")
    # The burst needs DevTools: other engines' drivers wait for each event.
    for closing in ("Enter", "Escape") if page.chromium else ():
        page.type_into("Edit4", "")
        page.type_into("Edit12", "")
        page.actions().move_to_element(page.element("tobbtomb1")).perform()
        page.choose("eldontes1")  # of the empty searched value
        check(page.dialog_open(), "the error box is up")
        page.burst(CDP_KEYS[closing] + ALT_SHIFT_E)
        page.frames()  # the enter has come
        expect([page.active(), page.expanded()], ["osszegzes1", ["egytomb1"]],
               "the menu opened after %s closed the box, the pointer resting" % closing)
        page.keys("m")
        check(page.value("Edit4").isdigit() and page.value("Edit12") == "",
              "Alt+Shift+E, M after %s ran max elem: %r, metszet: %r"
              % (closing, page.value("Edit4"), page.value("Edit12")))
        page.keys(Keys.ESCAPE)  # a menu a wrong command left open
    # Presses beside the boxes, on the device pixel at the edges of what lies
    # there, where a mouse event's place, rounded to whole CSS pixels, falls
    # past it.
    frame = page.element("Form1")
    # WebKitGTK's driver sets no device scale: 100 % alone there.
    for scale in page.browser.scales:
        page.browser.viewport(WIDTH, HEIGHT, scale)
        page.click("Edit3")
        for what, x, y in beside_boxes(page, scale):
            page.press_at(x, y)
            if not expect(page.active(), "Edit3", "the focus after a press on %s (%g, %g) at %d %%"
                          % (what, x, y, scale * 100)):
                page.click("Edit3")
        # After them the keys still go where they went: Tab from the box, the
        # menu's keys.
        page.keys(Keys.TAB)
        expect(page.active(), "Edit4", "Tab after the presses at %d %%" % (scale * 100))
        page.chord(Keys.SHIFT, Keys.TAB)
        page.alt_shift("E")
        expect(page.active(), "osszegzes1", "Alt+Shift+E after the presses at %d %%" % (scale * 100))
        page.keys(Keys.ESCAPE)
        expect(page.active(), "Edit3", "Escape after the presses at %d %%" % (scale * 100))
        # With a menu open, a press on the bar's empty end closes it, as on
        # the desktop, and gives the focus back to its box.
        what, x, y = next(p for p in beside_boxes(page, scale) if p[0].startswith("the menu bar"))
        page.click("egytomb1")
        page.press_at(x, y)
        expect([page.active(), page.expanded()], ["Edit3", []],
               "a press on %s with a menu open at %d %%" % (what, scale * 100))
        # A box still takes the focus, and the resizer still resizes.
        box = page.js("const r = document.getElementById('Edit9').getBoundingClientRect();"
                      "return [r.left + r.width / 2, r.top + r.height / 2]")
        page.press_at(*box)
        expect(page.active(), "Edit9", "a press on a box at %d %%" % (scale * 100))
        last = device_pixels(scale)[1]
        corner = page.js("const r = arguments[0].getBoundingClientRect();"
                         "return [r.right - 4, r.bottom - 4]", frame)
        x, y = last(corner[0] - 2), last(corner[1] - 2)
        for step, size in ((-100, [430, 376]), (100, [530, 476])):
            page.drag(x, y, x + step, y + step)
            x, y = x + step, y + step
            expect(page.js("const r = arguments[0].getBoundingClientRect();"
                           "return [r.width, r.height]", frame), size,
                   "the frame resized by its corner at %d %%" % (scale * 100))
        expect(page.active(), "Edit9", "the focus after resizing at %d %%" % (scale * 100))
        page.shot("pointer-%d" % (scale * 100))
    page.browser.viewport(WIDTH, HEIGHT)


def accessibility(page, _):
    """The tree a screen reader reads: named boxes, the menu's roles and keys,
    the dialog and its text."""
    nodes = page.ax_nodes()
    boxes = [(ax(n, "name"), ax(n, "focused")) for n in nodes if ax(n, "role") == "textbox"]
    captions = {box: caption for _, _, _, caption, box in LABELS.values()}
    expect([b[0] for b in boxes], [captions[b] for b in BOX_NAMES], "the boxes' names")
    expect(boxes[0][1], True, "the first box focused")
    bars = [n for n in nodes if ax(n, "role") == "menubar"]
    expect(len(bars), 1, "one menu bar")
    items = [(ax(n, "name"), ax(n, "keyshortcuts"), ax(n, "expanded"))
             for n in nodes if ax(n, "role") == "menuitem"]
    expect(items, [(m[1], "Alt+Shift+" + m[2], False) for m in MENUS], "the bar's entries")
    page.alt_shift("T")
    nodes = page.ax_nodes()
    menus = [ax(n, "name") for n in nodes if ax(n, "role") == "menu"]
    expect(menus, ["tobb tomb"], "the open menu")
    items = [(ax(n, "name"), ax(n, "keyshortcuts"), ax(n, "focused"))
             for n in nodes if ax(n, "role") == "menuitem"]
    expect(items[3:], [("unio", "U", True), ("metszet", "M", None),
                       ("osszefuttatas", "O", None)], "the open menu's entries")
    page.keys(Keys.ESCAPE)
    page.type_into("Edit10", "1 z2")
    page.choose("unio1")
    nodes = page.ax_nodes()
    dialogs = [n for n in nodes if ax(n, "role") == "alertdialog"]
    if expect(len(dialogs), 1, "one alert dialog"):
        expect(ax(dialogs[0], "name"), "tetelek", "the dialog's name")
        expect((ax(dialogs[0], "description") or "").translate(ISOLATES),
               "'z2' is not a valid integer value.", "the dialog's description")
        expect(ax(dialogs[0], "modal"), True, "the dialog is modal")
    buttons = [(ax(n, "name"), ax(n, "focused")) for n in nodes if ax(n, "role") == "button"]
    expect(buttons, [("OK", True)], "the dialog's button")
    page.keys(Keys.ENTER)


def longinput(page, _):
    """Long input: 200 digits are shown whole; a megabyte typed into a box at
    once (as an input method commits it) stays in the box, and a command on
    it shows the message's two ends with the count left out between, in a
    box inside the page, and copies the whole message; the page goes on."""
    page.click("Edit2")
    page.browser.insert_text("9" * 200)
    page.choose("megszamlalas1")
    text = page.js("return document.getElementById('errorbox-text').textContent").translate(ISOLATES)
    expect(text, "'" + "9" * 200 + "' is not a valid integer value.", "200 digits shown whole")
    page.keys(Keys.ENTER)
    page.chord(Keys.CONTROL, "a")
    page.keys(Keys.DELETE)
    megabyte = "12345678" * (1 << 17)
    page.browser.insert_text(megabyte)
    # WebKit keeps the first 524 288 characters of what comes into a box: its own cap.
    kept = megabyte[:WEBKIT_CAP] if page.browser.engine == "webkit" else megabyte
    expect(page.js("return document.getElementById('Edit2').value.length"), len(kept),
           "the box's length")
    page.choose("megszamlalas1")
    check(page.dialog_open(), "the error box is up")
    text = page.js("return document.getElementById('errorbox-text').textContent").translate(ISOLATES)
    check(len(text) < 3200 and text.startswith("'1234") and " characters left out " in text and
          text.endswith(kept[-4:] + "' is not a valid integer value."),
          "the shortened message: %r" % text[:200])
    # The count left out is that of what the box kept: the two ends shown and
    # the count make up the whole message, but for the marks between.
    left_out = re.search(r"(\d+) characters left out ", text)
    shown = sum(c.isdigit() for c in text) - len(left_out[1]) if left_out else 0
    check(left_out and int(left_out[1]) == len(kept) - shown,
          "the count left out of the box's %d characters: %r, %d digits shown"
          % (len(kept), left_out and left_out[0], shown))
    inside = page.js("const r = document.querySelector('dialog').getBoundingClientRect();"
                     "return r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight")
    check(inside, "the error box inside the page")
    page.shot("errorbox-long")
    page.chord(Keys.CONTROL, "c")
    copied = page.clipboard()
    rule = "-" * 27 + "\n"
    check(copied == rule + "tetelek\n" + rule + "'" + kept + "' is not a valid integer value.\n"
          + rule + "OK\n" + rule, "Ctrl+C copies the whole message: %d characters, %r"
          % (len(copied), copied[:100]))
    page.keys(Keys.ENTER)
    expect(page.value("Edit5"), "", "the count box")
    page.chord(Keys.CONTROL, "a")
    page.keys(Keys.DELETE, "3")
    page.choose("megszamlalas1")
    check(page.value("Edit5").isdigit(), "a command after it")


def editing(page, _):
    """Undo stays in its box: Ctrl+Z undid the last edit of whichever box was
    edited last (the browser keeps one history for the page) and moved the
    focus there. Each box undoes its own last edit whole, a second undo redoes
    it, and nothing else changes. What a box holds reaches the program as it
    is: a lone half of a surrogate pair is quoted as U+FFFD, not merged with
    the character after it."""
    boxes = page.values()

    def after(what, active, **changed):
        boxes.update(changed)
        expect([page.active(), page.values()], [active, boxes], what)

    page.click("Edit2")
    page.keys("12")
    page.click("Edit10")
    page.keys("34")
    page.click("Edit2")
    page.chord(Keys.CONTROL, "z")
    after("Ctrl+Z in a box after typing in another", "Edit2", Edit2="", Edit10="34")
    page.chord(Keys.CONTROL, "z")
    after("Ctrl+Z again redoes", "Edit2", Edit2="12")
    expect(page.selection("Edit2"), [2, 2], "the caret after the redo")
    page.chord(Keys.CONTROL, "y")
    after("Ctrl+Y", "Edit2", Edit2="")
    (page.actions().key_down(Keys.CONTROL).key_down(Keys.SHIFT).send_keys("z")
     .key_up(Keys.SHIFT).key_up(Keys.CONTROL).perform())
    after("Ctrl+Shift+Z", "Edit2", Edit2="12")
    # The page's own undo, as the context menu gives it: the editing command,
    # here sent with a key that is no shortcut (CDP).
    for text in ("", "12") if page.chromium else ():
        page.browser.cdp("Input.dispatchKeyEvent", type="rawKeyDown", key="F24", code="F24",
                         windowsVirtualKeyCode=135, commands=["undo"])
        page.browser.cdp("Input.dispatchKeyEvent", type="keyUp", key="F24", code="F24",
                         windowsVirtualKeyCode=135)
        after("the page's undo command", "Edit2", Edit2=text)
    page.click("Edit10")
    page.chord(Keys.CONTROL, "z")
    after("Ctrl+Z in the other box", "Edit10", Edit10="")
    # A run of typing is one edit; a move of the caret ends it.
    page.keys("56", Keys.LEFT, "7")
    page.chord(Keys.CONTROL, "z")
    after("a run ended by a move", "Edit10", Edit10="56")
    expect(page.selection("Edit10"), [1, 1], "the caret where the run began")
    # A cut in one box and a paste in another are each their box's edit.
    page.chord(Keys.CONTROL, "a")
    page.chord(Keys.CONTROL, "x")
    page.click("Edit12")
    page.chord(Keys.CONTROL, "v")
    page.keys("8")
    page.chord(Keys.CONTROL, "z")
    after("typing after a paste is an edit of its own", "Edit12", Edit10="", Edit12="56")
    page.click("Edit10")
    page.chord(Keys.CONTROL, "z")
    after("the cut undone", "Edit10", Edit10="56")
    expect(page.selection("Edit10"), [0, 2], "the cut text back selected")
    # An input method's composition is typing like any (its events come
    # over DevTools only).
    page.click("Edit13")
    if page.chromium:
        page.browser.cdp("Input.imeSetComposition", text="k", selectionStart=1, selectionEnd=1)
        page.browser.cdp("Input.imeSetComposition", text="ka", selectionStart=2, selectionEnd=2)
        page.browser.cdp("Input.insertText", text="\u304b")
        after("a composition committed", "Edit13", Edit13="\u304b")
        page.chord(Keys.CONTROL, "z")
        after("the composition undone", "Edit13", Edit13="")
    # What the program or a script wrote cannot be undone.
    page.type_into("Edit2", "3")
    page.choose("megszamlalas1")
    boxes = page.values()
    page.click("Edit5")
    page.chord(Keys.CONTROL, "z")
    after("Ctrl+Z in a box the program wrote", "Edit5")
    page.js("document.getElementById('Edit11').value = 'zz'")
    boxes["Edit11"] = "zz"
    page.click("Edit11")
    page.chord(Keys.CONTROL, "z")
    after("Ctrl+Z in a box a script wrote", "Edit11")
    page.click("Edit2")
    page.chord(Keys.CONTROL, "z")
    after("the box the program read undoes its own", "Edit2", Edit2="12")
    # Where no box has the focus, Ctrl+Z changes nothing.
    page.type_into("Edit2", "x")
    page.choose("megszamlalas1")
    page.chord(Keys.CONTROL, "z")
    check(page.dialog_open(), "the error box stays up after Ctrl+Z")
    page.keys(Keys.ESCAPE)
    page.alt_shift("T")
    page.chord(Keys.CONTROL, "z")
    expect(page.active(), "unio1", "the menu keeps the focus after Ctrl+Z")
    page.keys(Keys.ESCAPE)
    after("Ctrl+Z in the error box and in a menu", "Edit2", Edit2="x")

    # Values only a script can put there.
    for held, quoted in (("\ud800" "5", "\ufffd" "5"), ("7\ud83d", "7\ufffd"),
                         ("\udc00", "\ufffd"), ("\udc00\ud800", "\ufffd\ufffd"),
                         ("\U0001f600", "\U0001f600"), ("\ud800\U0001f600", "\ufffd\U0001f600")):
        page.js("document.getElementById('Edit2').value = " + json.dumps(held))
        page.choose("megszamlalas1")
        expect(page.text("document.getElementById('errorbox-text').textContent")
               .translate(ISOLATES), "'%s' is not a valid integer value." % quoted,
               "the message on %s" % ascii(held))
        page.keys(Keys.ENTER)
        expect(page.text("document.getElementById('Edit2').value"), held, "the box's text")


def paste(page, _):
    """A paste by Ctrl+V and a drop keep the first line of their text, a line
    ending at CR, LF or a NUL; undo takes them back; the command reads what
    the box kept."""
    ordered, _, _ = revealed_sequence(page)
    def copied(text):
        expect(page.clipboard(text), "ok", "the clipboard takes %r" % text)

    # pasted | the box holds
    for pasted, kept in (("7\n8", "7"), ("12\r\n34\n56", "12"), ("\n7", ""), ("1\x002", "1"),
                         ("8\r", "8"), (" 5", " 5")):
        page.type_into("Edit5", "x")
        page.type_into("Edit2", "ab")
        copied(pasted)
        page.chord(Keys.CONTROL, "a")
        page.chord(Keys.CONTROL, "v")
        expect(page.value("Edit2"), kept, "the box after a paste of %r" % pasted)
        page.choose("megszamlalas1")
        message = page.dialog_open() and page.js(
            "return document.getElementById('errorbox-text').textContent").translate(ISOLATES)
        if message:
            page.keys(Keys.ENTER)
        if kept.strip():
            expect(message, False, "the error box after a paste of %r" % pasted)
            expect(page.value("Edit5"), str(ordered.count(int(kept))), "the count of %r" % kept)
        else:
            expect(message, "'' is not a valid integer value.",
                   "the error box after a paste of %r" % pasted)
        page.chord(Keys.CONTROL, "z")
        expect(page.value("Edit2"), "ab", "undo of a paste of %r" % pasted)

    # A leading byte order mark stays with the line kept, and with the text
    # undo and redo give back (Emscripten's own conversion drops it).
    page.type_into("Edit2", "ab")
    copied("\ufeff9\n1")
    page.chord(Keys.CONTROL, "a")
    page.chord(Keys.CONTROL, "v")
    expect(page.value("Edit2"), "\ufeff9", "the box after a paste of a line with a byte order mark")
    page.chord(Keys.CONTROL, "z")
    page.chord(Keys.CONTROL, "z")
    expect(page.value("Edit2"), "\ufeff9", "its paste undone and redone")

    # Dropped from elsewhere at either end of the box's text: a drop from
    # another program comes over DevTools only.
    if not page.chromium:
        return
    rect = page.js("const r = document.getElementById('Edit2').getBoundingClientRect();"
                   "return [r.left, r.right, r.top + r.height / 2]")
    for x, dropped, kept in ((rect[0] + 3, "12\r\n34", "12ab"), (rect[1] - 3, "7\n8", "ab7")):
        page.type_into("Edit2", "ab")
        page.click("Edit3")
        data = {"items": [{"mimeType": "text/plain", "data": dropped}], "dragOperationsMask": 1}
        for kind in ("dragEnter", "dragOver", "drop"):
            page.browser.cdp("Input.dispatchDragEvent", type=kind, x=x, y=rect[2], data=data)
        expect(page.value("Edit2"), kept, "the box after a drop of %r" % dropped)
        expect(page.active(), "Edit2", "the focus after a drop")
        page.chord(Keys.CONTROL, "z")
        expect(page.value("Edit2"), "ab", "undo of a drop")


def sequences(page, alone):
    """Each opening draws its own sequence."""
    seen = set()
    for _ in range(3):
        page.open(alone)
        ordered, distinct, first = revealed_sequence(page)
        seen.add((tuple(ordered), tuple(distinct)))
    check(len(seen) > 1, "three openings drew one sequence: %r" % seen)


# Viewports: (name, CSS width, height, device pixels per CSS pixel, a phone's, touch).
SCREENS = [("phone", 360, 740, 3, True, True), ("narrow", 320, 568, 2, True, True),
           ("laptop-200", 683, 384, 2, False, False)]
DESIGNED_FRAME = [200, 106, 730, 582]
MAXIMIZE, RESTORE = "Teljes meret", "Elozo meret"  # the title bar's button, as it offers


def inside(rect, width, height):
    return rect[0] >= 0 and rect[1] >= 0 and rect[2] <= width and rect[3] <= height


def accessible_name(element):
    """The element's name as the browser computes it for a screen reader; its label
    where the driver cannot ask."""
    try:
        return element.accessible_name
    except WebDriverException:
        return element.get_attribute("aria-label")


def frame_state(page):
    """The frame's rectangle and what its title bar's button offers."""
    button = page.driver.find_element(By.CSS_SELECTOR, "#Form1 .caption button")
    return [page.rect("Form1"), accessible_name(button)]


def small_screen(page, alone, name, width, height, scale, mobile, touch):
    """On a small viewport the page is at scale 1 and the window opens maximised: its
    text at its size, its layout as designed, its client area scrolling to the rest, the
    page not; menus opened by keys and the error box wholly in view."""
    if not page.screen(width, height, scale, mobile, touch):
        # A desktop browser's window of that size: no phone's rules, a fine pointer.
        print("%s in %s: its viewport alone, without a phone's rules or touch"
              % (name, page.engine))
        touch = False
    page.open(alone)  # the window opens at this size
    if page.js("return innerWidth") != width:
        # MiniBrowser's window has a least width of its own, wider than a phone.
        print("%s in %s: no viewport %d px wide" % (name, page.engine, width))
        return
    expect(page.js("return [innerWidth, innerHeight, visualViewport.scale]"),
           [width, height, 1], "the page's viewport and scale on the %s" % name)
    expect(frame_state(page), [[0, 0, width, height], RESTORE],
           "the window opened maximised on the %s" % name)
    expect(page.js("const e = document.getElementById('Label1');"
                   "return [getComputedStyle(e).fontSize, e.getBoundingClientRect().height]"),
           ["11px", 13], "a label's text on the %s" % name)
    for ident, left, top, width_ in BOXES:
        expect(page.js("const e = document.getElementById(arguments[0]);"
                       "return [e.offsetLeft, e.offsetTop, e.offsetWidth, e.offsetHeight]", ident),
               [left, top, width_, 21], "%s on the %s" % (ident, name))
    expect(page.js("const r = document.documentElement;"
                   "return [r.scrollWidth <= r.clientWidth, r.scrollHeight <= r.clientHeight]"),
           [True, True], "the page does not scroll on the %s" % name)
    # The client area's own scroll bars reach the controls' extent.
    client = page.js("const c = document.querySelector('.client'), r = c.getBoundingClientRect();"
                     "return [r.left + r.width / 2, r.top + r.height / 2, c.clientWidth,"
                     " c.clientHeight]")
    page.wheel(int(client[0]), int(client[1]), 2000, 2000)
    expect(page.js("const c = document.querySelector('.client');"
                   "return [c.scrollLeft + c.clientWidth, c.scrollTop + c.clientHeight]"),
           [max(481, client[2]), max(373, client[3])],
           "the client area scrolled to its end on the %s" % name)
    ends = [page.rect("Edit6")[2], page.rect("Edit13")[3]]
    check(ends[0] <= width and ends[1] <= height, "the right and bottom ends of the controls"
          " %r in view once scrolled to on the %s" % (ends, name))
    page.shot(name + "-scrolled")
    page.js("const c = document.querySelector('.client'); c.scrollLeft = c.scrollTop = 0")
    # Bar entries and menu rows: a finger's target with a coarse pointer.
    rows = 24 if touch else (19, 17)
    for bar, caption, letter, entries in MENUS:
        page.alt_shift(letter)
        menu = page.rect(bar + "-menu")
        focused = page.js("const r = document.activeElement.getBoundingClientRect();"
                          "return [document.activeElement.id, r.left, r.top, r.right, r.bottom]")
        expect(focused[0], entries[0][0], "Alt+Shift+%s on the %s" % (letter, name))
        check(inside(menu, width, height) and inside(focused[1:], width, height),
              "%s's menu %r and its focused entry %r in view on the %s"
              % (caption, menu, focused[1:], name))
        heights = [page.rect(bar)[3] - page.rect(bar)[1], focused[4] - focused[2]]
        if touch:
            check(min(heights) >= rows, "the bar entry and menu row of %s on the %s: %r"
                  % (caption, name, heights))
        else:
            expect(heights, list(rows), "the bar entry and menu row of %s on the %s"
                   % (caption, name))
        if bar == "rendezes1":
            page.shot(name + "-menu")
        page.keys(Keys.ESCAPE)
    page.type_into("Edit2", "9" * 80)
    page.choose("megszamlalas1")
    check(page.dialog_open() and inside(page.js(
        "const r = document.querySelector('dialog').getBoundingClientRect();"
        "return [r.left, r.top, r.right, r.bottom]"), width, height),
        "the error box in view on the %s" % name)
    page.shot(name + "-errorbox")
    page.keys(Keys.ENTER)
    expect(page.active(), "Edit2", "the focus after the error box on the %s" % name)


def maximise_restore(page):
    """The title bar's button maximises the window to the viewport, which it then follows,
    and restores its designed place and size; a double click on the title bar does the
    same. The button is a named button out of the Tab cycle, taking no focus."""
    page.click("Edit3")
    button = page.driver.find_element(By.CSS_SELECTOR, "#Form1 .caption button")
    expect([button.tag_name, accessible_name(button), button.get_attribute("tabIndex")],
           ["button", MAXIMIZE, "-1"], "the maximise button")
    expect(frame_state(page), [DESIGNED_FRAME, MAXIMIZE], "the window as it opened")
    page.actions().move_to_element(button).click().perform()
    expect(frame_state(page), [[0, 0, WIDTH, HEIGHT], RESTORE], "maximised by its button")
    expect(page.active(), "Edit3", "the focus after maximising")
    page.shot("maximised")
    page.screen(900, 600)
    expect(page.rect("Form1"), [0, 0, 900, 600], "the maximised window after the viewport shrank")
    page.screen(WIDTH, HEIGHT)
    page.keys(Keys.TAB)
    expect(page.active(), "Edit4", "Tab in a maximised window")
    page.actions().move_to_element(button).click().perform()
    expect(frame_state(page), [DESIGNED_FRAME, MAXIMIZE], "restored by its button")
    page.actions().double_click(page.element("Form1-caption")).perform()
    expect(frame_state(page)[1], RESTORE, "a double click on the title bar maximises")
    page.actions().double_click(page.element("Form1-caption")).perform()
    expect([frame_state(page)[0], page.active()], [DESIGNED_FRAME, "Edit4"],
           "a second double click restores")
    # The Tab cycle leaves the button out.
    page.click("Edit13")
    page.keys(Keys.TAB)
    expect(page.active(), "edit1", "Tab from the last box")


def dragging(page):
    """The title bar moves the window within the page; a restore after a maximise brings
    back where it was moved."""
    caption = page.element("Form1-caption")
    page.click("Edit2")
    page.actions().drag_and_drop_by_offset(caption, -150, 60).perform()
    expect(page.rect("Form1"), [50, 166, 580, 642], "the window dragged by its title bar")
    expect(page.active(), "Edit2", "the focus after dragging")
    # Held at its middle and taken to the viewport's corner.
    held = page.rect("Form1-caption")
    held = [int((held[0] + held[2]) / 2), int((held[1] + held[3]) / 2)]
    page.actions().drag_and_drop_by_offset(caption, 2 - held[0], 2 - held[1]).perform()
    expect(page.rect("Form1")[:2], [0, 0], "dragged past the page's corner")
    page.actions().drag_and_drop_by_offset(caption, 200, 106).perform()
    button = page.driver.find_element(By.CSS_SELECTOR, "#Form1 .caption button")
    page.actions().move_to_element(button).click().perform()
    page.actions().drag_and_drop_by_offset(caption, 50, 50).perform()
    expect(page.rect("Form1"), [0, 0, WIDTH, HEIGHT], "a maximised window stays")
    page.actions().move_to_element(button).click().perform()
    expect(page.rect("Form1"), DESIGNED_FRAME, "the window restored where it was dragged")


def menus_follow(page):
    """On the laptop at 200 % with the window restored (the page scrolls), a menu opened
    by keys stays with its entry when the page scrolls or the viewport changes; at 320 px
    a menu whose entry is out of view opens wholly in view, its focused entry too."""
    page.screen(683, 384, 2)
    button = page.driver.find_element(By.CSS_SELECTOR, "#Form1 .caption button")
    expect(frame_state(page)[1], RESTORE, "the window maximised on the laptop")
    page.actions().move_to_element(button).click().perform()

    def beside(what):
        entry, menu = page.js("const rect = id => { const r = document.getElementById(id)"
                              ".getBoundingClientRect(); return [r.left, r.top, r.bottom]; };"
                              "return [rect('egytomb1'), rect('egytomb1-menu')]")
        expect(menu[:2], [math.floor(entry[0]), math.floor(entry[2])],
               "the menu under its entry " + what)
    page.alt_shift("E")
    beside("when opened")
    page.wheel(100, 300, 0, 80)
    check(page.js("return scrollY") > 0, "the page scrolled")
    beside("after the page scrolled")
    page.screen(650, 360, 2)
    page.frames()
    beside("after the viewport changed")
    expect(page.active(), "osszegzes1", "the menu keeps the focus")
    page.shot("menu-scrolled")
    page.keys(Keys.ESCAPE)
    page.js("scrollTo(0, 0)")
    page.screen(320, 568, 2)
    page.frames()
    if page.js("return innerWidth") != 320:
        print("menus at 320 px in %s: no viewport that narrow" % page.engine)
        page.screen(WIDTH, HEIGHT)
        return
    page.alt_shift("R")
    menu, focused = page.rect("rendezes1-menu"), page.rect("buborek1")
    check(page.rect("rendezes1")[0] > 320 and inside(menu, 320, 568) and inside(focused, 320, 568),
          "the menu of an entry out of view %r, its focused entry %r, in view at 320 px"
          % (menu, focused))
    page.shot("narrow-restored-menu")
    page.keys(Keys.ESCAPE)
    page.screen(WIDTH, HEIGHT)


def taps(page, alone):
    """A finger on the phone: taps focus a box, open a menu, choose an entry, close the
    error box, and restore and maximise the window; a finger drags the title bar; the page
    stays at scale 1 with the window restored (it was zoomed out to fit it)."""
    if not page.screen(360, 740, 3, True, True):
        return
    page.open(alone)
    page.tap("Edit2")
    expect(page.active(), "Edit2", "a tap on a box")
    page.keys("3")
    page.tap("egytomb1")
    expect(page.expanded(), ["egytomb1"], "a tap on a bar entry")
    page.shot("phone-menu-tapped")
    page.tap("megszamlalas1")
    expect([page.expanded(), page.active()], [[], "Edit2"], "a tap on an entry")
    check(page.value("Edit5").isdigit(), "the count by taps: %r" % page.value("Edit5"))
    page.tap("egytomb1")
    page.tap("egytomb1")
    expect([page.expanded(), page.active()], [[], "Edit2"], "a second tap on the bar entry")
    page.tap("Edit2")
    page.keys("x")
    page.tap("egytomb1")
    page.tap("eldontes1")
    check(page.dialog_open(), "the error box after taps")
    page.tap(page.driver.find_element(By.CSS_SELECTOR, "dialog button"))
    expect([page.dialog_open(), page.active()], [False, "Edit2"], "a tap on OK")
    page.keys(Keys.BACKSPACE, "4")
    expect(page.value("Edit2"), "34", "typing after the error box")
    for state, frame in ((MAXIMIZE, DESIGNED_FRAME), (RESTORE, [0, 0, 360, 740])):
        page.tap(page.driver.find_element(By.CSS_SELECTOR, "#Form1 .caption button"))
        expect([frame_state(page), page.js("return visualViewport.scale")], [[frame, state], 1],
               "a tap on the title bar's button, the page's scale after it")
        if state == MAXIMIZE:
            page.shot("phone-restored")
            # A finger drags the title bar.
            builder = ActionBuilder(page.driver, mouse=PointerInput(interaction.POINTER_TOUCH,
                                                                    "finger"))
            (builder.pointer_action.move_to(page.element("Form1-caption")).pointer_down()
             .move_by(-100, 50).pointer_up())
            builder.perform()
            expect([page.rect("Form1")[:2], page.js("return visualViewport.scale")],
                   [[100, 156], 1], "the window dragged by a finger")
    expect(page.active(), "Edit2", "the focus after the taps on the title bar")
    page.screen(WIDTH, HEIGHT)


def screens(page, alone):
    """Small screens and zoom: a phone, 320 CSS px, a laptop at 200 %; the title bar's
    maximise and restore and its dragging; menus that stay with their entries; taps."""
    page.screen(WIDTH, HEIGHT)
    page.open(alone)  # at the size the desktop's window fits in
    maximise_restore(page)
    dragging(page)
    for screen in SCREENS:
        small_screen(page, alone, *screen)
    menus_follow(page)
    taps(page, alone)
    page.screen(WIDTH, HEIGHT)



# Each element's text and the background under it, from computed colours:
# [foreground, background] as [r, g, b, alpha] and [r, g, b], the element's
# place [left, top, right, bottom] and its forced-color-adjust; "" stands for
# the page's body, the desktop. A colour resolves through a canvas (a
# mix computes to a color() function); a gradient counts by its first stop.
PAIRS_SCRIPT = """
const canvas = document.createElement('canvas');
canvas.width = canvas.height = 1;
const context = canvas.getContext('2d', {willReadFrequently: true});
const rgba = c => {
  context.clearRect(0, 0, 1, 1); context.fillStyle = '#000'; context.fillStyle = c;
  context.fillRect(0, 0, 1, 1);
  const d = context.getImageData(0, 0, 1, 1).data; return [d[0], d[1], d[2], d[3] / 255];
};
const over = (t, u) => [0, 1, 2].map(k => t[k] * t[3] + u[k] * (1 - t[3]));
const backOf = e => {
  const layers = [];
  for (let n = e; n instanceof Element; n = n.parentElement) {
    const s = getComputedStyle(n), stop = /^linear-gradient\((?:[^,(]*,)?\s*((?:rgb|color)[^)]*\))/
      .exec(s.backgroundImage);
    const c = rgba(stop ? stop[1] : s.backgroundColor);
    layers.push(c);
    if (c[3] === 1) break;
  }
  // Under every layer, the page's canvas.
  const probe = document.createElement('div');
  probe.style.color = 'Canvas';
  document.body.append(probe);
  let base = rgba(getComputedStyle(probe).color);
  probe.remove();
  for (const c of layers.reverse()) base = over(c, base);
  return base;
};
return arguments[0].map(id => {
  const e = id ? document.getElementById(id) : document.body, r = e.getBoundingClientRect();
  return [rgba(getComputedStyle(e).color), backOf(e), [r.left, r.top, r.right, r.bottom],
          getComputedStyle(e).forcedColorAdjust || ''];
});
"""


def colours(page, alone):
    """The system's colours, light, dark and forced: the page's scheme follows
    the system's, a dark desktop gives a dark window, and every text the page
    colours reads at 4.5 : 1 or more, by its computed colours and by the
    pixels drawn. In forced colours the open bar entry and the highlighted
    entry keep the palette's highlight (the browser's backplate drew their
    text black on black). Chromium switches its colours while the page runs;
    Firefox and WebKit are started in each (WebKitGTK has no forced colours)."""
    if page.chromium:
        for mode in page.COLOUR_MODES:
            page.set_colours(mode)
            page.frames()
            colours_in(page, mode)
        page.set_colours("light")
        return
    colours_in(page, "light")
    for mode in page.browser.colours_at_start:
        with Browser(os.path.join(page.work, mode), page.engine, colours=mode) as browser:
            other = Page(browser, page.work)
            other.open(alone)
            colours_in(other, mode)
            check(not other.errors(), "console messages in %s colours: %r"
                  % (mode, other.errors()))


def colours_in(page, mode):
    """The page's colours in one of the system's, measured."""
    if not (mode == "forced" and page.engine == "firefox"):  # no page style computes there
        expect(page.js("return getComputedStyle(document.documentElement).colorScheme"),
               "light dark", "the page's colour scheme")
    # Beside the open menu, not under it; the error box's message on its own.
    with_menu = {"Label5": "a label", "Edit5": "a box's text", "tobbtomb1": "a bar entry",
                 "egytomb1": "the open bar entry", "osszegzes1": "the highlighted entry",
                 "eldontes1": "an entry", "Form1-caption": "the title bar"}
    in_errorbox = {"errorbox-text": "the error box's message"}
    page.type_into("Edit5", "12a")
    page.type_into("Edit2", "12a")

    def measure(texts, shot):
        measured = page.js(PAIRS_SCRIPT, list(texts) + [""])
        page.shot(shot)
        rows = contrast.png_pixels(page.driver.get_screenshot_as_png())
        return {ident: pair + [rows] for ident, pair in zip(list(texts) + [""], measured)}

    name = "colours-" + mode.replace(" ", "-")
    page.alt_shift("E")
    measured = measure(with_menu, name)
    page.keys(Keys.ESCAPE)
    page.choose("megszamlalas1")
    measured.update(measure(in_errorbox, name + "-errorbox"))
    page.keys(Keys.ENTER)
    # Firefox's forced palette gives its highlight in the desktop theme's
    # colours (GTK's Adwaita, 3.77 : 1), which no page can change: there the
    # highlighted texts are checked to be in the palette's pair.
    palette = mode == "forced" and page.engine == "firefox"
    if palette:
        pair = page.js(
            "const p = document.createElement('div'); document.body.append(p);"
            "const c = n => { p.style.color = n;"
            "  return getComputedStyle(p).color.match(/\\d+/g).slice(0, 3).map(Number); };"
            "const pair = [c('HighlightText'), c('Highlight')]; p.remove(); return pair")
        highlight = contrast.contrast(*pair)
    figures = []
    for ident, what in dict(with_menu, **in_errorbox).items():
        foreground, background, rect, adjust, rows = measured[ident]
        computed = contrast.contrast(contrast.over(foreground, background), background)
        inset = [rect[0] + 1, rect[1] + 1, rect[2] - 1, rect[3] - 1]
        if ident == "Form1-caption":  # the caption's own text, at the gradient's start
            inset[2] = inset[0] + 40
        _, drawn = contrast.drawn_contrast(rows, inset)
        figures.append("%s %.2f (drawn %.2f)" % (what, computed, drawn))
        if palette:
            # Drawn in the palette whatever the page's style says, which is all
            # that computes: the figures are the pixels'.
            if ident in ("egytomb1", "osszegzes1", "Form1-caption"):
                check(abs(drawn - highlight) < 0.05, "%s in the forced palette's highlight:"
                      " drawn at %.2f : 1, the palette's %.2f" % (what, drawn, highlight))
            else:
                check(drawn >= 4.5, "%s in %s colours drawn at %.2f : 1" % (what, mode, drawn))
            continue
        check(computed >= 4.5, "%s in %s colours: %.2f : 1 (%r on %r)"
              % (what, mode, computed, foreground, background))
        check(drawn >= 4.5, "%s in %s colours drawn at %.2f : 1" % (what, mode, drawn))
        if mode.startswith("forced") and ident in ("egytomb1", "osszegzes1"):
            expect(adjust, "none", "the forced colours' adjustment of " + what)
    print("%s in %s: %s" % (mode, page.engine, ", ".join(figures)), flush=True)
    face = contrast.luminance(measured["Label5"][1])
    desktop = contrast.luminance(measured[""][1])
    if mode == "dark":
        check(face < 0.2 and desktop < 0.2, "a dark window on a dark desktop: luminance"
              " %.2f and %.2f" % (face, desktop))
    elif mode == "light":
        check(face > 0.5, "a light window: luminance %.2f" % face)


class Served:
    """A folder served over HTTP on 127.0.0.1 at a port of its own, for as
    long as a with block runs; its origin."""

    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *_):
            pass

    def __init__(self, folder):
        self.server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(self.Quiet, directory=folder))
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)

    def __enter__(self):
        self.thread.start()
        return "http://127.0.0.1:%d" % self.server.server_address[1]

    def __exit__(self, *_):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join()


HOST_PAGE = """<!doctype html>
<html lang="hu"><head><meta charset="utf-8"><title>lecke</title>
<link rel="icon" href="data:,"></head>
<body style="margin: 8px">
<h1>Tetelek</h1>
<p>Olvasd el a feladatot, majd valaszolj.</p>
<p><input id="before" aria-label="valasz"></p>
<div style="height: 1500px"></div>
<iframe id="lesson" title="tetelek" src="%s" style="width: 800px; height: 640px"></iframe>
<p><input id="after" aria-label="masik valasz"></p>
<div style="height: 600px"></div>
</body></html>
"""


def framed(page, alone):
    """In a learning platform's lesson: the page in a frame from another origin
    below the lesson's text. At load it takes no focus and the host does not
    scroll; the first Tab or press brings the focus to the first box; later a
    press on the window's background, or Tab back into it, brings the keys back
    to the box it remembers, after the pupil typed into a field of the host."""
    host_folder = os.path.join(page.work, "host")
    os.makedirs(host_folder, exist_ok=True)
    driver = page.driver
    # WebKitWebDriver focuses a frame it switches into: there the host, of the
    # page's own origin, watches the frame's window from outside.
    same_origin = page.engine == "webkit"
    with Served(os.path.dirname(alone)) as origin, Served(host_folder) as host:
        if same_origin:
            host_folder, host = os.path.dirname(alone), origin
        with open(os.path.join(host_folder, "lesson.html"), "w", encoding="utf-8") as f:
            f.write(HOST_PAGE % (origin + "/tetelek.html"))

        def load():
            driver.switch_to.default_content()
            driver.get(host + "/lesson.html")
            if not same_origin:
                driver.switch_to.frame(page.element("lesson"))
            shown = ("const d = %s; const f = d && d.getElementById('Form1');"
                     "return !!f && f.style.visibility === 'visible'"
                     % ("document.getElementById('lesson').contentDocument" if same_origin
                        else "document"))
            deadline = time.monotonic() + 20
            while not page.js(shown):
                if page.errors() or time.monotonic() > deadline:
                    raise AssertionError("the framed page never showed its window; console: %r"
                                         % page.log)
                time.sleep(0.05)
            # Shown: where it would have taken the focus, it has. (A frame out of
            # sight draws no frames. WebKit's document.hasFocus() is true there.)
            expect(page.js("const d = %s; return d.activeElement && d.activeElement.id"
                           % ("document.getElementById('lesson').contentDocument"
                              if same_origin else "document")), "", "the frame's focus at load")
            driver.switch_to.default_content()
            page.frames()
            expect([page.js("return scrollY"), page.active()], [0, ""],
                   "the host's scroll position and focus at load")

        def host_click(ident):
            """A press on a field of the host, scrolled to first, as the pupil does."""
            page.js("document.getElementById(arguments[0]).scrollIntoView({block: 'nearest'})",
                    ident)
            page.click(ident)

        def in_frame():
            driver.switch_to.frame(page.element("lesson"))

        def background_click():
            """A press on the empty client area, left of "min elem", the frame scrolled
            into the host's view first, as the pupil scrolls down to it."""
            driver.switch_to.default_content()
            page.js("document.getElementById('lesson').scrollIntoView()")
            in_frame()
            client = driver.find_element(By.CLASS_NAME, "client")
            size = client.size
            expect(page.js("const r = arguments[0].getBoundingClientRect();"
                           "return document.elementFromPoint(r.left + 100, r.top + 130).className",
                           client), "client", "the place pressed on the client area")
            if page.engine == "webkit":  # its driver's element origin ignores the frame
                page.press_at(*page.in_top(*page.js(
                    "const r = arguments[0].getBoundingClientRect();"
                    "return [r.left + 100, r.top + 130]", client)))
                return
            (page.actions().move_to_element_with_offset(client, 100 - size["width"] // 2,
                                                        130 - size["height"] // 2)
             .click().perform())

        load()
        # Tab from the host's field into the frame: its first box.
        host_click("before")
        page.keys("ab", Keys.TAB)
        in_frame()
        expect(page.active(), "edit1", "the focus after Tab into the frame")
        page.keys("4")
        expect(page.value("edit1"), "4", "typing after Tab into the frame")
        page.click("Edit2")
        page.keys("3")
        # The host's field, then the window's background: the keys come back.
        driver.switch_to.default_content()
        host_click("before")
        page.keys("c")
        expect(page.js("return document.getElementById('before').value"), "abc",
               "the host's field")
        in_frame()
        background_click()
        expect(page.active(), "Edit2", "the focus after a press on the window's background")
        page.keys("7")
        expect(page.value("Edit2"), "37", "typing after the press")
        page.alt_shift("E")
        expect(page.active(), "osszegzes1", "Alt+Shift+E after the press")
        page.keys(Keys.ESCAPE)
        expect(page.active(), "Edit2", "Escape")
        # Shift+Tab from the host's field below: the remembered box, not the last.
        driver.switch_to.default_content()
        host_click("after")
        page.chord(Keys.SHIFT, Keys.TAB)
        in_frame()
        expect(page.active(), "Edit2", "the focus after Shift+Tab back into the frame")
        page.keys("8")
        expect(page.value("Edit2"), "378", "typing after Shift+Tab back")
        page.shot("framed")
        # Loaded again, a first press on the background activates the window.
        load()
        in_frame()
        background_click()
        expect(page.active(), "edit1", "the focus after a first press on the background")
        page.keys("5")
        expect(page.value("edit1"), "5", "typing after the first press")
        driver.switch_to.default_content()


GROUPS = {f.__name__: f for f in (opening, layout, commands, errorbox, keyboard, pointer,
                                   accessibility, longinput, paste, sequences, editing,
                                   screens, colours, framed)}


def main(page_file, work, group, engine="chromium"):
    shutil.rmtree(work, ignore_errors=True)
    folder = os.path.join(work, "alone")
    os.makedirs(folder)
    alone = os.path.join(folder, "tetelek.html")
    shutil.copy(page_file, alone)
    with Browser(work, engine) as browser:
        page = Page(browser, work)
        try:
            page.open(alone)
            GROUPS[group](page, alone)
            check(not page.errors(), "console messages: %r" % page.errors())
        except Exception as error:  # a driver's error is a failure like any
            traceback.print_exc()
            page.shot("failure")
            check(False, "%s: %s" % (type(error).__name__, error))
    print("%s in %s: %s" % (group, engine, "failed" if failures else "passed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))

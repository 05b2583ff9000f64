#!/usr/bin/python3
"""tetelek.html under a seeded random stream of real input in headless
Chromium, checked after every step against a model of the program.

    torture.py PAGE [--seed N] [--steps N] [--work DIR]

Keys go through chromedriver, long or hostile text through CDP
Input.insertText (as an input method commits it), presses through CDP
Input.dispatchMouseEvent (what chromedriver's actions send, here at the
fractional points a zoomed page has); lone surrogates, which no input can
type, are set by script. The hidden sequence is learned at the start from
the bubble sort and the linear search. Prints each failure with its step,
then the counts and the memory figures; the exit code is 1 on any failure.
Replay a failure with the same seed and at least as many steps.
"""
import argparse
import json
import math
import os
import random
import re
import shutil
import sys

from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tests/web"))
import page_test  # noqa: E402
from browser import Browser  # noqa: E402
from page_test import BOX_NAMES, ENTRY, MENUS, Page, revealed_sequence  # noqa: E402

# The window's size at 100 %: large enough that the frame, its menus and the
# error box stay in view up to 200 % zoom.
WIDTH, HEIGHT = 1600, 1200
ZOOMS = [0.75, 0.9, 1, 1.1, 1.25, 1.5, 1.75, 2]
BARS = {bar: [e[0] for e in entries] for bar, _, _, entries in MENUS}
BAR_LETTER = {bar: letter for bar, _, letter, _ in MENUS}
COMMANDS = list(ENTRY)
SHOWN_WHOLE = 3000  # code points of a message the error box shows whole
LEFT_OUT = re.compile("(.*)\n\u2026 ([0-9]+) characters left out \u2026\n(.*)", re.S)
CONTROLS = re.compile("[\u202a-\u202e\u2066-\u2069]")
ISOLATES = dict.fromkeys(range(0x2066, 0x206A))

HOSTILE = ["\u202e", "\u202d", "\u2066", "\u2067", "\u2068", "\u2069", "\u200f", "\u061c",
           "\u05e9\u05dc\u05d5\u05dd", "\u0645\u0631\u062d\u0628\u0627", "\U0001f600",
           "\U0001f44d\U0001f3fd", "\U0001f1ed\U0001f1fa", "\U0001f468\u200d\U0001f469\u200d\U0001f467",
           "1\ufe0f\u20e3", "e\u0301", "a\u0308\u0304", "\u0301", "\x00", "\r", "\n", "\r\n", "\t",
           "\u00a0", "\u2028", "\u2029", "\u0085", "\uff11\uff12", "\u0663", "\u00b2", "%s", "%n%d",
           "'", "''", "<b>x</b>", "&amp;", "\\", '"', "\ufeff", "\u200b", "$", "0x", "-", "+", " "]
LONE = ["\ud800", "\udbff", "\udc00", "\udfff", "\ud83d", "\ude00"]
LONG_PIECES = ["7", "12 ", "\U0001f600", "e\u0301", "\u202e1", "$F", "\u05e9 ", "1\x00"]

# Page scripts run through CDP Runtime.evaluate, which keeps nothing of what
# they return (chromedriver's scripts keep their results in the page's heap).
# What the next copy puts on the clipboard, and what the next paste finds: a
# listener ahead of the page's own, so that reading the clipboard changes nothing.
# Each listener goes again after its key, whether the event came or not.
SET_CLIPBOARD = """window.onceCopy = e => { e.clipboardData.setData("text/plain", %s);
  e.preventDefault(); e.stopImmediatePropagation(); }; addEventListener("copy", onceCopy, true)"""
PROBE_CLIPBOARD = """window.probed = ""; window.oncePaste = e => {
  window.probed = e.clipboardData.getData("text/plain"); e.preventDefault();
  e.stopImmediatePropagation(); }; addEventListener("paste", oncePaste, true)"""
NODES = """(() => { const walk = document.createTreeWalker(document, NodeFilter.SHOW_ALL);
let n = 1; while (walk.nextNode()) ++n; return n; })()"""
STATE = """(() => { const boxes = %s.map(id => document.getElementById(id));
const a = document.activeElement, open = document.querySelectorAll("dialog[open]");
const menu = [...document.querySelectorAll(".menu")].find(m => !m.hidden);
let focus = "elsewhere: " + (a ? a.tagName + "#" + a.id + "." + a.className : "none");
if (boxes.includes(a)) focus = a.id;
else if (a && a.tagName === "BUTTON" && a.closest("dialog[open]")) focus = "OK";
else if (a && menu && menu.contains(a)) focus = "entry " + a.id;
return JSON.stringify({values: boxes.map(b => b.value), focus: focus,
  selection: boxes.includes(a) ? [a.selectionStart, a.selectionEnd] : null,
  stray: getSelection().type === "Range" && !(boxes.includes(a) && a.selectionStart < a.selectionEnd),
  dialogs: open.length, menu: menu ? menu.id.replace(/-menu$/, "") : null,
  message: open.length ? document.getElementById("errorbox-text").textContent : null,
  caption: open.length ? document.getElementById("errorbox-caption").textContent : null}); })()"""


# --- text as the page holds it: UTF-16 code units ----------------------------

def units(text):
    return text.encode("utf-16-le", "surrogatepass")


def joined(text):
    """The text with surrogate pairs as one character, as a string of the page reads."""
    return units(text).decode("utf-16-le", "surrogatepass")


def length(text):
    return len(units(text)) // 2


def cut(text, start, end=None):
    data = units(text)
    return data[2 * start:None if end is None else 2 * end].decode("utf-16-le", "surrogatepass")


def well_formed(text):
    """Lone surrogates as U+FFFD, as UTF-8 holds a string of the page."""
    return units(text).decode("utf-16-le", "replace")


def first_line(text):
    """What a paste keeps: a line ends at CR, LF, a line or paragraph
    separator, or a NUL."""
    return re.split("[\r\n\u2028\u2029\x00]", text, maxsplit=1)[0]


def short(text, n=50):
    return repr(text if len(text) <= n else text[:n] + "...(%d)" % len(text))


# --- the program's rules -----------------------------------------------------

class ConvertError(Exception):
    pass


def str_to_int(text):
    rest, negative, base = text.lstrip(" "), False, 10
    if rest[:1] in ("+", "-"):
        negative, rest = rest[0] == "-", rest[1:]
    if rest[:1] in ("$", "x", "X"):
        base, rest = 16, rest[1:]
    elif rest[:2] in ("0x", "0X"):
        base, rest = 16, rest[2:]
    if not rest:
        raise ConvertError(text)
    limit = 0xFFFFFFFF if base == 16 else 2 ** 31 if negative else 2 ** 31 - 1
    magnitude = 0
    for c in rest:
        digit = "0123456789abcdef".find(c.lower()) if c.isascii() else -1
        if not 0 <= digit < base or (magnitude := magnitude * base + digit) > limit:
            raise ConvertError(text)
    bits = (-magnitude if negative else magnitude) & 0xFFFFFFFF
    return bits - (1 << 32) if bits >= 1 << 31 else bits


def values_of(text):
    tokens = [t for t in text.split(" ") if t]
    if not tokens:
        str_to_int(text)
    return [str_to_int(t) for t in tokens]


def message(quoted):
    """The error box's text: a NUL, which a screen reader's text and
    Windows' box would end at, is shown as its symbol."""
    return ("'%s' is not a valid integer value." % quoted).replace("\x00", "\u2400")


def copied_box(title, text):
    """What Ctrl+C in the error box copies: the whole box, as on the desktop."""
    rule = "-" * 27 + "\n"
    return rule + title + "\n" + rule + text + "\n" + rule + "OK\n" + rule


def shown_rightly(expected, shown):
    """Whether the error box shows `expected` by the shared rule: whole, or
    its two ends with the count left out between."""
    if CONTROLS.search(expected):  # set apart in isolates for drawing
        expected, shown = expected.translate(ISOLATES), shown.translate(ISOLATES)
        exact = False
    else:
        exact = True
    if len(expected) <= SHOWN_WHOLE:
        return shown == expected
    match = LEFT_OUT.fullmatch(shown)
    if not match:
        return False
    head, count, tail = match.group(1), int(match.group(2)), match.group(3)
    return (expected.startswith(head) and expected.endswith(tail) and
            len(head) <= SHOWN_WHOLE // 2 and len(tail) <= SHOWN_WHOLE // 2 and
            (not exact or len(head) + count + len(tail) == len(expected)))


class Model:
    """The hidden sequence as the commands revealed it."""

    def __init__(self, ordered, distinct, first):
        self.ordered, self.distinct, self.first = ordered, distinct, first

    def result(self, entry, searched, other):
        """The text the entry writes, or a test of it; ConvertError(quoted)."""
        o = self.ordered
        if entry == "osszegzes1":
            return str(sum(o))
        if entry == "maxelem1":
            return str(max(o))
        if entry == "minelem1":
            return str(min(o))
        if entry == "buborek1":
            return " ".join(map(str, o))
        if entry in ("eldontes1", "lineariskereses1", "logaritmikus", "megszamlalas1"):
            x = str_to_int(well_formed(searched))
            return {"eldontes1": "vanik ilyen elem" if x in o else "nincs ilyen elem",
                    "lineariskereses1": str(self.first.get(x, 0)),
                    "megszamlalas1": str(o.count(x)),
                    "logaritmikus": lambda text: text.isdigit() and (
                        o[int(text) - 1] == x if x in o else text == "0")}[entry]
        values = values_of(well_formed(other))
        if entry == "unio1":
            union, seen = list(self.distinct), set(self.distinct)
            for v in values:
                if v not in seen:
                    seen.add(v)
                    union.append(v)
            return " ".join(map(str, union))
        if entry == "metszet1":
            values = set(values)
            common = [v for v in self.distinct if v in values]
            return " ".join(map(str, common)) if common else "nincs kozos elem"
        return " ".join(map(str, sorted(set(self.distinct) | set(values))))


class Expect:
    """What a step should leave: the boxes' texts (the rest unchanged, but
    the loose ones), the focus, the open menu and error box."""

    def __init__(self, what, before, focus=None, menu=None, dialog=False, selection=None):
        self.what, self.values, self.loose = what, {}, set()
        self.focus = before.focus if focus is None else focus  # a name or a set of names
        self.menu = menu  # the open menu, None, or a set of them
        self.dialog = dialog  # False, True (stays open) or the message expected
        self.selection = selection  # [start, end] or a test of the state after
        self.count = None  # the searched value of a counting
        self.lone = False  # the quoted input holds a lone surrogate


class State:
    def __init__(self, data):
        self.__dict__.update(data)
        self.values = [joined(v) for v in self.values]
        self.box = dict(zip(BOX_NAMES, self.values))


# --- the torture -------------------------------------------------------------

class Torture:
    def __init__(self, browser, work, seed, verbose=False):
        self.browser = browser
        self.page = Page(browser, work)
        self.rng, self.verbose = random.Random(seed), verbose
        self.seed, self.step, self.action, self.what = seed, 0, "start", "start"
        self.context = self.since = None  # what the page was left in, for the failures' kinds
        self.failures, self.checks = [], 0
        self.counts = dict(commands=0, errorboxes=0, hostile=0)
        self.last_box, self.open_message, self.zoom = "edit1", None, 1
        self.counted = {}  # counts shown for the values 0 to 9

    # Reading and checking.

    def state(self):
        return State(json.loads(self.evaluate(STATE % json.dumps(BOX_NAMES))))

    def evaluate(self, expression):
        answer = self.browser.cdp("Runtime.evaluate", expression=expression, returnByValue=True)
        if "exceptionDetails" in answer:
            raise RuntimeError("page script: %s" % answer["exceptionDetails"])
        return answer["result"].get("value")

    def check(self, condition, kind, detail=""):
        """One invariant; a failure is told by its kind (what the summary
        groups) and what was seen."""
        self.checks += 1
        if not condition:
            self.failures.append((self.step, self.action, kind))
            print("seed %d step %d (zoom %d %%%s): %s: %s%s" % (
                self.seed, self.step, self.zoom * 100, self.context and ", " + self.context or "",
                self.what, kind, detail and ": " + detail), flush=True)
        return condition

    def verify(self, before, after, exp):
        if self.verbose:
            print("step %d: %s; focus %s %s" % (self.step, exp.what, after.focus, after.selection),
                  flush=True)
        self.what = exp.what
        for box in BOX_NAMES:
            want, got = exp.values.get(box, before.box[box]), after.box[box]
            if box in exp.loose:
                continue
            if callable(want):
                self.check(want(got), "a wrong text in a box", "%s: %s" % (box, short(got)))
            elif not self.check(units(got) == units(want), "a wrong text in a box",
                                "%s: %s, expected %s" % (box, short(got), short(want))):
                exp.selection = None  # the text tells already
        if self.check(after.focus in BOX_NAMES or after.focus == "OK" or
                      after.focus.startswith("entry "), "the focus left the boxes", after.focus):
            focus = exp.focus if isinstance(exp.focus, set) else {exp.focus}
            self.check(after.focus in focus, "the focus elsewhere",
                       "%s, expected %s" % (after.focus, " or ".join(sorted(focus))))
        menus = exp.menu if isinstance(exp.menu, set) else {exp.menu}
        self.check(after.menu in menus, "the wrong menu open",
                   "%s, expected %s" % (after.menu, " or ".join(map(str, menus))))
        self.check(after.dialogs <= 1, "more than one error box", str(after.dialogs))
        if exp.dialog is False:
            self.check(not after.dialogs, "an error box", short(after.message or ""))
        elif self.check(after.dialogs == 1, "no error box"):
            if exp.dialog is True:
                self.check(after.message == before.message, "the error box's text changed",
                           short(after.message))
            else:
                self.check(shown_rightly(exp.dialog, after.message),
                           "the error box's text" + (" (a lone surrogate in the input)" * exp.lone),
                           "%s, expected %s" % (short(after.message), short(exp.dialog)))
                self.check(after.caption == "tetelek", "the error box's caption", after.caption)
        if exp.selection and after.selection:
            want = exp.selection(after) if callable(exp.selection) else list(exp.selection)
            self.check(after.selection == want, "the selection",
                       "%r, expected %r" % (after.selection, want))
        if exp.count is not None and 0 <= exp.count <= 9 and after.box["Edit5"].isdigit():
            self.counted[exp.count] = int(after.box["Edit5"])
        errors = [e for e in self.page.errors() if e["level"] in ("SEVERE", "WARNING")]
        self.check(not errors, "console messages", str(errors))
        self.page.log.clear()
        if after.focus in BOX_NAMES:
            self.last_box = after.focus

    # Input.

    def keys(self, *keys):
        self.page.keys(*keys)

    def chord(self, key):
        self.page.chord(Keys.CONTROL, key)

    def insert(self, text):
        self.browser.cdp("Input.insertText", text=text)

    def press(self, x, y):
        """A left click at a point; says what lies there."""
        self.hit = self.evaluate("(e => e ? e.tagName + (e.id ? '#' + e.id : '') + (e.className ?"
                                 " '.' + e.className : '') : 'nothing')"
                                 "(document.elementFromPoint(%r, %r))" % (x, y))
        for kind, button, buttons in (("mouseMoved", "none", 0), ("mousePressed", "left", 1),
                                      ("mouseReleased", "left", 0)):
            self.browser.cdp("Input.dispatchMouseEvent", type=kind, x=x, y=y, button=button,
                             buttons=buttons, clickCount=0 if kind == "mouseMoved" else 1)

    def rect(self, selector):
        return self.evaluate("(r => [r.left, r.top, r.right, r.bottom])(document.querySelector(%s)"
                             ".getBoundingClientRect())" % json.dumps(selector))

    def point_in(self, selector):
        """A random point of the element where nothing covers it (an open menu may), or None."""
        left, top, right, bottom = self.rect(selector)
        for _ in range(20):
            x, y = self.rng.uniform(left + 1, right - 1), self.rng.uniform(top + 1, bottom - 1)
            if self.evaluate("document.querySelector(%s).contains(document.elementFromPoint(%r, %r))"
                             % (json.dumps(selector), x, y)):
                return x, y
        return None

    def press_in(self, selector, edge=None):
        """A press inside the element, or on its last row of device pixels."""
        if edge == "bottom":
            left, top, right, bottom = self.rect(selector)
            self.press(self.rng.uniform(left + 1, right - 1),
                       (math.ceil(bottom * self.zoom) - 1) / self.zoom)
        else:
            self.press(*(self.point_in(selector) or self.rect(selector)[:2]))

    def set_clipboard(self, text):
        self.evaluate(SET_CLIPBOARD % json.dumps(text))
        self.chord("c")
        self.evaluate('removeEventListener("copy", onceCopy, true)')

    def probe_clipboard(self):
        self.evaluate(PROBE_CLIPBOARD)
        self.chord("v")
        self.evaluate('removeEventListener("paste", oncePaste, true)')
        return joined(json.loads(self.evaluate("JSON.stringify(window.probed)")))

    # Generated text.

    def number(self):
        r, x = self.rng, self.rng.randrange(-2, 12)
        forms = ["%d" % x, "+%d" % x, " %d" % x, "  %d" % x, "%s$%X" % ("-" * (x < 0), abs(x)),
                 "%s0x%x" % ("-" * (x < 0), abs(x)), "%sx%X" % ("-" * (x < 0), abs(x)), "0%d" % x]
        wrong = ["%d " % x, "0x", "$", "--1", "%da" % x, "", " ", "2147483648", "-2147483649",
                 "$100000000", "1.5", "1e1", "+-1", "$-1", "0x$1"]
        edge = ["2147483647", "-2147483648", "$FFFFFFFF", "-$80000000", "-0", "$7FFFFFFF"]
        pool = r.choice([forms] * 6 + [wrong] * 2 + [edge])
        return r.choice(pool)

    def sequence(self):
        r = self.rng
        values = [self.number().strip() or "1" for _ in range(r.randrange(1, 9))]
        if r.random() < 0.8:
            values = [v for v in values if self.valid(v)] or ["3"]
        return (" " * r.randrange(3)) + "".join(v + " " * r.randrange(1, 3) for v in values).rstrip(
            " " if r.random() < 0.7 else "")

    @staticmethod
    def valid(text):
        try:
            str_to_int(text)
            return True
        except ConvertError:
            return False

    def hostile(self, lone=False):
        r = self.rng
        if r.random() < 0.12:  # long: near the shown limit, or far beyond it
            n = r.choice([SHOWN_WHOLE - len(message("")) + r.randrange(-2, 3), 5000, 20000, 50000])
            text = (r.choice(LONG_PIECES) * n)[:n]
        else:
            parts = [r.choice(HOSTILE + [self.number()]) for _ in range(r.randrange(1, 6))]
            text = "".join(parts)
        if lone:
            k = r.randrange(len(text) + 1)
            text = text[:k] + r.choice(LONE) + text[k:]
        return text

    # Steps: each does one thing to the page and says what it should leave.

    def command_expect(self, before, entry, how):
        """A command run from a state with nothing open."""
        self.counts["commands"] += 1
        box = ENTRY[entry][2]
        exp = Expect("%s by %s" % (entry, how), before, focus=self.last_box)
        try:
            exp.values[box] = self.model.result(entry, before.box["Edit2"], before.box["Edit10"])
            if entry == "megszamlalas1":
                exp.count = str_to_int(well_formed(before.box["Edit2"]))
        except ConvertError as error:
            self.counts["errorboxes"] += 1
            exp.dialog = self.open_message = message(error.args[0])
            exp.focus = "OK"
            exp.lone = bool(re.search("[\ud800-\udfff]",
                                      before.box["Edit2"] + before.box["Edit10"]))
        return exp

    def run_by_keys(self, before):
        entry = self.rng.choice(COMMANDS)
        bar = next(b for b, entries in BARS.items() if entry in entries)
        self.page.alt_shift(BAR_LETTER[bar])
        if self.rng.random() < 0.7:
            self.keys(ENTRY[entry][1].lower())
            how = "its letters"
        else:
            self.keys(*[Keys.ARROW_DOWN] * BARS[bar].index(entry), Keys.ENTER)
            how = "arrows and Enter"
        return self.command_expect(before, entry, how)

    def run_by_mouse(self, before):
        entry = self.rng.choice(COMMANDS)
        bar = next(b for b, entries in BARS.items() if entry in entries)
        self.press_in("#" + bar)
        self.press_in("#" + entry)
        return self.command_expect(before, entry, "the mouse")

    def enter_value(self, before):
        """The searched value or the second sequence typed over the box's text."""
        box = self.rng.choice(["Edit2", "Edit2", "Edit10"])
        text = self.number() if box == "Edit2" else self.sequence()
        self.press_in("#" + box)
        self.since = None
        self.chord("a")
        self.keys(text) if text else self.keys(Keys.DELETE)
        exp = Expect("%s typed into %s" % (short(text), box), before, focus=box,
                     selection=[len(text)] * 2)
        exp.values[box] = text
        return exp

    def typed(self, before, text, what, loose=False):
        """Text into the focused box at its selection."""
        box, (start, end) = before.focus, before.selection
        exp = Expect(what, before)
        if loose:
            exp.loose.add(box)
        else:
            exp.values[box] = cut(before.box[box], 0, start) + text + cut(before.box[box], end)
            exp.selection = [start + length(text)] * 2
        return exp

    def type_keys(self, before):
        r = self.rng
        text = r.choice([self.number(), self.number() + " " + self.number(), "-", "$", "x"]) or "0"
        self.keys(text)
        return self.typed(before, text, "typing %s" % short(text))

    def type_hostile(self, before):
        self.counts["hostile"] += 1
        text = self.hostile()
        self.insert(text)
        # Line breaks typed into a one-line box follow the browser's rule; the program has none.
        return self.typed(before, text, "insertText %s" % short(text),
                          loose=bool(re.search("[\r\n]", text)))

    def set_by_script(self, before):
        self.counts["hostile"] += 1
        box = self.rng.choice(["Edit2", "Edit10"])
        text = self.hostile(lone=True)
        self.evaluate("document.getElementById(%s).value = %s"
                      % (json.dumps(box), json.dumps(text)))
        exp = Expect("%s set by script into %s" % (short(text), box), before)
        exp.values[box] = re.sub("[\r\n]", "", text)  # a one-line box's value drops line breaks
        return exp

    def paste(self, before, hostile=None):
        if hostile is not None:
            self.counts["hostile"] += 1
            self.set_clipboard(hostile)
        held = self.probe_clipboard()
        self.chord("v")
        return self.typed(before, first_line(held), "Ctrl+V of %s" % short(held))

    def paste_hostile(self, before):
        return self.paste(before, self.hostile())

    def copy(self, before):
        box, (start, end) = before.focus, before.selection
        held = self.probe_clipboard()
        self.chord("c")
        now = self.probe_clipboard()
        # The box's copy is the browser's own, and Chromium's leaves out NULs.
        chosen = well_formed(cut(before.box[box], start, end)).replace("\x00", "")
        self.check(now == (chosen if start < end else held), "Ctrl+C copied another text",
                   "%s of %s" % (short(now), short(chosen)))
        return Expect("Ctrl+C", before)

    def select_all(self, before):
        self.chord("a")
        return Expect("Ctrl+A", before, selection=[0, length(before.box[before.focus])])

    def undo(self, before):
        self.chord("z")
        exp = Expect("Ctrl+Z in %s" % before.focus, before)
        exp.loose.add(before.focus)
        return exp

    def edit_key(self, before):
        name = self.rng.choice(["Backspace", "Delete", "Left", "Right", "Home", "End", "Enter",
                                "Escape"])
        self.keys(getattr(Keys, name.upper()))
        exp = Expect(name, before)
        box = before.focus
        if name in ("Backspace", "Delete"):
            exp.values[box] = lambda text: length(text) <= length(before.box[box])
        return exp

    def tab(self, before):
        back = self.rng.random() < 0.4
        self.page.chord(Keys.SHIFT, Keys.TAB) if back else self.keys(Keys.TAB)
        k = (BOX_NAMES.index(before.focus) + (-1 if back else 1)) % len(BOX_NAMES)
        box, self.since = BOX_NAMES[k], None
        return Expect("Shift+Tab" if back else "Tab", before, focus=box,
                      selection=[0, length(before.box[box])])

    def open_menu(self, before):
        bar = self.rng.choice(list(BARS))
        if self.rng.random() < 0.5:
            self.page.alt_shift(BAR_LETTER[bar])
            how = "Alt+Shift+" + BAR_LETTER[bar]
        else:
            self.press_in("#" + bar)
            how = "a press on " + bar
        return Expect(how, before, focus="entry " + BARS[bar][0], menu=bar)

    def click_box(self, before):
        box, self.since = self.rng.choice(BOX_NAMES), None
        self.press_in("#" + box)
        return Expect("a press on " + box, before, focus=box,
                      selection=lambda after: [after.selection[0]] * 2)

    def click_passive(self, before):
        """A press on what takes no focus: the focus stays in its box."""
        r = self.rng
        where = r.choice(["label", "label's last row", "title bar", "bar right of rendezes",
                          "frame edge", "window background", "page background"])
        if where.startswith("label"):
            label = "#Label%d" % r.randrange(1, 14)
            self.press_in(label, "bottom" if "last" in where else None)
            where += " " + label
        elif where == "title bar":
            self.press_in("#Form1-caption")
        elif where == "bar right of rendezes":
            left, top, right, bottom = self.rect("#rendezes1")
            frame = self.rect("#Form1")
            self.press(r.uniform(right + 1, frame[2] - 5), r.uniform(top + 1, bottom - 1))
        elif where == "frame edge":
            left, top, right, bottom = self.rect("#Form1")
            # Within the 4 px edge, short of its last pixel: at a zoom the
            # press's device pixel may reach what lies inside (the page test
            # presses the edge's inner device pixel itself).
            d = r.uniform(0.1, 3)
            self.press(*r.choice([(left + d, r.uniform(top + 20, bottom - 20)),
                                  (r.uniform(left + 20, right - 20), top + d),
                                  (r.uniform(left + 20, right - 20), bottom - d)]))
        elif where == "window background":
            left, top, right, bottom = self.rect(".client")
            for _ in range(1000):
                x, y = r.uniform(left, right), r.uniform(top, bottom)
                if self.evaluate("document.elementFromPoint(%f, %f).className" % (x, y)) == "client":
                    break
            self.press(x, y)
        else:
            self.press(r.uniform(2, 190), r.uniform(2, 100))
        return Expect("a press on the %s (%s)" % (where, self.hit), before, focus=self.last_box)

    def zoom_to(self, before):
        self.zoom = self.rng.choice(ZOOMS)
        self.browser.cdp("Emulation.setDeviceMetricsOverride", width=round(WIDTH / self.zoom),
                         height=round(HEIGHT / self.zoom), deviceScaleFactor=self.zoom, mobile=False)
        return Expect("zoom %d %%" % (self.zoom * 100), before, menu=before.menu,
                      dialog=bool(before.dialogs))

    # With a menu open.

    def menu_key(self, before):
        bar, r = before.menu, self.rng
        entries = BARS[bar]
        at = entries.index(before.focus.split(" ")[1]) if before.focus.startswith("entry") else 0
        bars = list(BARS)
        choice = r.choice(["letter", "letter", "Enter", "Down", "Up", "Home", "End", "Left",
                           "Right", "Escape", "Tab", "other letter", "digit"])
        if choice == "letter" or choice == "Enter":
            entry = r.choice(entries) if choice == "letter" else entries[at]
            self.keys(ENTRY[entry][1].lower() if choice == "letter" else Keys.ENTER)
            return self.command_expect(before, entry, choice + " in its menu")
        if choice in ("Escape", "Tab"):
            self.keys(getattr(Keys, choice.upper()))
            return Expect(choice + " in a menu", before, focus=self.last_box)
        if choice in ("other letter", "digit"):
            letters = {ENTRY[e][1].lower() for e in entries}
            key = r.choice([c for c in "acdfhjknpqvwyz" if c not in letters]) if choice != "digit" \
                else str(r.randrange(10))
            self.keys(key)
            return Expect("%r in a menu" % key, before, focus=before.focus, menu=bar)
        move = {"Down": (bar, (at + 1) % len(entries)), "Up": (bar, (at - 1) % len(entries)),
                "Home": (bar, 0), "End": (bar, len(entries) - 1),
                "Right": (bars[(bars.index(bar) + 1) % 3], 0),
                "Left": (bars[(bars.index(bar) - 1) % 3], 0)}[choice]
        self.keys(getattr(Keys, {"Down": "ARROW_DOWN", "Up": "ARROW_UP", "Left": "ARROW_LEFT",
                                 "Right": "ARROW_RIGHT"}.get(choice, choice.upper())))
        return Expect(choice + " in a menu", before, focus="entry " + BARS[move[0]][move[1]],
                      menu=move[0])

    def menu_click(self, before):
        bar, r = before.menu, self.rng
        where = r.choice(["entry", "entry", "its bar entry", "another bar entry", "box", "passive"])
        if where == "entry":
            entry = r.choice(BARS[bar])
            self.press_in("#" + entry)
            return self.command_expect(before, entry, "a press in its menu")
        if where == "its bar entry":
            self.press_in("#" + bar)
            return Expect("a press on the open menu's bar entry", before, focus=self.last_box)
        if where == "another bar entry":
            other = r.choice([b for b in BARS if b != bar])
            self.press_in("#" + other)
            # Moving there opens its menu and the press closes it (as on the desktop).
            return Expect("a press on " + other + " with a menu open", before,
                          focus={self.last_box, "entry " + BARS[other][0]},
                          menu={None, other})
        if where == "box":
            boxes = [b for b in r.sample(BOX_NAMES, len(BOX_NAMES)) if self.point_in("#" + b)]
            box, self.since = boxes[0], None  # the menu covers a few at most
            self.press_in("#" + box)
            return Expect("a press on %s with a menu open" % box, before, focus=box)
        exp = self.click_passive(before)
        exp.what += " with a menu open"
        return exp

    def menu_insert(self, before):
        self.counts["hostile"] += 1
        text = self.rng.choice(["5", "12", self.hostile()])
        self.insert(text)
        return Expect("insertText %s with a menu open" % short(text), before, menu=before.menu)

    # With the error box open.

    def dialog_noise(self, before):
        r = self.rng
        choice = r.choice(["keys", "Tab", "Shift+Tab", "menu key", "Ctrl+A", "Ctrl+Z", "Ctrl+V",
                           "insertText", "press on a box", "press on a label", "press on the bar",
                           "press on the box's text", "press beside the box"])
        if choice == "keys":
            self.keys(r.choice(["5", "a", "-1", "$", "x"]))
        elif choice == "Tab":
            self.keys(Keys.TAB)
        elif choice == "Shift+Tab":
            self.page.chord(Keys.SHIFT, Keys.TAB)
        elif choice == "menu key":
            self.page.alt_shift(r.choice("ETR"))
        elif choice.startswith("Ctrl"):
            self.chord(choice[-1].lower())
        elif choice == "insertText":
            self.insert(r.choice(["5", "\U0001f600", "12 3"]))
        elif choice == "press on a box":
            self.press_in("#" + r.choice(BOX_NAMES))
        elif choice == "press on a label":
            self.press_in("#Label%d" % r.randrange(1, 14))
        elif choice == "press on the bar":
            self.press_in("#" + r.choice(list(BARS)))
        elif choice == "press on the box's text":
            self.press_in("#errorbox-text")
        else:
            left, top, right, bottom = self.rect("dialog[open]")
            self.press(r.uniform(2, max(3, left - 2)), r.uniform(2, max(3, top - 2)))
        return Expect(choice + " behind the error box", before, focus="OK", dialog=True)

    def dialog_copy(self, before):
        self.chord("c")
        now = self.probe_clipboard()
        if self.open_message:
            want = copied_box(self.evaluate("document.title"), self.open_message)
            self.check(now == want, "Ctrl+C in the error box copied another text",
                       "%s, expected %s" % (short(now), short(want)))
        return Expect("Ctrl+C in the error box", before, focus="OK", dialog=True)

    def dialog_close(self, before):
        choice = self.rng.choice(["Enter", "Escape", "Space", "OK"])
        if choice == "OK":
            self.press_in("dialog[open] button")
            self.since = "since a click on OK, before a press in a box or Tab"
        else:
            self.keys(getattr(Keys, choice.upper()))
        self.open_message = None
        return Expect(choice + " on the error box", before, focus=self.last_box)

    def pick(self, state):
        if state.dialogs:
            table = [(4, self.dialog_noise), (1, self.dialog_copy), (3, self.dialog_close)]
        elif state.menu:
            table = [(5, self.menu_key), (3, self.menu_click), (1, self.menu_insert)]
        elif state.focus in BOX_NAMES:
            table = [(6, self.run_by_keys), (4, self.run_by_mouse), (6, self.enter_value),
                     (3, self.type_keys), (3, self.type_hostile), (2, self.set_by_script),
                     (2, self.paste_hostile), (1, self.paste), (1, self.copy),
                     (1, self.select_all), (2, self.undo), (2, self.edit_key), (2, self.tab),
                     (2, self.open_menu), (2, self.click_box), (3, self.click_passive),
                     (1, self.zoom_to)]
        else:
            return self.click_box  # the focus was lost: back into a box
        if not state.dialogs:
            table.append((1, self.zoom_to))
        weights, actions = zip(*table)
        return self.rng.choices(actions, weights)[0]

    # The run.

    def memory(self):
        self.evaluate("window.probed = ''")
        self.browser.cdp("HeapProfiler.collectGarbage")
        return dict(nodes=self.evaluate(NODES),
                    blink=self.browser.cdp("Memory.getDOMCounters")["nodes"],
                    heap=self.browser.cdp("Runtime.getHeapUsage")["usedSize"],
                    wasm=self.evaluate("typeof wasmMemory === 'object' ?"
                                       " wasmMemory.buffer.byteLength : 0"))

    def set_boxes(self, values):
        self.evaluate("%s.forEach((id, k) => document.getElementById(id).value = %s[k])"
                      % (json.dumps(BOX_NAMES), json.dumps(values)))

    def warm_up(self):
        """The longest inputs once, so that the memory figures compare the
        same heap: what they need stays allocated."""
        saved = self.state().values
        for box, text, entry in (("Edit2", "\U0001f600" * 50000, "megszamlalas1"),
                                 ("Edit10", "12 " * 50000, "unio1"),
                                 ("Edit10", "1\x00" * 50000, "osszefuttatas1")):
            self.set_boxes([text if b == box else v for b, v in zip(BOX_NAMES, saved)])
            self.page.choose(entry)
            self.page.keys(Keys.ESCAPE)
        self.set_boxes(saved)

    def run(self, alone, steps):
        self.page.open(alone)
        self.browser.cdp("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT,
                         deviceScaleFactor=1, mobile=False)
        ordered, distinct, first = revealed_sequence(self.page)
        for text in page_test.failures:
            self.check(False, "learning the sequence", text)
        self.model = Model(ordered, distinct, first)
        print("hidden sequence: sorted %s, first positions %s" % (ordered, first), flush=True)
        self.set_clipboard("7")
        self.warm_up()
        start_values = self.state().values
        start = self.memory()
        state = self.state()
        self.last_box = state.focus
        for self.step in range(1, steps + 1):
            action = self.pick(state)
            self.action = self.what = action.__name__
            self.context = "after Ctrl+A in the error box" if state.stray else self.since
            try:
                exp = action(state)
                after = self.state()
                self.verify(state, after, exp)
            except Exception as error:  # a driver's error is a failure like any
                self.check(False, "a driver's error", "%s: %s" % (type(error).__name__,
                                                                  str(error).splitlines()[0]))
                after = self.state()
            state = after
        self.step, self.action = steps + 1, "end"  # what follows the run
        learned = len(page_test.failures)
        if state.dialogs:
            self.keys(Keys.ESCAPE)
        if self.state().menu:
            self.keys(Keys.ESCAPE)
        for x in range(10):  # the values not yet counted
            if x not in self.counted:
                self.page.type_into("Edit2", str(x))
                self.page.choose("megszamlalas1")
                self.counts["commands"] += 1
                self.counted[x] = int(self.page.value("Edit5") or -100)
        for text in page_test.failures[learned:]:
            self.check(False, "counting at the end", text)
        self.check(sum(self.counted.values()) == 10, "the counts of 0 to 9 do not add up to 10",
                   str(self.counted))
        self.set_boxes(start_values)
        end = self.memory()
        # Chromium's own heap grows by about 100 bytes a key event, on a plain page too.
        for name, slack in (("nodes", 0), ("heap", (1 << 20) + 256 * steps), ("wasm", 4 << 20)):
            self.check(end[name] <= start[name] + slack, name + " grew",
                       "from %d to %d" % (start[name], end[name]))
        return start, end


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("page")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--steps", type=int, default=2000)
    parser.add_argument("--work", help="a folder for the browser's files (default: torture/ beside"
                        " the page); each seed has its own in it")
    parser.add_argument("--verbose", action="store_true", help="print every step")
    args = parser.parse_args()
    work = os.path.abspath(args.work or os.path.join(os.path.dirname(args.page), "torture"))
    work = os.path.join(work, "seed-%d" % args.seed)
    shutil.rmtree(work, ignore_errors=True)
    alone = os.path.join(work, "alone", "tetelek.html")  # the title the error box's caption takes
    os.makedirs(os.path.dirname(alone))
    shutil.copy(args.page, alone)
    print("seed %d, %d steps, %s" % (args.seed, args.steps, os.path.abspath(args.page)), flush=True)
    with Browser(work) as browser:
        torture = Torture(browser, work, args.seed, args.verbose)
        start, end = torture.run(alone, args.steps)
    t, counts = torture, torture.counts
    print("steps %d, invariant checks %d, commands %d, error boxes %d, hostile inputs %d,"
          " failures %d" % (args.steps, t.checks, counts["commands"], counts["errorboxes"],
                            counts["hostile"], len(t.failures)))
    for name, what in (("nodes", "DOM nodes"), ("blink", "nodes Blink holds (inner text, undo too)"),
                       ("heap", "JS heap used (bytes)"), ("wasm", "wasm memory (bytes)")):
        print("%s: %d at the start, %d at the end" % (what, start[name], end[name]))
    kinds = {}  # failures alike: the same kind in the same kind of step
    for step, action, kind in t.failures:
        kinds.setdefault("%s: %s" % (action, kind), []).append(step)
    for kind, at in kinds.items():
        print("  %4d x %s (steps %s%s)" % (len(at), kind, " ".join(map(str, at[:10])),
                                          " ..." * (len(at) > 10)))
    print("seed %d: %s" % (args.seed, "failed" if t.failures else "passed"))
    return 1 if t.failures else 0


if __name__ == "__main__":
    sys.exit(main())

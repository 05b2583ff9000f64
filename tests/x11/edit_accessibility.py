"""The program's edit boxes read over AT-SPI, as a screen reader reads them:
text, caret and selection, and the events while typing, moving, deleting,
and when a command writes its result. Run in an X session with the
accessibility bus, the program started with accessibility on."""
import os
import signal
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

failures = 0
events = []


def check(description, actual, expected):
    global failures
    if actual == expected:
        print(f"ok   {description}")
    else:
        print(f"FAIL {description}: got {actual!r}, want {expected!r}")
        failures += 1


def pump(seconds=0.4):
    """Lets the events of what was just done arrive."""
    end = time.time() + seconds
    context = GLib.MainContext.default()
    while time.time() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "30", *keys], check=True)
    pump()


def heard():
    """The events since the last call, as (kind, detail1, detail2, data)."""
    global events
    got, events = events, []
    return got


def on_event(event):
    data = event.any_data if isinstance(event.any_data, str) else None
    events.append((event.type, event.detail1, event.detail2, data))


def find_app(name):
    for _ in range(200):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        time.sleep(0.1)
    return None


def focused_box(app):
    return pyatspi.findDescendant(
        app,
        lambda o: o.getRole() in (pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT)
        and o.getState().contains(pyatspi.STATE_FOCUSED),
    )


app = find_app(sys.argv[1])
if app is None:
    print("FAIL the program is not on the accessibility bus")
    sys.exit(1)
pyatspi.Registry.registerEventListener(
    on_event, "object:text-changed", "object:text-caret-moved", "object:text-selection-changed"
)
pump(1)
box = focused_box(app)
if box is None:
    print("FAIL no focused edit box")
    sys.exit(1)
text = box.queryText()
check("the box offers editable text", box.queryEditableText() is not None, True)
heard()

subprocess.run(["xdotool", "type", "--delay", "30", "12 -34"], check=True)
pump()
check("typed text read back", text.getText(0, -1), "12 -34")
check("caret after typing", text.caretOffset, 6)
got = heard()
check("each typed character heard as inserted",
      [d for (k, _, _, d) in got if k.startswith("object:text-changed:insert")],
      ["1", "2", " ", "-", "3", "4"])
check("caret moves heard while typing",
      [a for (k, a, _, _) in got if k == "object:text-caret-moved"], [1, 2, 3, 4, 5, 6])

key("Home")
check("Home heard", [(k, a) for (k, a, _, _) in heard() if k == "object:text-caret-moved"],
      [("object:text-caret-moved", 0)])
key("ctrl+Right")
check("Ctrl+Right stops before the minus", text.caretOffset, 3)
check("Ctrl+Right heard", [a for (k, a, _, _) in heard() if k == "object:text-caret-moved"], [3])
key("shift+End")
check("Shift+End selection read", (text.getNSelections(), text.getSelection(0)), (1, (3, 6)))
check("Shift+End heard", any(k == "object:text-selection-changed" for (k, _, _, _) in heard()), True)
primary = subprocess.run(["xclip", "-o", "-selection", "primary"], capture_output=True, text=True)
check("a keyboard selection is the primary selection", primary.stdout, "-34")
key("BackSpace")
check("Backspace deleted the selection", text.getText(0, -1), "12 ")
check("deletion heard",
      [(a, b, d) for (k, a, b, d) in heard() if k.startswith("object:text-changed:delete")],
      [(3, 3, "-34")])
check("character by character", text.getTextAtOffset(1, pyatspi.TEXT_BOUNDARY_CHAR)[0], "2")

key("alt+e", "o")  # summation writes the sum into this box
pump(0.5)
written = text.getText(0, -1)
check("the sum is read", written.isdigit(), True)
check("the sum's write heard",
      [d for (k, _, _, d) in heard() if k.startswith("object:text-changed:insert")], [written])
# The context menu from the Menu key while the program holding the clipboard
# does not answer (stopped): it opens at once. Qt leaves its menus out of
# the accessible tree, so the menu is looked for as an X window.
def windows():
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--classname", "tetelek"],
                           capture_output=True, text=True)
    return len(found.stdout.split())


owner = subprocess.Popen(["xclip", "-i", "-quiet", "-selection", "clipboard"],
                         stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
owner.stdin.write(b"7")
owner.stdin.close()
time.sleep(0.5)
os.kill(owner.pid, signal.SIGSTOP)
try:
    before = windows()
    start = time.time()
    subprocess.run(["xdotool", "key", "Menu"], check=True)
    while windows() == before and time.time() - start < 8:
        time.sleep(0.05)
    elapsed = time.time() - start
    check("the Menu key opens the menu", windows() > before, True)
    check("without waiting on the clipboard's owner", elapsed < 2, True)
    key("Escape")
finally:
    owner.kill()
sys.exit(1 if failures else 0)

"""Prints the text of the program's open error box as a screen reader reads
it over AT-SPI: the names of the alert's labels, one a line. Usage:
error_box_text.py APPLICATION_NAME"""
import sys
import time

import pyatspi


def find_alert(name):
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.name != name:
                continue
            for window in app:
                if window is not None and window.getRole() == pyatspi.ROLE_ALERT:
                    return window
        time.sleep(0.1)
    return None


alert = find_alert(sys.argv[1])
if alert is None:
    print(f"no error box of {sys.argv[1]} on the accessibility bus", file=sys.stderr)
    sys.exit(1)
labels = [child.name for child in alert if child is not None and child.getRole() == pyatspi.ROLE_LABEL]
sys.stdout.buffer.write("\n".join(labels).encode("utf-8"))

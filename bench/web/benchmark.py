#!/usr/bin/python3
"""tetelek.html beside the plain page (the same window written by hand in
HTML, no WebAssembly), in one headless Chromium, the two interleaved.

    benchmark.py TETELEK.html PLAIN.html WORK

Prints the time from navigation to the first box focused (median of 10),
one command's round trip (a click on a menu entry to its result in the box,
mean of 500), a megabyte typed into a box at once and a command on it, and
the pages' sizes.
"""
import gzip
import os
import shutil
import statistics
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

RUNS = 10
CLICKS = 500
# Chromium's focus on the first box, stamped as it happens (ms from navigation).
STAMP_FOCUS = """addEventListener("focusin", event => {
  if (event.target.id === "edit1" && window.focusedAt === undefined)
    window.focusedAt = performance.now();
}, true);"""


def chromium(work):
    profile = tempfile.mkdtemp(prefix="profile-", dir=work)
    temporary = tempfile.mkdtemp(prefix="tetelek-bench-")  # a short path for the socket
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--no-first-run", "--disable-extensions",
                     "--user-data-dir=" + profile):
        options.add_argument(argument)
    env = dict(os.environ, TMPDIR=temporary, HOME=profile)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver", env=env), options=options)
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": 1024, "height": 768, "deviceScaleFactor": 1, "mobile": False})
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": STAMP_FOCUS})
    return driver, [profile, temporary]


def first_focus(driver, path):
    driver.get("about:blank")
    driver.get("file://" + path)
    deadline = time.monotonic() + 10
    while (at := driver.execute_script("return window.focusedAt")) is None:
        if time.monotonic() > deadline:
            raise RuntimeError(path + ": the first box never had the focus")
        time.sleep(0.01)
    return at


def round_trip(driver):
    return driver.execute_script("""
        const entry = document.getElementById("osszegzes1"), box = document.getElementById("edit1");
        box.value = "";
        const start = performance.now();
        for (let k = 0; k < arguments[0]; ++k) entry.click();
        const mean = (performance.now() - start) / arguments[0];
        if (box.value === "") throw new Error("the command wrote nothing");
        return mean;""", CLICKS)


def megabyte(driver):
    driver.execute_script("document.getElementById('Edit2').focus()")
    text = "12345678" * (1 << 17)
    start = time.perf_counter()
    driver.execute_cdp_cmd("Input.insertText", {"text": text})
    typed = (time.perf_counter() - start) * 1000
    if driver.execute_script("return document.getElementById('Edit2').value.length") != len(text):
        raise RuntimeError("the megabyte did not arrive")
    command = driver.execute_async_script("""
        const done = arguments[0], start = performance.now();
        document.getElementById("megszamlalas1").click();
        if (!document.querySelector("dialog[open]")) throw new Error("no error box");
        requestAnimationFrame(() => setTimeout(() => done(performance.now() - start)));""")
    return typed, command


def size(path):
    with open(path, "rb") as f:
        data = f.read()
    return len(data), len(gzip.compress(data, 9))


def main(tetelek, plain, work):
    os.makedirs(work, exist_ok=True)
    pages = {"tetelek.html": os.path.abspath(tetelek), "plain page": os.path.abspath(plain)}
    driver, folders = chromium(work)
    try:
        driver.set_script_timeout(60)
        focus = {name: [] for name in pages}
        for name, path in pages.items():  # a first, unmeasured opening of each
            first_focus(driver, path)
        for _ in range(RUNS):
            for name, path in pages.items():
                focus[name].append(first_focus(driver, path))
        results = {}
        for name, path in pages.items():
            first_focus(driver, path)
            trip = round_trip(driver)
            typed, command = megabyte(driver)
            heap = {m["name"]: m["value"] for m in
                    driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]}
            results[name] = (statistics.median(focus[name]), min(focus[name]), max(focus[name]),
                             trip, typed, command, size(path))
    finally:
        driver.quit()
        for folder in folders:
            shutil.rmtree(folder, ignore_errors=True)

    t, p = results["tetelek.html"], results["plain page"]
    print("| measure | tetelek.html | plain page | ratio |")
    print("|---|---|---|---|")
    print("| navigation to the first box focused (median of %d) | %.1f ms | %.1f ms | %.2f |"
          % (RUNS, t[0], p[0], t[0] / p[0]))
    print("| (its range) | %.1f-%.1f ms | %.1f-%.1f ms | |" % (t[1], t[2], p[1], p[2]))
    print("| one command's round trip (mean of %d clicks) | %.3f ms | %.3f ms | %.2f |"
          % (CLICKS, t[3], p[3], t[3] / p[3]))
    print("| 1 MiB typed into a box at once | %.0f ms | %.0f ms | %.2f |"
          % (t[4], p[4], t[4] / p[4]))
    print("| a command on it, to the painted error box | %.1f ms | %.1f ms | %.2f |"
          % (t[5], p[5], t[5] / p[5]))
    print("| page size | %d B | %d B | %.2f |" % (t[6][0], p[6][0], t[6][0] / p[6][0]))
    print("| page size gzipped | %d B | %d B | %.2f |" % (t[6][1], p[6][1], t[6][1] / p[6][1]))
    goals = t[0] <= 1.5 * p[0] and t[6][1] < 100 * 1024
    print("goals (first box within 1.5 x the plain page, under 100 KiB gzipped): %s"
          % ("met" if goals else "NOT met"))


if __name__ == "__main__":
    main(*sys.argv[1:])

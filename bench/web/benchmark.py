#!/usr/bin/python3
"""tetelek.html beside the plain page (the same window written by hand in
HTML, no WebAssembly), in Chromium and Firefox, the pages interleaved.

    benchmark.py TETELEK.html PLAIN.html WORK [ENGINE...]

For each engine (chromium and firefox unless named) it prints, in one
table, the time from navigation until the page is ready, the first box
focused and a command chosen then written its result (median of 20): on a
first opening, in a browser context that has never seen the page, as a
pupil opens it, and again in one tab that has; one command's round trip
(mean of 500 clicks); 10 MiB of digits put into the searched value at once
(DevTools' text input in Chromium, a paste in Firefox), the counting
command on it to the painted error box (median of 3), and the largest peak
memory of the browser's processes (each page in a browser of its own); then
the pages' sizes and whether the goals are met.
"""
import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
from browser import Browser  # noqa: E402: the tests' drivers

ROUNDS = 20
CLICKS = 500
READY_RATIO = 1.5          # tetelek's time to ready against the plain page's
GZIPPED_LIMIT = 75 * 1000  # bytes
BIG_BOX = 10 << 20         # characters in the searched value
BIG_COMMANDS = 3
BIG_RATIO, BIG_MEMORY_MARGIN = 1.10, 100 << 20  # the command's time; peak memory, and bytes
# Stamped as it happens, in ms from the navigation's start: the first box's
# focus, then the first moment after it, one task later and on, when the
# summation chosen from the menu writes its result into that box.
STAMP = """() => {
  addEventListener("focusin", event => {
    if (event.target.id !== "edit1" || window.focusedAt !== undefined) return;
    window.focusedAt = performance.now();
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      const box = document.getElementById("edit1"), entry = document.getElementById("osszegzes1");
      if (entry && document.activeElement === box) {
        box.value = "";
        entry.click();
        if (box.value !== "") { window.readyAt = performance.now(); return; }
      }
      channel.port2.postMessage(0);
    };
    channel.port2.postMessage(0);
  }, true);
}"""


def stamp_new_documents(browser):
    """The stamp in every document the driven tab opens from now on."""
    if browser.engine == "chromium":
        browser.cdp("Page.addScriptToEvaluateOnNewDocument", source="(%s)()" % STAMP)
    else:
        browser.driver.command("script.addPreloadScript", functionDeclaration=STAMP,
                               contexts=[browser.driver.top])


def opening(browser, path):
    """Navigation to the page's first box focused and to its ready, in ms."""
    browser.driver.get("about:blank")
    browser.driver.get("file://" + path)
    deadline = time.monotonic() + 20
    while True:
        focused, ready = browser.driver.execute_script("return [window.focusedAt, window.readyAt]")
        if ready is not None:
            return focused, ready
        if time.monotonic() > deadline:
            raise RuntimeError("%s in %s: %s" % (path, browser.engine, "never ready" if focused
                                                  else "the first box never had the focus"))
        time.sleep(0.005)


def fresh_opening(browser, path):
    with browser.user_context():
        stamp_new_documents(browser)
        return opening(browser, path)


def round_trip(browser):
    return browser.driver.execute_script("""
        const entry = document.getElementById("osszegzes1"), box = document.getElementById("edit1");
        box.value = "";
        const start = performance.now();
        for (let k = 0; k < arguments[0]; ++k) entry.click();
        const mean = (performance.now() - start) / arguments[0];
        if (box.value === "") throw new Error("the command wrote nothing");
        return mean;""", CLICKS)


def peak_memory(browser):
    """The largest peak resident size of the browser's processes (they all
    have its temporary folder), in bytes: the page's renderer or content
    process."""
    peak = 0
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/environ" % pid, "rb") as f:
                if ("TMPDIR=%s" % browser.temporary).encode() not in f.read().split(b"\0"):
                    continue
            with open("/proc/%s/status" % pid) as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        peak = max(peak, int(line.split()[1]) * 1024)
        except OSError:  # ended meanwhile, or not ours to read
            pass
    return peak


def big_box(engine, path, work):
    """10 MiB of digits put into the searched value at once, in ms; the
    counting command on it, to the painted error box (median, ms); the peak
    memory (bytes). In a browser of its own, which has seen nothing else."""
    with Browser(os.path.join(work, engine + "-big"), engine) as browser:
        driver = browser.driver
        stamp_new_documents(browser)
        opening(browser, path)
        driver.execute_script("const box = document.getElementById('Edit2'); box.value = ''; box.focus()")
        text = "12345678" * (BIG_BOX // 8)
        if engine == "firefox":
            browser.clipboard(text)  # not timed: the X clipboard's own path
        start = time.perf_counter()
        if engine == "firefox":
            from selenium.webdriver.common.action_chains import ActionChains
            from selenium.webdriver.common.keys import Keys
            ActionChains(driver).key_down(Keys.CONTROL).send_keys("v").key_up(Keys.CONTROL).perform()
        else:
            browser.insert_text(text)
        deadline = time.monotonic() + 120
        while driver.execute_script("return document.getElementById('Edit2').value.length") != len(text):
            if time.monotonic() > deadline:
                raise RuntimeError("the 10 MiB did not arrive in " + engine)
            time.sleep(0.02)
        typed = (time.perf_counter() - start) * 1000
        commands = []
        for _ in range(BIG_COMMANDS):
            commands.append(driver.execute_async_script("""
                const done = arguments[0], start = performance.now();
                document.getElementById("megszamlalas1").click();
                if (!document.querySelector("dialog[open]")) throw new Error("no error box");
                requestAnimationFrame(() => setTimeout(() => {
                  const took = performance.now() - start;
                  document.querySelector("dialog[open] button").click();
                  requestAnimationFrame(() => setTimeout(() => done(took)));
                }));"""))
        return typed, statistics.median(commands), peak_memory(browser)


def size(path):
    with open(path, "rb") as f:
        data = f.read()
    return len(data), len(gzip.compress(data, 9))


def measure(engine, pages, work):
    """{page: {measure: value}} for one engine."""
    with Browser(os.path.join(work, engine), engine) as browser:
        stamp_new_documents(browser)
        ways = {"fresh": fresh_opening, "tab": opening}
        times = {name: {way: [] for way in ways} for name in pages}
        for name, path in pages.items():  # unmeasured: the first start of each kind
            for way in ways.values():
                way(browser, path)
        for k in range(ROUNDS):
            order = list(pages.items())
            for name, path in order if k % 2 == 0 else reversed(order):
                for way, open_page in ways.items():
                    times[name][way].append(open_page(browser, path))
        results = {}
        for name, path in pages.items():
            figures = {}
            for way in ways:
                focused = [f for f, _ in times[name][way]]
                ready = [r for _, r in times[name][way]]
                figures[way + " ready"] = statistics.median(ready)
                figures[way + " ready range"] = (min(ready), max(ready))
                figures[way + " focused"] = statistics.median(focused)
            opening(browser, path)
            figures["round trip"] = round_trip(browser)
            results[name] = figures
    for name, path in pages.items():
        figures = results[name]
        figures["typed"], figures["command"], figures["peak"] = big_box(engine, path, work)
        figures["peak MiB"] = figures["peak"] / (1 << 20)
    return results


def main(tetelek, plain, work, *engines):
    work = os.path.abspath(work)  # Firefox takes its profile and start page from it
    os.makedirs(work, exist_ok=True)
    pages = {"tetelek": os.path.abspath(tetelek), "plain": os.path.abspath(plain)}
    engines = engines or ("chromium", "firefox")
    results = {engine: measure(engine, pages, work) for engine in engines}

    rows = [("first opening, new context: navigation to ready (median of %d)" % ROUNDS,
             "fresh ready", "%.1f ms"),
            ("(its range)", "fresh ready range", None),
            ("first opening, new context: to the first box focused", "fresh focused", "%.1f ms"),
            ("one tab: navigation to ready (median of %d)" % ROUNDS, "tab ready", "%.1f ms"),
            ("(its range)", "tab ready range", None),
            ("one tab: to the first box focused", "tab focused", "%.1f ms"),
            ("one command's round trip (mean of %d clicks)" % CLICKS, "round trip", "%.3f ms"),
            ("10 MiB put into the searched value at once", "typed", "%.0f ms"),
            ("the counting command on it, to the painted error box (median of %d)" % BIG_COMMANDS,
             "command", "%.0f ms"),
            ("the browser's largest peak memory", "peak MiB", "%.0f MiB")]
    print("| measure | " + " | ".join("%s tetelek | %s plain | ratio" % (e, e) for e in engines) + " |")
    print("|---|" + "---|---|---|" * len(engines))
    for title, key, form in rows:
        cells = []
        for engine in engines:
            t, p = results[engine]["tetelek"][key], results[engine]["plain"][key]
            if form is None:
                cells += ["%.1f-%.1f" % t, "%.1f-%.1f" % p, ""]
            else:
                cells += [form % t, form % p, "%.2f" % (t / p)]
        print("| %s | %s |" % (title, " | ".join(cells)))
    sizes = {name: size(path) for name, path in pages.items()}
    t, p = sizes["tetelek"], sizes["plain"]
    print()
    print("| page size | tetelek.html | plain page | ratio |")
    print("|---|---|---|---|")
    print("| bytes | %d B | %d B | %.2f |" % (t[0], p[0], t[0] / p[0]))
    print("| gzipped | %d B | %d B | %.2f |" % (t[1], p[1], t[1] / p[1]))
    print()
    met = True
    for engine in engines:
        ratio = results[engine]["tetelek"]["fresh ready"] / results[engine]["plain"]["fresh ready"]
        met &= ratio <= READY_RATIO
        print("%s: ready on a first opening within %.1f x the plain page: %s (%.2f)"
              % (engine, READY_RATIO, "met" if ratio <= READY_RATIO else "NOT met", ratio))
    for engine in engines:
        tetelek, plain = results[engine]["tetelek"], results[engine]["plain"]
        fast = tetelek["command"] <= BIG_RATIO * plain["command"]
        light = tetelek["peak"] <= BIG_RATIO * plain["peak"] + BIG_MEMORY_MARGIN
        met &= fast and light
        print("%s: the counting command on 10 MiB within %.2f x the plain page's time: %s (%.2f);"
              " peak memory within %.2f x + %d MiB: %s (%+.0f MiB)"
              % (engine, BIG_RATIO, "met" if fast else "NOT met", tetelek["command"] / plain["command"],
                 BIG_RATIO, BIG_MEMORY_MARGIN >> 20, "met" if light else "NOT met",
                 (tetelek["peak"] - plain["peak"]) / (1 << 20)))
    met &= t[1] <= GZIPPED_LIMIT
    print("at most %d B gzipped: %s (%d B)" % (GZIPPED_LIMIT, "met" if t[1] <= GZIPPED_LIMIT
                                                 else "NOT met", t[1]))
    print("goals: %s" % ("met" if met else "NOT met"))


if __name__ == "__main__":
    main(*sys.argv[1:])

"""The page's browsers, one class per engine behind one interface:

    Browser(work, engine)   engine: chromium (default), firefox or webkit

`driver` answers the part of Selenium's WebDriver the tests use (get,
execute_script, find_element, ActionChains, window size, screenshots,
switch_to.frame); `console()` gives the console's messages, `viewport()`,
`mouse()`, `insert_text()` and `clipboard()` what each engine offers for
them; within `user_context()` the driver drives a new tab in a context of its
own, which has seen nothing (Chromium and Firefox). The page's viewport is set by `viewport()` alike in every engine;
`driver.set_window_size` is each driver's own (Chromium's viewport stays as
`viewport()` set it, WebKit's window includes MiniBrowser's own, Firefox's
is the viewport). Each browser has a private profile, home and temporary folder under
`work`, no network, and is ended by close() or on leaving a with block.

- Chromium: headless, through chromedriver; the viewport, device scale and
  text input through the DevTools protocol.
- Firefox ESR: headful on a private X server with a window manager (headless
  Firefox never gives the page the focus), driven over WebDriver BiDi by the
  small client below (Debian has no geckodriver).
- WebKitGTK: MiniBrowser through WebKitWebDriver, on a private X server.
"""
import base64
import contextlib
import json
import os
import queue
import re
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import urllib.request

import trio
import trio_websocket

from selenium import webdriver
from selenium.common.exceptions import JavascriptException, NoSuchElementException, WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.remote.command import Command
from selenium.webdriver.remote.webelement import WebElement

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
FIREFOX = "/usr/bin/firefox-esr"
WEBKITDRIVER = "/usr/bin/WebKitWebDriver"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
WIDTH, HEIGHT = 1024, 768
ENGINES = ("chromium", "firefox", "webkit")
X_SOCKETS = "/tmp/.X11-unix"
W3C_ELEMENT = "element-6066-11e4-a52e-4f735466cecf"


def Browser(work, engine="chromium", colours="light"):  # noqa: N802: the tests' and bench's name
    """A browser of `engine` started in the system's `colours`: light, or dark or
    forced where the engine's class lists it in `colours_at_start` (Chromium
    switches its colours while it runs, over DevTools)."""
    kind = {"chromium": Chromium, "firefox": Firefox, "webkit": WebKit}[engine]
    if colours != "light" and colours not in kind.colours_at_start:
        raise ValueError("%s starts in no %s colours" % (engine, colours))
    return kind(work, colours)


def _ends_what_it_started_on_failure(start):
    """A browser that fails to start ends what it started so far."""
    def wrapped(self, work, colours="light"):
        try:
            start(self, work, colours)
        except BaseException:
            self.close()
            raise
    return wrapped


class _Base:
    engine = None
    colours_at_start = ()
    # Device scales the engine can be given (the viewport's devicePixelRatio).
    scales = (1,)

    def __init__(self, work):
        os.makedirs(work, exist_ok=True)
        self.work = work
        self.profile = tempfile.mkdtemp(prefix="profile-", dir=work)
        # A home, caches and temporary files of its own: nothing of the
        # machine's user is read, nothing is left behind. The temporary
        # folder is a short path in /tmp: Chromium's singleton socket and the
        # X server's lie there, and a socket's path may not pass 107 bytes.
        self.temporary = tempfile.mkdtemp(prefix="tetelek-web-")
        self.env = dict(os.environ, TMPDIR=self.temporary, LC_ALL="C.UTF-8")
        for name, folder in (("HOME", "home"), ("XDG_CONFIG_HOME", "home/.config"),
                             ("XDG_CACHE_HOME", "home/.cache"), ("XDG_DATA_HOME", "home/.local/share"),
                             ("XDG_STATE_HOME", "home/.local/state"), ("XDG_RUNTIME_DIR", "runtime")):
            self.env[name] = os.path.join(self.profile, folder)
            os.makedirs(self.env[name], mode=0o700, exist_ok=True)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "LANGUAGE", "DBUS_SESSION_BUS_ADDRESS"):
            self.env.pop(name, None)
        self.processes = []  # ended at close, last started first
        self.clipboard_owner = None

    def start(self, argv, **more):
        more.setdefault("stdin", subprocess.DEVNULL)
        process = subprocess.Popen(argv, env=self.env, start_new_session=True, **more)
        self.processes.append(process)
        return process

    def x_server(self):
        """A private X server with a window manager, as a desktop has."""
        # The server makes its socket folder where the system has none; close()
        # takes it away again.
        self.socket_folder_made = not os.path.isdir(X_SOCKETS)
        read, write = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-dpi", "96",
                    "-nolisten", "tcp", "-noreset"], pass_fds=(write,),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as answer:
            number = answer.readline().strip()
        if not number.isdigit():
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        self.env["DISPLAY"] = self.display
        self.start(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.wait_for(lambda: b"window id" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
            capture_output=True).stdout, "the window manager")

    @staticmethod
    def wait_for(condition, what, seconds=20):
        deadline = time.monotonic() + seconds
        while not condition():
            if time.monotonic() > deadline:
                raise RuntimeError("%s did not start" % what)
            time.sleep(0.05)

    # The X clipboard, for the engines on a display of their own.
    def clipboard(self, text=None):
        if text is None:
            answer = subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=self.env,
                                    capture_output=True, timeout=10)
            return answer.stdout.decode("utf-8", "surrogateescape") if answer.returncode == 0 else ""
        self._end(self.clipboard_owner)
        # xclip stays, in the foreground, owning the selection until another takes it.
        self.clipboard_owner = self.start(["xclip", "-quiet", "-selection", "clipboard", "-i"],
                                          stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL)
        self.clipboard_owner.stdin.write(text.encode("utf-8", "surrogatepass"))
        self.clipboard_owner.stdin.close()
        self.wait_for(lambda: self.clipboard() == text, "the clipboard", 10)
        return "ok"

    def insert_text(self, text):
        """Text put into the focused box at once: pasted from the clipboard, the one
        input other than keys the engine takes from outside."""
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys
        self.clipboard(text)
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("v").key_up(Keys.CONTROL).perform()

    def mouse(self, kind, x, y):
        """The left button: kind is move, down or up, at a place of the viewport in CSS
        pixels."""
        action = {"move": {"type": "pointerMove", "x": x, "y": y, "origin": "viewport",
                           "duration": 0},
                  "down": {"type": "pointerDown", "button": 0},
                  "up": {"type": "pointerUp", "button": 0}}[kind]
        if kind != "move":
            action = [{"type": "pointerMove", "x": x, "y": y, "origin": "viewport", "duration": 0},
                      action]
        else:
            action = [action]
        self.pointer_actions(action)

    def pointer_actions(self, actions):
        self.driver.execute(Command.W3C_ACTIONS, {"actions": [{
            "type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
            "actions": actions}]})

    @staticmethod
    def _end(process):
        if process is None or process.poll() is not None:
            return
        try:
            os.killpg(process.pid, signal.SIGTERM)
        except ProcessLookupError:
            return
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()

    def close(self):
        try:
            if getattr(self, "driver", None):
                self.quit()
        finally:
            for process in reversed(self.processes):
                self._end(process)
            if getattr(self, "socket_folder_made", False):
                try:
                    os.rmdir(X_SOCKETS)
                except OSError:  # another server's socket is in it
                    pass
            shutil.rmtree(self.profile, ignore_errors=True)
            shutil.rmtree(self.temporary, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()


class Chromium(_Base):
    """Headless Chromium driven through chromedriver; the window's size set
    through the DevTools protocol."""
    engine = "chromium"
    scales = (1, 1.25, 1.5)

    @_ends_what_it_started_on_failure
    def __init__(self, work, colours):
        super().__init__(work)
        self.driver = None
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                         "--disable-background-networking", "--disable-component-update",
                         "--disable-sync", "--no-first-run", "--no-default-browser-check",
                         "--disable-default-apps", "--disable-extensions",
                         "--user-data-dir=" + self.profile):
            options.add_argument(argument)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        service = Service(CHROMEDRIVER, log_path=os.path.join(work, "chromedriver.log"), env=self.env)
        self.driver = webdriver.Chrome(service=service, options=options)
        self.driver.set_page_load_timeout(30)
        self.driver.set_script_timeout(30)
        self.viewport(WIDTH, HEIGHT)

    def quit(self):
        if getattr(self, "devtools", None):
            self.devtools.quit()
        if self.driver:
            self.driver.quit()

    def cdp(self, command, **parameters):
        return self.driver.execute_cdp_cmd(command, parameters)

    @contextlib.contextmanager
    def user_context(self):
        """A tab in a browser context of its own (no cache, no storage),
        driven until the block ends, then closed with its context."""
        if getattr(self, "devtools", None) is None:
            self.devtools = _DevTools(self.driver.capabilities["goog:chromeOptions"]["debuggerAddress"])
        first = self.driver.current_window_handle
        context = self.devtools.command("Target.createBrowserContext")["browserContextId"]
        try:
            # chromedriver names a tab by its DevTools target.
            self.driver.switch_to.window(self.devtools.command(
                "Target.createTarget", url="about:blank", browserContextId=context)["targetId"])
            self.viewport(WIDTH, HEIGHT)
            yield
        finally:
            self.driver.switch_to.window(first)
            self.devtools.command("Target.disposeBrowserContext", browserContextId=context)

    def console(self):
        return self.driver.get_log("browser")

    def viewport(self, width, height, scale=1):
        self.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height,
                 deviceScaleFactor=scale, mobile=False)

    def mouse(self, kind, x, y):
        # DevTools takes fractions of a CSS pixel, as a pointer on a scaled screen gives.
        more = {"move": {}, "down": dict(button="left", clickCount=1),
                "up": dict(button="left", clickCount=1)}[kind]
        if kind == "move" and getattr(self, "_pressed", False):
            more = dict(button="left", buttons=1)
        self._pressed = kind == "down" or (kind == "move" and getattr(self, "_pressed", False))
        self.cdp("Input.dispatchMouseEvent", x=x, y=y,
                 type={"move": "mouseMoved", "down": "mousePressed", "up": "mouseReleased"}[kind],
                 **more)

    def insert_text(self, text):
        self.cdp("Input.insertText", text=text)

    def clipboard(self, text=None):
        """The clipboard's text, read (or written) by the page with the
        permission granted over DevTools (headless Chromium has a clipboard of
        its own)."""
        self.cdp("Browser.grantPermissions",
                 permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
        return self.driver.execute_async_script(
            "const done = arguments[1], clip = navigator.clipboard;"
            "(arguments[0] === null ? clip.readText() : clip.writeText(arguments[0]))"
            ".then(t => done(arguments[0] === null ? t : 'ok'), e => done('error: ' + e))", text)

    def burst(self, commands):
        """Sends DevTools commands, (method, parameters), to the page over a socket of its
        own all at once, then waits for their answers: input that reaches the page before
        its next frame, as on a loaded machine (chromedriver waits for each event)."""
        address = self.driver.capabilities["goog:chromeOptions"]["debuggerAddress"]
        target = self.cdp("Target.getTargetInfo")["targetInfo"]["targetId"]

        async def send():
            url = "ws://%s/devtools/page/%s" % (address, target)
            async with trio_websocket.open_websocket_url(url) as socket:
                for ident, (method, parameters) in enumerate(commands):
                    await socket.send_message(json.dumps(
                        {"id": ident, "method": method, "params": parameters}))
                for _ in commands:
                    answer = json.loads(await socket.get_message())
                    if "error" in answer:
                        raise RuntimeError("DevTools: %r" % answer)
        trio.run(send)


# What WebKit's driver cannot report, a script in the page collects: errors
# and the console's warnings and errors from the moment the page has loaded
# (a page that fails before never puts the focus in its first box, which
# Page.open() waits for).
COLLECTOR = """
if (!window.__console) {
  const log = window.__console = [];
  const keep = (level, text) => log.push({level: level, message: String(text), source: 'page'});
  for (const [name, level] of [['error', 'SEVERE'], ['warn', 'WARNING']]) {
    const original = console[name];
    console[name] = function (...args) { keep(level, args.join(' ')); return original.apply(this, args); };
  }
  addEventListener('error', e => keep('SEVERE', e.message + ' ' + e.filename + ':' + e.lineno));
  addEventListener('unhandledrejection', e => keep('SEVERE', 'unhandled rejection: ' + e.reason));
}
return window.__console.splice(0);
"""


class WebKit(_Base):
    """MiniBrowser, WebKitGTK's own browser, through WebKitWebDriver on a
    private X server with a window manager."""
    engine = "webkit"
    colours_at_start = ("dark",)  # by GTK's theme; WebKitGTK has no forced colours

    @_ends_what_it_started_on_failure
    def __init__(self, work, colours):
        super().__init__(work)
        self.driver = None
        self.x_server()
        options = webdriver.WebKitGTKOptions()
        options.binary_location = MINIBROWSER
        options.add_argument("--automation")
        # The driver takes its environment from ours (Selenium gives it no other).
        saved = dict(os.environ)
        os.environ.clear()
        os.environ.update(self.env, GDK_BACKEND="x11",
                          GTK_A11Y="none", NO_AT_BRIDGE="1")
        if colours == "dark":
            os.environ["GTK_THEME"] = "Adwaita:dark"
        try:
            self.driver = webdriver.WebKitGTK(executable_path=WEBKITDRIVER, options=options,
                                              service_log_path=os.path.join(work, "webkitdriver.log"))
        finally:
            os.environ.clear()
            os.environ.update(saved)
        self.driver.set_page_load_timeout(30)
        self.driver.set_script_timeout(30)
        self._get = self.driver.get
        self.driver.get = self._get_and_collect
        self.viewport(WIDTH, HEIGHT)

    def mouse(self, kind, x, y):
        # Classic WebDriver takes whole CSS pixels only.
        super().mouse(kind, round(x), round(y))

    def _get_and_collect(self, url):
        self._get(url)
        self._pending = self.driver.execute_script(COLLECTOR)

    def quit(self):
        if self.driver:
            self.driver.quit()

    def console(self):
        entries, self._pending = getattr(self, "_pending", []), []
        try:
            return entries + self.driver.execute_script(COLLECTOR)
        except WebDriverException:
            return entries

    def viewport(self, width, height, scale=1):
        if scale != 1:
            raise ValueError("WebKitGTK takes no device scale from its driver")
        # The window's size, less what MiniBrowser draws around the page.
        self.driver.set_window_size(width, height)
        inner = self.driver.execute_script("return [innerWidth, innerHeight]")
        if inner != [width, height]:
            self.driver.set_window_size(2 * width - inner[0], 2 * height - inner[1])


class _Switch:
    def __init__(self, driver):
        self.driver = driver

    def frame(self, element):
        self.driver.context = self.driver.execute_script(
            "return arguments[0].contentWindow", element)["context"]

    def default_content(self):
        self.driver.context = self.driver.top


class BiDiDriver:
    """The part of Selenium's WebDriver the tests use, over WebDriver BiDi:
    commands are sent from this thread to a trio loop in another, which owns
    the socket."""

    def __init__(self, url):
        self._connect(url)
        self.session_id = self.command("session.new", capabilities={
            "alwaysMatch": {"acceptInsecureCerts": False, "unhandledPromptBehavior": "ignore"}})["sessionId"]
        self.command("session.subscribe", events=["log.entryAdded"])
        tree = self.command("browsingContext.getTree", maxDepth=0)
        self.top = self.context = tree["contexts"][0]["context"]
        self.switch_to = _Switch(self)
        self.w3c = True

    def _connect(self, url):
        self._events = []
        self._started = queue.Queue()
        self._thread = threading.Thread(target=trio.run, args=(self._run, url), daemon=True)
        self._thread.start()
        started = self._started.get(timeout=30)
        if isinstance(started, BaseException):
            raise started

    async def _run(self, url):
        try:
            async with trio_websocket.open_websocket_url(url, max_message_size=1 << 28) as socket:
                self._token = trio.lowlevel.current_trio_token()
                self._socket, self._waiting, self._next = socket, {}, 0
                self._closed = trio.Event()
                async with trio.open_nursery() as nursery:
                    nursery.start_soon(self._read)
                    self._started.put(None)
                    await self._closed.wait()
                    nursery.cancel_scope.cancel()
        except BaseException as error:  # noqa: B902: told to the waiting thread
            self._started.put(error)

    async def _read(self):
        while True:
            message = json.loads(await self._socket.get_message())
            if "id" in message and message["id"] in self._waiting:
                slot = self._waiting.pop(message["id"])
                slot["answer"] = message
                slot["event"].set()
            elif message.get("method") == "log.entryAdded":
                self._events.append(message["params"])

    async def _send(self, method, params):
        self._next += 1
        slot = {"event": trio.Event()}
        self._waiting[self._next] = slot
        await self._socket.send_message(json.dumps({"id": self._next, "method": method,
                                                    "params": params}))
        with trio.fail_after(60):
            await slot["event"].wait()
        return slot["answer"]

    def command(self, method, **params):
        answer = trio.from_thread.run(self._send, method, params, trio_token=self._token)
        if answer.get("type") == "error" or "error" in answer and "result" not in answer:
            raise WebDriverException("%s: %s: %s" % (method, answer.get("error"), answer.get("message")))
        return answer["result"]

    # Values between Python and the page.
    def _serialise(self, value):
        if value is None:
            return {"type": "null"}
        if isinstance(value, bool):
            return {"type": "boolean", "value": value}
        if isinstance(value, (int, float)):
            return {"type": "number", "value": value}
        if isinstance(value, str):
            return {"type": "string", "value": value}
        if isinstance(value, WebElement):
            return {"sharedId": value.id}
        if isinstance(value, (list, tuple)):
            return {"type": "array", "value": [self._serialise(v) for v in value]}
        if isinstance(value, dict):
            return {"type": "object", "value": [[k, self._serialise(v)] for k, v in value.items()]}
        raise TypeError("cannot send %r to the page" % (value,))

    def _deserialise(self, value):
        kind = value["type"]
        if kind in ("undefined", "null"):
            return None
        if kind == "number":
            number = value["value"]
            return {"NaN": float("nan"), "-0": -0.0, "Infinity": float("inf"),
                    "-Infinity": float("-inf")}.get(number, number) if isinstance(number, str) else number
        if kind in ("string", "boolean"):
            return value["value"]
        if kind in ("array", "set", "nodelist", "htmlcollection"):
            return [self._deserialise(v) for v in value.get("value", [])]
        if kind in ("object", "map"):
            return {(k if isinstance(k, str) else self._deserialise(k)): self._deserialise(v)
                    for k, v in value.get("value", [])}
        if kind == "node":
            return WebElement(self, value["sharedId"])
        if kind == "window":
            return value["value"]
        return value.get("value", kind)

    def _call(self, function, args, wait):
        result = self.command("script.callFunction", functionDeclaration=function,
                              arguments=[self._serialise(a) for a in args], awaitPromise=wait,
                              target={"context": self.context}, resultOwnership="none",
                              serializationOptions={"maxDomDepth": 0, "maxObjectDepth": 8})
        if result["type"] == "exception":
            details = result["exceptionDetails"]
            raise JavascriptException(details.get("text", "") + " " + repr(details.get("stackTrace", ""))[:300])
        return self._deserialise(result["result"])

    def execute_script(self, script, *args):
        return self._call("function () {\n%s\n}" % script, args, False)

    def execute_async_script(self, script, *args):
        return self._call("function (...args) { return new Promise(resolve => {"
                          " args.push(resolve); (function () {\n%s\n}).apply(this, args); }); }"
                          % script, args, True)

    def get(self, url):
        self.context = self.top
        self.command("browsingContext.navigate", context=self.top, url=url, wait="complete")
        self.activate()

    def activate(self):
        """The tab and its window in front with the keyboard's focus, as a person's
        click on the window gives it."""
        self.command("browsingContext.activate", context=self.top)

    @property
    def title(self):
        return self.execute_script("return document.title")

    def find_element(self, by, value, within=None):
        selector = {By.ID: "[id=%s]" % json.dumps(value), By.CSS_SELECTOR: value,
                    By.CLASS_NAME: "." + value, By.TAG_NAME: value}[by]
        found = self.execute_script("return (arguments[0] || document).querySelector(arguments[1])",
                                    within, selector)
        if found is None:
            raise NoSuchElementException("no element %s %r" % (by, value))
        return found

    def execute(self, command, params=None):
        """What Selenium's ActionChains and WebElement send to their driver."""
        params = params or {}
        if command == Command.W3C_ACTIONS:
            self.command("input.performActions", context=self.context,
                         actions=self._origins(params["actions"]))
            # Firefox answers once the events are sent, not handled: a task of the
            # page after its next frame (or 50 ms, where a frame out of sight draws
            # none) comes after their handlers, as chromedriver's answer does.
            self._call("() => new Promise(done => { requestAnimationFrame(() => setTimeout(done));"
                       " setTimeout(done, 50); })", [], True)
        elif command == Command.W3C_CLEAR_ACTIONS:
            self.command("input.releaseActions", context=self.context)
        elif command == Command.GET_ELEMENT_RECT:
            rect = self.execute_script("const r = arguments[0].getBoundingClientRect();"
                                       "return {x: r.left + scrollX, y: r.top + scrollY,"
                                       " width: r.width, height: r.height}",
                                       WebElement(self, params["id"]))
            return {"value": rect}
        elif command == Command.FIND_CHILD_ELEMENT:
            return {"value": self.find_element(params["using"], params["value"],
                                               WebElement(self, params["id"]))}
        elif command == Command.GET_ELEMENT_ATTRIBUTE:
            return {"value": self.execute_script("return arguments[0].getAttribute(arguments[1])",
                                                 WebElement(self, params["id"]), params["name"])}
        elif command in (Command.GET_ELEMENT_TEXT, Command.GET_ELEMENT_TAG_NAME):
            return {"value": self.execute_script(
                "return arguments[1] ? arguments[0].innerText : arguments[0].localName",
                WebElement(self, params["id"]), command == Command.GET_ELEMENT_TEXT)}
        elif command == Command.GET_ELEMENT_PROPERTY:
            return {"value": self.execute_script("return arguments[0][arguments[1]]",
                                                 WebElement(self, params["id"]), params["name"])}
        else:
            raise WebDriverException("not offered over BiDi here: %s" % command)
        return {"value": None}

    def _origins(self, value):
        if isinstance(value, dict):
            if W3C_ELEMENT in value:
                return {"type": "element", "element": {"sharedId": value[W3C_ELEMENT]}}
            return {k: self._origins(v) for k, v in value.items()}
        if isinstance(value, list):
            return [self._origins(v) for v in value]
        return value

    def set_window_size(self, width, height):
        """The page's viewport (no browser's frame around it)."""
        self.command("browsingContext.setViewport", context=self.top,
                     viewport={"width": width, "height": height})

    def get_window_size(self):
        inner = self.execute_script("return [innerWidth, innerHeight]")
        return {"width": inner[0], "height": inner[1]}

    def get_screenshot_as_png(self):
        return base64.b64decode(self.command("browsingContext.captureScreenshot",
                                             context=self.top)["data"])

    def save_screenshot(self, path):
        with open(path, "wb") as file:
            file.write(self.get_screenshot_as_png())
        return True

    def get_log(self, kind):
        entries, self._events[:] = list(self._events), []
        levels = {"error": "SEVERE", "warn": "WARNING", "info": "INFO", "debug": "DEBUG"}
        return [{"level": levels.get(e.get("level"), "INFO"), "message": e.get("text"),
                 "source": e.get("type")} for e in entries]

    def set_page_load_timeout(self, _):
        pass

    def set_script_timeout(self, _):
        pass

    def quit(self):
        try:
            self.command("browser.close")
        except Exception:  # noqa: B902: the browser may be gone already
            pass
        trio.from_thread.run_sync(self._closed.set, trio_token=self._token)
        self._thread.join(10)


class _DevTools(BiDiDriver):
    """Chromium's browser-wide DevTools session (a tab's may not make browser
    contexts), over the same socket and frames as BiDi's."""

    def __init__(self, address):
        with urllib.request.build_opener(urllib.request.ProxyHandler({})).open(
                "http://%s/json/version" % address, timeout=10) as answer:
            self._connect(json.load(answer)["webSocketDebuggerUrl"])

    def quit(self):
        trio.from_thread.run_sync(self._closed.set, trio_token=self._token)
        self._thread.join(10)


FIREFOX_PREFS = {
    # Nothing from the network and nothing of its own at start.
    "app.update.disabledForTesting": True, "app.update.auto": False,
    "browser.shell.checkDefaultBrowser": False, "browser.startup.page": 0,
    "browser.startup.homepage": "about:blank", "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False, "browser.newtabpage.enabled": False,
    "startup.homepage_welcome_url": "", "trailhead.firstrun.didSeeAboutWelcome": True,
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.healthreport.uploadEnabled": False, "toolkit.telemetry.enabled": False,
    "toolkit.telemetry.unified": False, "toolkit.telemetry.server": "",
    "toolkit.telemetry.reportingpolicy.firstRun": False, "app.normandy.enabled": False,
    "browser.safebrowsing.malware.enabled": False, "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False, "extensions.update.enabled": False,
    "extensions.getAddons.cache.enabled": False, "browser.search.update": False,
    "network.captive-portal-service.enabled": False, "network.connectivity-service.enabled": False,
    "captivedetect.canonicalURL": "", "browser.region.network.url": "",
    "network.dns.disablePrefetch": True, "network.prefetch-next": False,
    "media.gmp-manager.url": "", "extensions.blocklist.enabled": False,
    "browser.tabs.warnOnClose": False, "browser.sessionstore.resume_from_crash": False,
    # Any request that is not for this machine goes to a closed port.
    "network.proxy.type": 1, "network.proxy.http": "127.0.0.1", "network.proxy.http_port": 9,
    "network.proxy.ssl": "127.0.0.1", "network.proxy.ssl_port": 9,
    "network.proxy.socks": "127.0.0.1", "network.proxy.socks_port": 9,
    "network.proxy.no_proxies_on": "",
    "remote.prefs.recommended": True,
    "services.settings.server": "data:,#remote-settings-dummy/v1",
    "messaging-system.rsexperimentloader.enabled": False, "nimbus.rollouts.enabled": False,
    "browser.ping-centre.telemetry": False, "browser.newtabpage.activity-stream.feeds.telemetry": False,
    # The page's own system colours and scroll bars, as a desktop without a GTK theme shows.
    "widget.gtk.overlay-scrollbars.enabled": False,
    "ui.prefersReducedMotion": 0,
    # The page's clock to the microsecond, as Chromium's, for the benchmark's timings.
    "privacy.reduceTimerPrecision": False,
}


class Firefox(_Base):
    """Firefox ESR headful on a private X server with a window manager,
    driven over WebDriver BiDi."""
    engine = "firefox"
    colours_at_start = ("dark", "forced")
    COLOUR_PREFS = {"light": {},
                    "dark": {"ui.systemUsesDarkTheme": 1,
                             "layout.css.prefers-color-scheme.content-override": 0},
                    # Never the page's own colours: Firefox's forced colours.
                    "forced": {"browser.display.document_color_use": 2}}
    scales = (1, 1.25, 1.5)

    @_ends_what_it_started_on_failure
    def __init__(self, work, colours):
        super().__init__(work)
        self.driver = None
        self.x_server()
        with open(os.path.join(self.profile, "user.js"), "w") as prefs:
            for name, value in dict(FIREFOX_PREFS, **self.COLOUR_PREFS[colours]).items():
                prefs.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
        self.env.update(MOZ_CRASHREPORTER_DISABLE="1", MOZ_DISABLE_AUTO_SAFE_MODE="1",
                        GDK_BACKEND="x11", MOZ_ENABLE_WAYLAND="0", NO_AT_BRIDGE="1")
        log = open(os.path.join(work, "firefox.log"), "w+b")
        # A page to start on: on about:blank the address bar keeps the focus.
        blank = os.path.join(self.profile, "start.html")
        with open(blank, "w") as page:
            page.write("<!doctype html><title>start</title>")
        self.firefox = self.start([FIREFOX, "--remote-debugging-port", "0", "--profile", self.profile,
                                   "--no-remote", "--new-instance", "--width", str(WIDTH),
                                   "--height", str(HEIGHT + 100), "file://" + blank],
                                  stdout=log, stderr=subprocess.STDOUT)
        found = []

        def listening():
            log.seek(0)
            found[:] = re.findall(rb"WebDriver BiDi listening on (ws://[\w.:-]+)", log.read())
            if self.firefox.poll() is not None:
                raise RuntimeError("Firefox ended at start; see firefox.log")
            return found
        self.wait_for(listening, "Firefox's WebDriver BiDi", 60)
        self.driver = BiDiDriver(found[0].decode() + "/session")
        self.viewport(WIDTH, HEIGHT)
        # The window manager's focus on Firefox's window: without it Firefox
        # tells the page of no focus change.
        windows = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                  str(self.firefox.pid)], env=self.env, capture_output=True,
                                 text=True, timeout=20).stdout.split()
        for window in windows[:1]:
            subprocess.run(["xdotool", "windowactivate", "--sync", window], env=self.env,
                           capture_output=True, timeout=20)
        self.wait_for(lambda: self.driver.execute_script("return document.hasFocus()"),
                      "Firefox's window focus", 20)

    def quit(self):
        if self.driver:
            self.driver.quit()

    @contextlib.contextmanager
    def user_context(self):
        """A tab in a user context of its own (no cache, no storage), driven
        until the block ends, then closed with its context."""
        driver, first = self.driver, self.driver.top
        context = driver.command("browser.createUserContext")["userContext"]
        try:
            driver.top = driver.context = driver.command("browsingContext.create", type="tab",
                                                         userContext=context)["context"]
            self.viewport(WIDTH, HEIGHT)
            yield
        finally:
            driver.top = driver.context = first
            driver.command("browser.removeUserContext", userContext=context)
            driver.activate()

    def console(self):
        return self.driver.get_log("browser")

    def viewport(self, width, height, scale=1):
        self.driver.command("browsingContext.setViewport", context=self.driver.top,
                            viewport={"width": width, "height": height}, devicePixelRatio=scale)

    def mouse(self, kind, x, y):
        # BiDi takes fractions of a CSS pixel.
        super().mouse(kind, x, y)

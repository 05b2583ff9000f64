"""Headless Chromium driven through chromedriver (python3-selenium), as the
page's tests and its benchmark use it: a private profile, no network, the
window's size set through the DevTools protocol."""
import json
import os
import shutil
import tempfile

import trio
import trio_websocket

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
WIDTH, HEIGHT = 1024, 768


class Browser:
    """One Chromium with a profile of its own under `work`, ended by close()
    or on leaving a with block, whatever happened."""

    def __init__(self, work):
        os.makedirs(work, exist_ok=True)
        self.profile = tempfile.mkdtemp(prefix="profile-", dir=work)
        # A home, caches and temporary files of its own: nothing of the
        # machine's user is read, nothing is left behind. The temporary
        # folder is a short path in /tmp: Chromium's singleton socket lies
        # there, and a socket's path may not pass 107 bytes.
        self.temporary = tempfile.mkdtemp(prefix="tetelek-web-")
        env = dict(os.environ, TMPDIR=self.temporary)
        for name, folder in (("HOME", "home"), ("XDG_CONFIG_HOME", "home/.config"),
                             ("XDG_CACHE_HOME", "home/.cache")):
            env[name] = os.path.join(self.profile, folder)
            os.makedirs(env[name], exist_ok=True)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                         "--disable-background-networking", "--disable-component-update",
                         "--disable-sync", "--no-first-run", "--no-default-browser-check",
                         "--disable-default-apps", "--disable-extensions",
                         "--user-data-dir=" + self.profile):
            options.add_argument(argument)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        service = Service(CHROMEDRIVER, log_path=os.path.join(work, "chromedriver.log"), env=env)
        self.driver = webdriver.Chrome(service=service, options=options)
        self.driver.set_page_load_timeout(30)
        self.driver.set_script_timeout(30)
        self.cdp("Emulation.setDeviceMetricsOverride",
                 width=WIDTH, height=HEIGHT, deviceScaleFactor=1, mobile=False)

    def cdp(self, command, **parameters):
        return self.driver.execute_cdp_cmd(command, parameters)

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

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)
            shutil.rmtree(self.temporary, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

"""A small client of Chromium's DevTools protocol: starts Debian's Chromium headless on a fresh
profile, opens pages in it with a phone's or a tablet's metrics and touch, and sends commands
to them over one WebSocket (the browser's endpoint, with flat sessions per page)."""

import base64
import itertools
import json
import os
import shutil
import subprocess
import tempfile
import time

import websocket

CHROMIUM = "/usr/bin/chromium"

# CSS pixels and device pixel ratio.
PHONE = {"width": 412, "height": 915, "deviceScaleFactor": 2.625, "mobile": True}
TABLET = {"width": 800, "height": 1280, "deviceScaleFactor": 2.0, "mobile": True}


class DevToolsError(RuntimeError):
    pass


class Browser:
    """Chromium headless with software WebGL; the profile folder goes when it is closed."""

    def __init__(self, timeout=60):
        self.profile = tempfile.mkdtemp(prefix="qv-chromium-")
        self.log = open(os.path.join(self.profile, "chromium.log"), "wb")
        self.process = subprocess.Popen(
            [CHROMIUM, "--headless=new", "--no-sandbox", "--use-angle=swiftshader",
             "--enable-unsafe-swiftshader", "--remote-debugging-port=0",
             "--user-data-dir=" + self.profile, "--no-first-run", "--no-default-browser-check",
             "--disable-background-networking", "--disable-component-update",
             "--autoplay-policy=user-gesture-required", "about:blank"],
            stdout=self.log, stderr=subprocess.STDOUT)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + timeout
        while not os.path.exists(port_file) or len(open(port_file).read().split()) < 2:
            if self.process.poll() is not None or time.time() > deadline:
                self.close()
                raise DevToolsError("chromium did not start (see its log)")
            time.sleep(0.05)
        port, path = open(port_file).read().split()[:2]
        # No Origin header: the browser's endpoint takes local clients that send none.
        self.ws = websocket.create_connection("ws://127.0.0.1:%s%s" % (port, path),
                                              timeout=timeout, suppress_origin=True)
        self.ids = itertools.count(1)
        self.events = []

    def send(self, method, params=None, session=None, timeout=60):
        message_id = next(self.ids)
        message = {"id": message_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.ws.send(json.dumps(message))
        deadline = time.time() + timeout
        while True:
            self.ws.settimeout(max(0.01, deadline - time.time()))
            try:
                reply = json.loads(self.ws.recv())
            except websocket.WebSocketTimeoutException:
                raise DevToolsError("%s: no answer in %s s" % (method, timeout))
            if reply.get("id") == message_id:
                if "error" in reply:
                    raise DevToolsError("%s: %s" % (method, reply["error"].get("message")))
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)

    def poll_events(self, seconds):
        """Reads the events that come within `seconds`."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            self.ws.settimeout(max(0.01, deadline - time.time()))
            try:
                reply = json.loads(self.ws.recv())
            except websocket.WebSocketTimeoutException:
                break
            if "method" in reply:
                self.events.append(reply)

    def new_page(self, metrics=PHONE):
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})
        page = Page(self, target, session["sessionId"])
        page.emulate(metrics)
        return page

    def close(self):
        try:
            if getattr(self, "ws", None):
                self.send("Browser.close", timeout=5)
        except (DevToolsError, OSError, websocket.WebSocketException):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Page:
    def __init__(self, browser, target, session):
        self.browser, self.target, self.session = browser, target, session
        for domain in ("Page", "Runtime", "Network"):
            self.send(domain + ".enable")

    def send(self, method, params=None, timeout=60):
        return self.browser.send(method, params, self.session, timeout)

    def emulate(self, metrics):
        self.metrics = metrics
        self.send("Emulation.setDeviceMetricsOverride", dict(metrics))
        self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.send("Emulation.setEmitTouchEventsForMouse", {"enabled": True,
                                                           "configuration": "mobile"})

    def navigate(self, url):
        self.send("Page.navigate", {"url": url})

    def evaluate(self, expression, timeout=60):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, timeout)
        if "exceptionDetails" in result:
            raise DevToolsError("%s: %s" % (expression[:60], result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, seconds, step=0.1):
        """Evaluates `expression` until it is truthy; its value, or None after `seconds`."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(step)
        return None

    def touch(self, kind, points):
        """kind: touchStart, touchMove, touchEnd; points: [(x, y), ...] in CSS pixels."""
        self.send("Input.dispatchTouchEvent", {
            "type": kind,
            "touchPoints": [{"x": x, "y": y, "id": i} for i, (x, y) in enumerate(points)]})

    def drag(self, path, seconds):
        """One finger along `path` (CSS pixels), in about `seconds`."""
        self.touch("touchStart", [path[0]])
        for p in path[1:]:
            time.sleep(seconds / max(1, len(path) - 1))
            self.touch("touchMove", [p])
        self.touch("touchEnd", [])

    def pinch(self, centre, start, end, steps=12, seconds=0.6):
        """Two fingers about `centre`, their distance going from `start` to `end` CSS pixels."""
        cx, cy = centre
        for i in range(steps + 1):
            half = (start + (end - start) * i / steps) / 2
            points = [(cx - half, cy), (cx + half, cy)]
            self.touch("touchStart" if i == 0 else "touchMove", points)
            time.sleep(seconds / steps)
        self.touch("touchEnd", [])

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

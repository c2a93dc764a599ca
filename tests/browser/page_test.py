"""The page in a real browser, around a stand-in module: qv-adserver --web serves it from one
origin (compressed, cross-origin isolated, every host's scripts under /hosts/), and in Debian's
Chromium with a phone's and a tablet's metrics the page passes its address's options on, shows
its loading bar, turns the back gesture into the back key, hands two fingers to the canvas,
does not scroll, asks for full screen on the first tap and sends the run's report back.

Usage: page_test.py QV_ADSERVER SOURCE_DIR"""

import gzip
import os
import shutil
import sys
import tempfile
import time
import urllib.error
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402
from web_server import WebServer  # noqa: E402

failures = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what)
    if not ok:
        failures.append(what)


def make_folder(source, folder):
    shutil.copy(os.path.join(source, "app/web/index.html"), folder)
    with open(os.path.join(source, "app/web/page.js")) as f:
        page = f.read().replace("@QV_SOURCE_DIR@", "/src")
    with open(os.path.join(folder, "page.js"), "w") as f:
        f.write(page)
    shutil.copy(os.path.join(source, "tests/browser/fixture/surprise-eggs.js"), folder)
    os.symlink("/etc/passwd", os.path.join(folder, "linked.txt"))


def check_server(server):
    status, headers, body = server.get("page.js", {"Accept-Encoding": "gzip"})
    check(headers.get("Content-Encoding") == "gzip" and b"backKey" in gzip.decompress(body),
          "page.js comes gzip-compressed and unpacks to the page's script")
    check(headers.get("Cross-Origin-Opener-Policy") == "same-origin" and
          headers.get("Cross-Origin-Embedder-Policy") == "require-corp",
          "the origin is cross-origin isolated")
    status, headers, body = server.get("")
    check(status == 200 and b"<canvas" in body and "Content-Encoding" not in headers,
          "/ is index.html, plain to a client that takes no gzip")
    status, _, body = server.get("hosts/android/android/ad/videoad/videoad_zunta_android.pl")
    check(status == 200 and b"admobinterstitial" in body,
          "the Android host's priority list answers under /hosts/android/")
    for path in ["hosts/ios/android/ad/videoad/videoad_zunta_android.pl", "linked.txt",
                 "..%2Fetc%2Fpasswd", "hosts/nowhere/x", "fixture/../index.html"]:
        try:
            status = server.get(path)[0]
        except urllib.error.HTTPError as e:
            status = e.code
        check(status == 404, "%s answers 404" % path)


def check_page(browser, server, metrics, name, address, arguments):
    page = browser.new_page(metrics)
    script = "wait 1\ntap 10 20\n"
    page.navigate(server.url + "?" + urllib.parse.urlencode([("text", script)] + address))
    check(page.wait_for("window.fixtureReady", 120) is True, name + ": the module started")
    check(page.wait_for("window.qvFirstFrameMs > 0", 60) is True,
          name + ": the page saw the module's first frame")
    check(page.evaluate("window.fixtureBar") == "40%",
          name + ": the loading bar shows the content's progress")
    check(page.evaluate("document.getElementById('loading').hidden") is True,
          name + ": the loading bar goes once the module runs")
    size = page.evaluate("[innerWidth, innerHeight, devicePixelRatio, "
                         "canvas.getBoundingClientRect().width, "
                         "canvas.getBoundingClientRect().height]")
    check(size == [metrics["width"], metrics["height"], metrics["deviceScaleFactor"],
                   metrics["width"], metrics["height"]],
          name + ": the canvas covers the %dx%d screen (%s)" % (
              metrics["width"], metrics["height"], size))

    w, h = metrics["width"], metrics["height"]
    page.pinch((w / 2, h / 2), 60, 200)
    page.drag([(w / 2, h * 0.8), (w / 2, h * 0.5), (w / 2, h * 0.2)], 0.3)
    page.evaluate("history.back()")
    time.sleep(0.5)
    page.evaluate("new Promise(r => setTimeout(r, 300))")
    check(page.evaluate("scrollX === 0 && scrollY === 0 && visualViewport.scale === 1"),
          name + ": a drag and a pinch neither scroll nor zoom the page")
    check(page.evaluate("!!document.fullscreenElement"),
          name + ": the first tap asked for full screen")
    check(page.evaluate("history.length >= 2 && location.search.indexOf('text=') > 0"),
          name + ": the back gesture stays on the page")
    page.evaluate("fixtureEnd(0)")
    kept = "\n".join(page.wait_for("window.qvRun && window.qvRun.lines", 60) or [])
    # The server has this page's report once it is the one the page kept (not an earlier page's).
    deadline = time.time() + 60
    while server.report().rstrip("\n") != kept and time.time() < deadline:
        time.sleep(0.1)
    report = server.report().splitlines()
    check(report[:1] == ["status: 0"], name + ": the report reached the server")
    check("arguments: " + arguments in report,
          name + ": the address's options reach the module (%s)" % arguments)
    check("file /page-script.txt: " + script in "\n".join(report) + "\n",
          name + ": the address's script text is the module's script file")
    check("touchstart 2" in report and "touchmove 2" in report,
          name + ": two fingers reach the canvas")
    check("touchmove 1" in report, name + ": a one-finger drag reaches the canvas")
    check("keydown 27" in report and "keyup 27" in report,
          name + ": the back gesture is the back key (Escape down, then up)")
    check("\n".join(report) == kept, name + ": the page keeps the report it sent")
    browser.send("Target.closeTarget", {"targetId": page.target})


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program, source = sys.argv[1:]
    if not os.path.exists(devtools.CHROMIUM):
        print("SKIP: %s is missing (scripts/setup installs it)" % devtools.CHROMIUM)
        return 77
    work = tempfile.mkdtemp(prefix="qv-page-test-")
    try:
        folder = os.path.join(work, "web")
        os.mkdir(folder)
        make_folder(source, folder)
        server = WebServer(program, folder, work)
        try:
            check_server(server)
            with devtools.Browser() as browser:
                check_page(browser, server, devtools.PHONE, "phone",
                           [("seed", "7"), ("arg", "--verbose")],
                           "--headless --script /page-script.txt --seed 7 --verbose")
                check_page(browser, server, devtools.TABLET, "tablet",
                           [("live", "1"), ("arg", "--date"), ("arg", "2026-03-01")],
                           "--script /page-script.txt --date 2026-03-01")
        finally:
            server.stop()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("%d failed" % len(failures) if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

"""Measures the page in Debian's Chromium headless with a phone's metrics, five fresh loads:
the time from navigation to the module's first frame, the bytes transferred, and, when the
address plays a script, the report's main-thread frame times. Prints each run and the medians.

Usage: measure.py QV_ADSERVER WEB_FOLDER [QUERY]   (QUERY e.g. "script=demo&seed=1")"""

import os
import re
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402
from web_server import WebServer  # noqa: E402

BYTES = """(() => {
  const all = performance.getEntriesByType("navigation").concat(
      performance.getEntriesByType("resource"));
  return all.reduce((sum, e) => sum + e.transferSize, 0);
})()"""


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    program, folder = sys.argv[1:3]
    query = sys.argv[3] if len(sys.argv) == 4 else ""
    work = tempfile.mkdtemp(prefix="qv-measure-")
    runs = []
    server = WebServer(program, folder, work)
    try:
        for run in range(5):
            # A fresh browser each time: nothing cached, nothing stored.
            with devtools.Browser() as browser:
                page = browser.new_page(devtools.PHONE)
                page.navigate(server.url + ("?" + query if query else ""))
                first = page.wait_for("window.qvFirstFrameMs", 120)
                if first is None:
                    print("run %d: no first frame in 120 s" % run)
                    return 1
                result = {"first frame ms": first}
                if query:
                    if page.wait_for("window.qvRun", 600) is None:
                        print("run %d: the script did not end in 600 s" % run)
                        return 1
                    report = "\n".join(page.evaluate("window.qvRun.lines"))
                    m = re.search(r"main-thread frame time: worst ([0-9.]+) ms", report)
                    if m:
                        result["report's worst frame ms"] = float(m.group(1))
                    frames = page.evaluate("window.qvFrameMs")
                    if frames:
                        result["median frame ms"] = statistics.median(frames)
                # Once loaded: what every request of the page moved.
                time.sleep(0.5)
                result["bytes transferred"] = page.evaluate(BYTES)
                print("run %d: %s" % (run, result))
                runs.append(result)
    finally:
        server.stop()
        shutil.rmtree(work, ignore_errors=True)
    for key in runs[0]:
        values = [r[key] for r in runs if key in r]
        print("median %s: %s (of %d)" % (key, statistics.median(values), len(values)))
    return 0


if __name__ == "__main__":
    sys.exit(main())

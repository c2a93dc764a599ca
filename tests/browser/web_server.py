"""qv-adserver serving a web folder, for the browser tests: started on free loopback ports with
its state in a folder of the caller's, stopped with SIGTERM."""

import json
import os
import signal
import subprocess
import time
import urllib.request


class WebServer:
    def __init__(self, program, folder, state, config=None):
        command = [os.path.abspath(program), "--web", os.path.abspath(folder), "--log", state + "/requests.jsonl",
                   "--ca-out", state + "/ca.pem"]
        if config:
            with open(state + "/config.json", "w") as f:
                json.dump(config, f)
            command += ["--config", state + "/config.json"]
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        text=True, cwd=state)
        self.urls = {}
        deadline = time.time() + 120
        while "web" not in self.urls:
            line = self.process.stdout.readline()
            if not line or time.time() > deadline:
                self.stop()
                raise RuntimeError("qv-adserver did not start: " + self.process.stderr.read())
            name, _, url = line.strip().partition(" ")
            self.urls[name] = url.strip()
        self.url = self.urls["web"]

    def get(self, path, headers=None):
        request = urllib.request.Request(self.url + path, headers=headers or {})
        with urllib.request.urlopen(request, timeout=30) as reply:
            return reply.status, dict(reply.headers), reply.read()

    def report(self):
        return self.get("control/report")[2].decode()

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        for stream in (self.process.stdout, self.process.stderr):
            stream.close()

#!/usr/bin/env python3
"""The built shell driven by WebKitWebDriver, as a QA team's W3C WebDriver client drives it.

With SHELL_WEBVIEW_AUTOMATION=true a session drives the main window's web view: it
navigates to a page served on 127.0.0.1, finds an element and reads its text, runs a
script that calls the bridge as that (remote) page and is refused as every remote page
is, and deleting the session ends the shell with status 0, also while the user's own shell
runs in the same session. Without the switch the driver gets no session.

    webdriver_session_test.py <path to orvelant>

Starts its own X server; everything listens on 127.0.0.1 only.
"""

import http.server
import json
import os
import random
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.request

ELEMENT_KEY = "element-6066-11e4-a52e-4f735466cecf"
GREETING = "Served to the driven window"
PAGE = f"""<!doctype html>
<html><head><meta charset="utf-8"><title>Driven</title></head>
<body><p id="greeting">{GREETING}</p></body></html>
""".encode()

# What the bridge answers a remote page, command by command: every plugin command is
# refused by the command authority, whatever it is.
REMOTE_REFUSALS = [
    ("plugin:app|version", "Command plugin:app|version not allowed by ACL"),
    ("plugin:window|title", "Command plugin:window|title not allowed by ACL"),
    ("plugin:path|join", "Command plugin:path|join not allowed by ACL"),
]

# Runs in the page as the driver's asynchronous script: what the bridge object offers
# the page, and how each call above settles.
BRIDGE_PROBE = """
const [commands, done] = arguments;
const internals = window.__SHELL_INTERNALS__;
const seen = {
    webdriver: navigator.webdriver === true,
    isShell: window.isShell === true,
    invoke: typeof internals?.invoke,
    transformCallback: typeof internals?.transformCallback,
    outcomes: [],
};
(async () => {
    for (const command of commands) {
        try {
            seen.outcomes.push({ ok: true, value: await internals.invoke(command, {}) });
        } catch (error) {
            seen.outcomes.push({ ok: false, value: String(error) });
        }
    }
    done(seen);
})();
"""

failures = []


def check(what, condition, detail=""):
    if not condition:
        failures.append(what)
        print(f"FAIL: {what}" + (f": {detail}" if detail else ""), flush=True)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_until(predicate, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.1)
    return predicate()


class Page(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(PAGE)))
        self.end_headers()
        self.wfile.write(PAGE)

    def log_message(self, *_):
        pass


class Driver:
    """WebKitWebDriver on a loopback port, with the shell behind a wrapper that records
    the shell's exit status and process id."""

    def __init__(self, shell, work, environment):
        self.port = free_port()
        self.work = work
        self.status_file = os.path.join(work, "shell-status")
        self.pid_file = os.path.join(work, "shell-pid")
        for stale in (self.status_file, self.pid_file):
            if os.path.exists(stale):
                os.remove(stale)
        self.wrapper = os.path.join(work, "orvelant-recorded")
        with open(self.wrapper, "w") as script:
            script.write(
                "#!/bin/sh\n"
                f'"{shell}" "$@" &\n'
                f'echo $! >"{self.pid_file}"\n'
                "wait $!\n"
                f'echo $? >"{self.status_file}"\n'
            )
        os.chmod(self.wrapper, 0o755)
        self.log = open(os.path.join(work, f"driver-{self.port}.log"), "w")
        self.process = subprocess.Popen(
            ["WebKitWebDriver", f"--port={self.port}", "--host=127.0.0.1"],
            env=environment, stdout=self.log, stderr=subprocess.STDOUT)
        wait_until(self.listening, 30)

    def listening(self):
        try:
            with socket.create_connection(("127.0.0.1", self.port), timeout=1):
                return True
        except OSError:
            return False

    def request(self, method, path, body=None, timeout=90):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(
            f"http://127.0.0.1:{self.port}{path}", data=data, method=method,
            headers={"Content-Type": "application/json; charset=utf-8"})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as response:
                return response.status, json.loads(response.read() or b"{}")
        except urllib.error.HTTPError as error:
            return error.code, json.loads(error.read() or b"{}")

    def new_session(self):
        return self.request("POST", "/session", {"capabilities": {"alwaysMatch": {
            "webkitgtk:browserOptions": {"binary": self.wrapper, "args": []}}}})

    def shell_status(self, seconds):
        """The shell's exit status once it has ended, or None."""
        if not wait_until(lambda: os.path.exists(self.status_file), seconds):
            return None
        with open(self.status_file) as status:
            return int(status.read().strip() or -1)

    def stop(self):
        # A shell still running after its test is ended here, with the driver.
        if os.path.exists(self.pid_file) and not os.path.exists(self.status_file):
            with open(self.pid_file) as pid:
                try:
                    os.kill(int(pid.read().strip()), signal.SIGKILL)
                except (ValueError, ProcessLookupError):
                    pass
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
        self.log.close()


def name_has_owner(name):
    answer = subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
         "org.freedesktop.DBus.NameHasOwner", f"string:{name}"], capture_output=True, text=True)
    return answer.returncode == 0 and "boolean true" in answer.stdout


def drive_the_main_window(shell, work, environment, page_url):
    driver = Driver(shell, work, dict(environment, SHELL_WEBVIEW_AUTOMATION="true"))
    try:
        status, created = driver.new_session()
        value = created.get("value", {})
        session = value.get("sessionId")
        check("a session is created with the switch on", status == 200 and session, f"{status} {created}")
        if not session:
            return
        capabilities = value.get("capabilities", {})
        # The engine leaves out a micro number of 0.
        check("the session names the shell as its browser, with its version",
              capabilities.get("browserName") == "Orvelant" and capabilities.get("browserVersion") in ("0.1", "0.1.0"),
              json.dumps(capabilities))
        base = f"/session/{session}"

        status, _ = driver.request("POST", f"{base}/url", {"url": page_url})
        check("the session navigates the window to the local page", status == 200)
        status, current = driver.request("GET", f"{base}/url")
        check("the window shows the local page", current.get("value") == page_url, json.dumps(current))

        status, found = driver.request("POST", f"{base}/element", {"using": "css selector", "value": "#greeting"})
        element = found.get("value", {}).get(ELEMENT_KEY)
        check("the session finds the page's element", status == 200 and element, json.dumps(found))
        if element:
            status, text = driver.request("GET", f"{base}/element/{element}/text")
            check("the element's text reads as served", text.get("value") == GREETING, json.dumps(text))

        commands = [command for command, _ in REMOTE_REFUSALS]
        status, probed = driver.request("POST", f"{base}/execute/async", {"script": BRIDGE_PROBE, "args": [commands]})
        seen = probed.get("value") or {}
        check("the script runs in the driven page", status == 200 and isinstance(seen, dict), json.dumps(probed))
        if isinstance(seen, dict):
            check("the page is told it is automated", seen.get("webdriver") is True, json.dumps(seen))
            check("the page sees the bridge object as every page does",
                  (seen.get("isShell"), seen.get("invoke"), seen.get("transformCallback")) == (True, "function", "function"),
                  json.dumps(seen))
            outcomes = seen.get("outcomes", [])
            expected = [{"ok": False, "value": message} for _, message in REMOTE_REFUSALS]
            check("the bridge refuses the driven remote page every command", outcomes == expected, json.dumps(outcomes))

        status, deleted = driver.request("DELETE", base)
        check("the session is deleted", status == 200, json.dumps(deleted))
        shell_status = driver.shell_status(60)
        check("the shell ends with status 0 after the session", shell_status == 0, f"status {shell_status}")
    finally:
        driver.stop()


def refuse_without_the_switch(shell, work, environment):
    without = {name: value for name, value in environment.items() if name != "SHELL_WEBVIEW_AUTOMATION"}
    driver = Driver(shell, work, without)
    try:
        status, refused = driver.new_session()
        error = refused.get("value", {}).get("error")
        check("without the switch the session is refused", status == 500 and error == "session not created",
              f"{status} {json.dumps(refused)}")
        # The shell started and stayed up on its own: the refusal was its, not a crash's.
        check("without the switch the shell itself keeps running", driver.shell_status(0) is None)
    finally:
        driver.stop()


def main():
    shell = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="webdriver-test-")
    display = f":{random.randint(90, 489)}"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Page)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        wait_until(lambda: subprocess.run(["xdpyinfo", "-display", display], stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL).returncode == 0, 10)
        environment = dict(
            os.environ, DISPLAY=display, WEBKIT_DISABLE_COMPOSITING_MODE="1",
            XDG_DATA_HOME=os.path.join(work, "data"), XDG_CACHE_HOME=os.path.join(work, "cache"),
            XDG_CONFIG_HOME=os.path.join(work, "config"))
        environment.pop("WAYLAND_DISPLAY", None)
        page_url = f"http://127.0.0.1:{server.server_address[1]}/driven.html"
        # The user's own shell runs in the same session: the driven launch must not hand
        # itself over to it (the driver would wait for a browser that never comes).
        user_shell = subprocess.Popen([shell], env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            check("the user's shell owns the application's name",
                  wait_until(lambda: name_has_owner("com.orvelant.app"), 30))
            drive_the_main_window(shell, work, environment, page_url)
            check("the user's shell still runs beside the driven one", user_shell.poll() is None)
        finally:
            user_shell.terminate()
            user_shell.wait(30)
        refuse_without_the_switch(shell, work, environment)
    finally:
        server.shutdown()
        xvfb.terminate()
        xvfb.wait()
        if failures:
            for log in sorted(name for name in os.listdir(work) if name.startswith("driver-")):
                with open(os.path.join(work, log)) as text:
                    print(f"--- {log}\n{text.read()}")
        shutil.rmtree(work, ignore_errors=True)
    print(f"{'FAILED' if failures else 'passed'}: {len(failures)} failed check(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Loads a page in headless Chromium through ChromeDriver and plays a plan of steps on it.

    browser_judge.py PLAN.json

The plan: {"url": ..., "screenshot": optional path, "steps": [...]}. Steps:
    {"do": "wait", "css": S}                      until an element matches (5 s)
    {"do": "click", "css": S, "index": n}         a real click on the n-th match
    {"do": "hover", "css": S}                     moves the pointer over it
    {"do": "move", "x": X, "y": Y}                moves the pointer to a point of the window
    {"do": "expect", "css": S, "attribute": A, "contains": T}   (or "text" for the element's text)
    {"do": "count", "css": S, "equals": n}
    {"do": "script", "js": "return ...", "equals": V}
    {"do": "sleep", "seconds": x}
    {"do": "windows", "equals": n}                the number of open windows
Any step may name "frame" (a frame's name in the top page) to act inside it. The run fails on
the first step that does not hold, and on any error or failed load the browser reports.
Prints "ok" and exits 0 when all holds.
"""
import base64
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

ELEMENT = "element-6066-11e4-a52f-4f735466cecc"


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Driver:
    def __init__(self, port):
        self.base = "http://127.0.0.1:%d" % port
        self.session = None

    def call(self, method, path, body=None):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self.base + path, data=data, method=method)
        request.add_header("Content-Type", "application/json")
        try:
            with urllib.request.urlopen(request, timeout=60) as response:
                return json.loads(response.read() or b"{}").get("value")
        except urllib.error.HTTPError as error:
            raise RuntimeError("%s %s: %s" % (method, path, error.read().decode(errors="replace")))

    def s(self, method, path, body=None):
        return self.call(method, "/session/%s%s" % (self.session, path), body)


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def start_driver():
    driver_program = shutil.which("chromedriver") or "/usr/bin/chromedriver"
    browser = shutil.which("chromium") or "/usr/bin/chromium"
    port = free_port()
    log = open(os.devnull, "w")
    process = subprocess.Popen([driver_program, "--port=%d" % port], stdout=log, stderr=log)
    driver = Driver(port)
    for _ in range(100):
        try:
            driver.call("GET", "/status")
            break
        except Exception:
            time.sleep(0.1)
    profile = tempfile.mkdtemp(prefix="zel-browser-")
    arguments = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--user-data-dir=" + profile, "--window-size=1280,1024",
                 "--lang=zh-CN"]
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        arguments.append("--no-sandbox")
    capabilities = {"capabilities": {"alwaysMatch": {
        "browserName": "chrome",
        "goog:chromeOptions": {"binary": browser, "args": arguments},
        "goog:loggingPrefs": {"browser": "ALL"},
    }}}
    created = driver.call("POST", "/session", capabilities)
    driver.session = created["sessionId"]
    return driver, process, profile


def element_id(reference):
    return reference.get(ELEMENT) or reference.get("ELEMENT") or next(iter(reference.values()))


def enter_frame(driver, frame):
    driver.s("POST", "/frame", {"id": None})
    if frame:
        found = driver.s("POST", "/element", {"using": "css selector",
                                               "value": "frame[name='%s'],iframe[name='%s']" % (frame, frame)})
        driver.s("POST", "/frame", {"id": found})


def elements(driver, css):
    return driver.s("POST", "/elements", {"using": "css selector", "value": css})


def wait_for(driver, css, seconds=5.0):
    end = time.time() + seconds
    while time.time() < end:
        found = elements(driver, css)
        if found:
            return found
        time.sleep(0.1)
    fail("nothing matches %r" % css)


def browser_errors(driver):
    try:
        entries = driver.s("POST", "/se/log", {"type": "browser"}) or []
    except RuntimeError:
        entries = driver.s("POST", "/log", {"type": "browser"}) or []
    return [entry["message"] for entry in entries if entry.get("level") in ("SEVERE", "ERROR")]


def play(driver, step):
    action = step["do"]
    if action == "sleep":
        time.sleep(step["seconds"])
        return
    if action == "move":
        driver.s("POST", "/frame", {"id": None})
        driver.s("POST", "/actions", {"actions": [{"type": "pointer", "id": "mouse",
            "parameters": {"pointerType": "mouse"}, "actions": [
                {"type": "pointerMove", "duration": 0, "origin": "viewport",
                 "x": step["x"], "y": step["y"]}]}]})
        return
    if action == "windows":
        handles = driver.s("GET", "/window/handles")
        if len(handles) != step["equals"]:
            fail("%d windows open, not %d" % (len(handles), step["equals"]))
        return
    enter_frame(driver, step.get("frame"))
    if action == "script":
        value = driver.s("POST", "/execute/sync", {"script": step["js"], "args": []})
        if "equals" in step and value != step["equals"]:
            fail("%s gave %r, not %r" % (step["js"], value, step["equals"]))
        return
    found = wait_for(driver, step["css"]) if action != "count" else elements(driver, step["css"])
    if action == "wait":
        return
    if action == "count":
        if len(found) != step["equals"]:
            fail("%d elements match %r, not %d" % (len(found), step["css"], step["equals"]))
        return
    index = step.get("index", 0)
    if index >= len(found):
        fail("only %d elements match %r" % (len(found), step["css"]))
    element = element_id(found[index])
    if action == "click":
        driver.s("POST", "/element/%s/click" % element, {})
    elif action == "hover":
        centre = driver.s("POST", "/execute/sync", {
            "script": "var r = arguments[0].getBoundingClientRect();"
                      "return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];",
            "args": [found[index]]})
        driver.s("POST", "/actions", {"actions": [{"type": "pointer", "id": "mouse",
            "parameters": {"pointerType": "mouse"}, "actions": [
                {"type": "pointerMove", "duration": 0, "origin": "viewport",
                 "x": centre[0], "y": centre[1]}]}]})
    elif action == "expect":
        if "attribute" in step:
            value = driver.s("GET", "/element/%s/property/%s" % (element, step["attribute"]))
        else:
            value = driver.s("GET", "/element/%s/text" % element)
        if step["contains"] not in (value or ""):
            fail("%s of %r is %r, which does not hold %r" % (step.get("attribute", "text"),
                                                        step["css"], value, step["contains"]))
    else:
        fail("unknown step " + action)


def main():
    with open(sys.argv[1], encoding="utf-8") as file:
        plan = json.load(file)
    driver, process, profile = start_driver()
    try:
        driver.s("POST", "/url", {"url": plan["url"]})
        time.sleep(0.5)
        for step in plan["steps"]:
            play(driver, step)
            time.sleep(0.2)
        driver.s("POST", "/frame", {"id": None})
        if plan.get("screenshot"):
            with open(plan["screenshot"], "wb") as shot:
                shot.write(base64.b64decode(driver.s("GET", "/screenshot")))
        errors = browser_errors(driver)
        if errors:
            fail("the browser reported: " + " | ".join(errors))
        print("ok")
    finally:
        try:
            driver.s("DELETE", "")
        except Exception:
            pass
        process.terminate()
        process.wait()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()

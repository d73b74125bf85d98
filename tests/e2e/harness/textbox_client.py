"""The harness's side of the text box (../textbox.py): start it, steer it, read what it got."""
import json
import os
import subprocess
import time

from .procs import Child, wait_for

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SYSTEM_PYTHON = "/usr/bin/python3"  # the one with python3-gi; a pyenv python may shadow it

# How the box reaches fcitx: fcitx's GTK IM module over D-Bus, or XIM.
FRONTENDS = {"gtk": {"GTK_IM_MODULE": "fcitx"}, "xim": {"GTK_IM_MODULE": "xim"}}


class EventLog:
    """Follows the box's events file; keeps its text, its preedit trail and when it last changed.

    `changes` lists every change of the text or the preedit as (monotonic
    time in the box, kind, value), for timing what fcitx did after a key.
    """

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.pending = b""
        self.text = ""
        self.preedits = []
        self.acks = []
        self.ready = 0
        self.changes = []
        self.last_change = time.monotonic()

    def poll(self):
        try:
            with open(self.path, "rb") as f:
                f.seek(self.offset)
                chunk = f.read()
        except FileNotFoundError:
            return
        self.offset += len(chunk)
        lines = (self.pending + chunk).split(b"\n")
        self.pending = lines.pop()
        for line in lines:
            self._apply(json.loads(line.decode("utf-8")))

    def _apply(self, event):
        kind = event["ev"]
        if kind == "text":
            self.text = event["v"]
        elif kind == "preedit":
            self.preedits.append(event["v"])
        elif kind == "ack":
            self.acks.append(event["v"])
        elif kind == "ready":
            self.ready += 1
        if kind in ("text", "preedit"):
            self.last_change = time.monotonic()
            self.changes.append((event.get("m", self.last_change), kind, event["v"]))

    @property
    def preedit(self):
        return self.preedits[-1] if self.preedits else ""


class TextBoxClient:
    def __init__(self, env, frontend, outdir, log_path):
        self.env = dict(env, XMODIFIERS="@im=fcitx", **FRONTENDS[frontend])
        self.outdir = outdir
        self.log_path = log_path
        self.events = EventLog(os.path.join(outdir, "events"))
        self.child = None

    def start(self, timeout, watch):
        self.child = Child("text box", [SYSTEM_PYTHON, os.path.join(HERE, "textbox.py"), "--outdir", self.outdir],
                           self.env, self.log_path, stdin=subprocess.PIPE)

        def ready():
            self.events.poll()
            return self.events.ready > 0
        wait_for(ready, timeout, "the text box to get the focus", watch=[self.child] + list(watch))

    def clear(self, timeout, watch):
        """Resets the input context and empties the box; returns once the box confirms."""
        acks = len(self.events.acks)
        self._send("clear")

        def confirmed():
            self.events.poll()
            return len(self.events.acks) > acks
        wait_for(confirmed, timeout, "the text box to clear", watch=[self.child] + list(watch))
        self.events.preedits = []

    def _send(self, command):
        self.child.popen.stdin.write((command + "\n").encode())
        self.child.popen.stdin.flush()

    def stop(self):
        if self.child is None:
            return
        try:
            self.child.popen.stdin.close()  # the box ends when its commands end
            self.child.popen.wait(timeout=2)
        except (OSError, subprocess.TimeoutExpired):
            pass
        self.child.stop(grace=2.0)
        self.child = None

#!/usr/bin/python3
"""The text box the end-to-end harness types into.

One GTK3 window that gets its text through an input-method context: fcitx's
GTK IM module (GTK_IM_MODULE=fcitx) or XIM (GTK_IM_MODULE=xim), whichever
the environment selects. It owns that context itself rather than using a
Gtk.Entry, because an entry resets its context only when it thinks it must,
and a reset between cases must always reach fcitx. Keys the input method
lets through are applied the way an entry would: a printable key adds its
character, BackSpace removes the last one.

It reports to the harness as JSON lines appended to <outdir>/events:

  {"t": seconds, "ev": "ready"}                 the window has the X input focus
  {"t": ..., "ev": "commit", "v": "..."}        text the input method committed
  {"t": ..., "ev": "text", "v": "..."}          the box's whole text after a change
  {"t": ..., "ev": "preedit", "v": "..."}       the inline preedit after a change
  {"t": ..., "ev": "ack", "v": "<command>"}     a command from stdin is done

"t" counts from the box's start; every event also carries "m", the system's
monotonic clock (CLOCK_MONOTONIC) in seconds, which other processes can
compare with their own.

Commands come one per line on stdin:
  clear     reset the input context and empty the box (between cases)
It ends when stdin closes, or on SIGTERM.

After fcitx restarts, the IM module finds the new fcitx on the bus by itself
and focuses a new input context, so the box outlives fcitx restarts.
"""
import argparse
import json
import os
import signal
import sys
import time

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402


class TextBox:
    def __init__(self, outdir):
        self.events = open(os.path.join(outdir, "events"), "a", encoding="utf-8", buffering=1)
        self.t0 = time.monotonic()
        self.text = ""
        self.focused = False
        self.focus_tries = 0
        self.win = Gtk.Window(title="wenlora-e2e")
        self.win.set_default_size(400, 60)
        self.label = Gtk.Label(xalign=0)
        self.win.add(self.label)
        self.im = Gtk.IMMulticontext()
        self.im.connect("commit", self.on_commit)
        self.im.connect("preedit-changed", self.on_preedit)
        self.win.connect("realize", lambda w: self.im.set_client_window(w.get_window()))
        self.win.connect("key-press-event", self.on_key)
        self.win.connect("key-release-event", lambda _w, ev: self.im.filter_keypress(ev))
        self.win.connect("focus-in-event", self.on_focus_in)
        self.win.connect("focus-out-event", self.on_focus_out)
        self.win.connect("map-event", lambda *_: self.start_focusing())
        self.win.connect("destroy", lambda *_: Gtk.main_quit())

    def report(self, ev, value=None):
        now = time.monotonic()
        rec = {"t": round(now - self.t0, 3), "m": round(now, 5), "ev": ev}
        if value is not None:
            rec["v"] = value
        self.events.write(json.dumps(rec, ensure_ascii=False) + "\n")

    def set_text(self, text):
        if text != self.text:
            self.text = text
            self.label.set_text(text)
            self.report("text", text)

    # -- what the input method sends ---------------------------------------

    def on_commit(self, _im, text):
        self.report("commit", text)
        self.set_text(self.text + text)

    def on_preedit(self, _im):
        preedit, _attrs, _cursor = self.im.get_preedit_string()
        self.report("preedit", preedit)

    def on_key(self, _win, event):
        if self.im.filter_keypress(event):
            return True
        if event.keyval == Gdk.KEY_BackSpace:
            self.set_text(self.text[:-1])
            return True
        char = chr(Gdk.keyval_to_unicode(event.keyval))
        shortcut = event.state & (Gdk.ModifierType.CONTROL_MASK | Gdk.ModifierType.MOD1_MASK)
        if char.isprintable() and not shortcut:
            self.set_text(self.text + char)
            return True
        return False

    # -- focus -------------------------------------------------------------

    # There is no window manager under Xvfb, so nobody gives the window the
    # focus: take it ourselves (gdk_window_focus ends in XSetInputFocus) and
    # retry until GTK reports it, because the first tries can come before the
    # window is viewable.
    def start_focusing(self):
        self.focus_tries = 0
        GLib.timeout_add(50, self.try_focus)
        return False

    def try_focus(self):
        if self.focused:
            return False
        self.focus_tries += 1
        gdk_window = self.win.get_window()
        if gdk_window is not None and self.win.get_mapped():
            gdk_window.focus(Gdk.CURRENT_TIME)
        return self.focus_tries < 200

    def on_focus_in(self, *_):
        self.focused = True
        self.im.focus_in()
        # "ready" a moment later: the IM module focuses its input context in
        # fcitx asynchronously.
        GLib.timeout_add(50, lambda: self.report("ready") and False)
        return False

    def on_focus_out(self, *_):
        self.focused = False
        self.im.focus_out()
        self.report("focus-out")
        return False

    # -- commands from the harness -------------------------------------------

    def on_command(self, source, _cond):
        line = source.readline()
        if not line:
            Gtk.main_quit()
            return False
        command = line.strip()
        if command == "clear":
            self.im.reset()
            self.set_text("")
        self.report("ack", command)
        return True

    def run(self):
        GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, self.on_command)
        for sig in (signal.SIGTERM, signal.SIGINT):
            GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, sig, lambda: Gtk.main_quit() or False)
        self.win.show_all()
        Gtk.main()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--outdir", required=True)
    args = parser.parse_args()
    TextBox(args.outdir).run()
    return 0


if __name__ == "__main__":
    sys.exit(main())

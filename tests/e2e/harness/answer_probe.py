"""When fcitx first answers a D-Bus call, measured closely.

The harness waits for fcitx with dbus-send, one process per try, which is
good enough to wait but too coarse to time a start by (a try costs tens of
milliseconds on a busy machine). This asks over one connection of its own,
every few milliseconds, on a thread, from just before fcitx is started.
"""
import threading
import time

from gi.repository import Gio, GLib  # the harness runs under the system python, which has them

POLL = 0.002


class AnswerProbe:
    def __init__(self, bus_address, display_no):
        self._address = bus_address
        self._name = "org.fcitx.Fcitx-%d" % display_no
        self._answered = None
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._run, daemon=True)

    def start(self):
        self._thread.start()

    def answered_at(self, timeout):
        """The monotonic time of fcitx's first answer; None when none came within `timeout` seconds."""
        self._thread.join(timeout)
        self._stop.set()
        return self._answered

    def _run(self):
        flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
        connection = Gio.DBusConnection.new_for_address_sync(self._address, flags, None, None)
        while not self._stop.is_set():
            try:
                connection.call_sync(self._name, "/inputmethod", "org.fcitx.Fcitx.InputMethod", "GetCurrentIM",
                                     None, GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NO_AUTO_START, 2000, None)
                self._answered = time.monotonic()
                break
            except GLib.Error:
                time.sleep(POLL)
        connection.close_sync(None)

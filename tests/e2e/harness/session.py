"""One run's private desktop: Xvfb, a session bus, fcitx 4 and the text box.

The X server and the bus live for the whole run; fcitx can be reloaded or
restarted between steps while the private HOME (and so everything fcitx and
the add-on saved there) stays.
"""
import json
import os
import shutil
import time

from .errors import FcitxExitError, InfraError, UsageError
from .fcitx import STATE_NO_FOCUS, Fcitx
from .fcitx_home import PrivateHome
from .procs import Child, first_line_reader, run_tool, wait_for
from .textbox_client import SYSTEM_PYTHON, TextBoxClient

REQUIRED_PROGRAMS = {"Xvfb": "xvfb", "dbus-daemon": "dbus-daemon", "dbus-send": "dbus-bin",
                     "fcitx": "fcitx-bin", "fcitx-remote": "fcitx-bin", "xdotool": "xdotool"}
HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))  # tests/e2e
STARTUP_TIMEOUT = 20.0  # each start-up wait; generous for a loaded 2-core machine or valgrind
SECOND_FCITX_TIMEOUT = 60.0  # a second fcitx giving up may first wait for what its add-ons load


def check_prerequisites():
    missing = ["%s (%s)" % (prog, pkg) for prog, pkg in REQUIRED_PROGRAMS.items() if shutil.which(prog) is None]
    if run_tool([SYSTEM_PYTHON, "-c", "import gi; gi.require_version('Gtk', '3.0')"], os.environ)[0] != 0:
        missing.append("GTK3 for %s (python3-gi, gir1.2-gtk-3.0)" % SYSTEM_PYTHON)
    if missing:
        raise UsageError("missing: %s; install them with: bash scripts/install-deps.sh" % ", ".join(missing))


class Session:
    def __init__(self, workdir, options):
        self.workdir = workdir
        self.options = options
        self.home = PrivateHome(os.path.join(workdir, "home"))
        self.runtime = os.path.join(workdir, "run")
        os.makedirs(self.runtime, mode=0o700, exist_ok=True)
        self.xvfb = self.bus = self.fcitx = self.textbox = self.notifier = None
        self.notification_log = os.path.join(workdir, "notifications.log")
        self.env = self._base_env()
        self.timings = {}
        self.second_starts = 0

    def _base_env(self):
        # Built from nothing: no variable of the caller's desktop may lead a
        # child to a real X server, bus or home.
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "USER": os.environ.get("USER", "root"),
               "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "TMPDIR": "/tmp", "XDG_RUNTIME_DIR": self.runtime,
               # fcitx-dbus would start a bus and a watcher of its own
               "FCITX_NO_PRIVATE_DBUS": "1",
               # no accessibility bus, no dconf service activated by GTK
               "NO_AT_BRIDGE": "1", "GTK_A11Y": "none", "GSETTINGS_BACKEND": "memory"}
        env.update(self.home.env())
        return env

    # -- start -----------------------------------------------------------

    def prepare_home(self):
        opts = self.options
        for src in opts.addon_dirs:
            self.home.install_addons(os.path.abspath(src))
        missing = self.home.missing_libraries()
        if missing:
            raise UsageError("add-on libraries not found: %s" % "; ".join(missing))
        addons = self.home.addons_for(opts.im, self.home.addon_confs(user_only=True).keys() | set(opts.enable))
        self.home.write_config()
        self.home.write_profile(opts.im)
        if opts.fcitx_config:
            self.home.overlay(opts.fcitx_config)
        return addons

    def start(self):
        addons = self.prepare_home()
        self._timed("xvfb", self._start_xvfb)
        self._timed("bus", self._start_bus)
        if getattr(self.options, "notifications", False):
            self._timed("notifications", self._start_notifier)
        self.fcitx = Fcitx(self.env, self.display_no, addons, os.path.join(self.workdir, "fcitx.log"),
                           self.home.crash_log, self.options.fcitx_wrapper, self.options.fcitx_env)
        self._timed("fcitx", self._start_fcitx)
        self.fcitx.require_input_method(self.options.im)
        self.textbox = TextBoxClient(self.env, self.options.frontend, self._dir("textbox"),
                                     os.path.join(self.workdir, "textbox.log"))
        self._timed("textbox", self._start_textbox)
        self._timed("activate", self.activate)

    def _start_xvfb(self):
        # -displayfd: Xvfb picks a free display and tells us which. -r: no
        # autorepeat, or a key held a little long under load types twice.
        read_fd, write_fd = os.pipe()
        self.xvfb = Child("Xvfb", ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1024x768x24",
                                   "-nolisten", "tcp", "-noreset", "-r"],
                          self.env, os.path.join(self.workdir, "xvfb.log"), pass_fds=(write_fd,))
        os.close(write_fd)
        try:
            number = wait_for(first_line_reader(read_fd), STARTUP_TIMEOUT, "Xvfb's display number", [self.xvfb])
        finally:
            os.close(read_fd)
        self.display_no = int(number)
        self.env["DISPLAY"] = ":%d" % self.display_no

    def _start_bus(self):
        self.bus, self.env["DBUS_SESSION_BUS_ADDRESS"] = self._new_bus("bus")

    def _new_bus(self, name):
        """A session bus of its own: (its dbus-daemon, its address)."""
        socket = os.path.join(self.runtime, name)
        address = "unix:path=" + socket if len(socket) < 100 else "unix:tmpdir=/tmp"
        read_fd, write_fd = os.pipe()
        bus = Child("dbus-daemon", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                    "--address=" + address, "--print-address=%d" % write_fd],
                    self.env, os.path.join(self.workdir, "d" + name + ".log"), pass_fds=(write_fd,))
        os.close(write_fd)
        try:
            return bus, wait_for(first_line_reader(read_fd), STARTUP_TIMEOUT, "the session bus address", [bus])
        except InfraError:
            bus.stop(grace=2.0)
            raise
        finally:
            os.close(read_fd)

    def _start_notifier(self):
        """A notification service on the private bus that records what it is asked to show."""
        read_fd, write_fd = os.pipe()
        self.notifier = Child("notification recorder",
                              [SYSTEM_PYTHON, os.path.join(HERE, "notification_recorder.py"), self.notification_log],
                              self.env, os.path.join(self.workdir, "notifier.log"), pass_fds=(write_fd,),
                              stdout_fd=write_fd)
        os.close(write_fd)
        try:
            wait_for(first_line_reader(read_fd), STARTUP_TIMEOUT, "the notification service", [self.notifier])
        finally:
            os.close(read_fd)

    def notifications(self):
        """Title and text of every desktop notification shown so far (with --notifications)."""
        try:
            with open(self.notification_log, encoding="utf-8") as f:
                return ["%s\n%s" % (n["summary"], n["body"]) for n in map(json.loads, f.read().splitlines())]
        except (OSError, ValueError):
            return []

    def _start_fcitx(self):
        self.fcitx.start(STARTUP_TIMEOUT)
        if self.options.frontend == "xim":
            wait_for(lambda: "@server=fcitx" in run_tool(["xprop", "-root", "XIM_SERVERS"], self.env)[1],
                     STARTUP_TIMEOUT, "fcitx's XIM server", [self.fcitx.child])

    def _start_textbox(self):
        self.textbox.start(STARTUP_TIMEOUT, self.daemons())
        self.wait_focused()

    def wait_focused(self):
        """Keys sent before fcitx has a focused input context reach the box as plain Latin."""
        wait_for(lambda: (self.fcitx.state() or STATE_NO_FOCUS) != STATE_NO_FOCUS, STARTUP_TIMEOUT,
                 "the text box's input context to be focused in fcitx", self.daemons())

    def activate(self):
        self.fcitx.activate(self.options.im, STARTUP_TIMEOUT)

    # -- steps -----------------------------------------------------------

    def type_keys(self, keys, delay=None):
        """Types `keys` with xdotool, `delay` ms apart (default: the run's --key-delay)."""
        delay = self.options.key_delay if delay is None else delay
        argv = ["xdotool", "key", "--delay", str(delay)] + keys
        status, _, err = run_tool(argv, self.env, timeout=10 + len(keys) * delay / 250.0)
        self.check_alive("while typing")
        if status != 0:
            raise InfraError("xdotool key %s failed: %s" % (" ".join(keys), err.strip()))

    def reload_fcitx(self):
        self.fcitx.reload(STARTUP_TIMEOUT)
        self.check_alive("after fcitx-remote -r")
        self.activate()

    def restart_fcitx(self):
        """Stops fcitx cleanly and starts it again on the same HOME; the text box stays and reconnects."""
        status = self.fcitx.stop()
        if status != 0:
            raise FcitxExitError("fcitx exited with status %s when asked to exit for a restart%s"
                             % (status, self.fcitx.crash_report()))
        self.fcitx.start(STARTUP_TIMEOUT)
        self.wait_focused()
        self.activate()

    def terminate_fcitx(self):
        """Ends fcitx with SIGTERM, as a session or service manager may, and starts it again on the same HOME.

        Its exit status is not judged: fcitx takes SIGTERM for a crash.
        """
        self.fcitx.terminate()
        self.fcitx.start(STARTUP_TIMEOUT)
        self.wait_focused()
        self.activate()

    def home_file_stamp(self, path):
        """What tells a rewrite of the file at `path` (relative to the private HOME): None when it is missing."""
        try:
            st = os.stat(os.path.join(self.home.home, path))
        except OSError:
            return None
        return (st.st_ino, st.st_size, st.st_mtime_ns)

    def wait_home_file_change(self, path, before, limit):
        """Waits until the file differs from `before`, at most `limit` seconds; never fails on its own."""
        deadline = time.monotonic() + limit
        while self.home_file_stamp(path) == before and time.monotonic() < deadline:
            self.check_alive("waiting for %s to change" % path)
            time.sleep(0.05)

    def start_second_fcitx(self):
        """Starts another fcitx on the same display and HOME, with a session bus of its own, as a user
        who starts fcitx twice does. The display's XIM server is taken, so it must give up during its
        start-up, and exit without a crash; the first fcitx goes on."""
        self.second_starts += 1
        bus, address = self._new_bus("bus-second-%d" % self.second_starts)
        try:
            second = Fcitx(dict(self.env, DBUS_SESSION_BUS_ADDRESS=address), self.display_no, self.fcitx.addons,
                           os.path.join(self.workdir, "fcitx-second-%d.log" % self.second_starts),
                           self.home.crash_log, self.options.fcitx_wrapper, self.options.fcitx_env)
            status = second.run_to_exit(SECOND_FCITX_TIMEOUT)
        finally:
            bus.stop(grace=2.0)
        if status is None:
            raise InfraError("the second fcitx was still running %.0f s after its start; it should have given up "
                             "(see %s)" % (SECOND_FCITX_TIMEOUT, second.log_path))
        crashes = second.crash_lines()
        if status < 0 or crashes:
            raise FcitxExitError("the second fcitx crashed on its way out (exit status %s; see %s):\n%s"
                                 % (status, second.log_path, "\n".join(crashes[:20])))
        self.check_alive("after a second fcitx gave up")

    def check_alive(self, doing):
        for child in (self.xvfb, self.bus):
            if child is not None and child.exited():
                raise InfraError("%s exited (status %s) %s" % (child.name, child.returncode(), doing))
        if self.fcitx is not None:
            self.fcitx.check_alive(doing)
        if self.textbox is not None and self.textbox.child is not None and self.textbox.child.exited():
            raise InfraError("the text box exited (status %s) %s; see %s"
                             % (self.textbox.child.returncode(), doing, self.textbox.log_path))

    # -- stop ------------------------------------------------------------

    def stop(self):
        """Stops everything, newest first; returns fcitx's exit statuses (one per start)."""
        started = time.monotonic()
        if self.textbox is not None:
            self.textbox.stop()
        if self.fcitx is not None:
            self.fcitx.stop()
        for child in (self.notifier, self.bus, self.xvfb):
            if child is not None:
                child.stop(grace=2.0)
        self.timings["stop"] = time.monotonic() - started
        return self.fcitx.exit_statuses if self.fcitx is not None else []

    # -- helpers ---------------------------------------------------------

    def daemons(self):
        return [c for c in (self.xvfb, self.bus, self.fcitx and self.fcitx.child) if c is not None]

    def _dir(self, name):
        path = os.path.join(self.workdir, name)
        os.makedirs(path, exist_ok=True)
        return path

    def _timed(self, name, step):
        started = time.monotonic()
        step()
        self.timings[name] = time.monotonic() - started

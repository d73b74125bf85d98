"""A real fcitx 4 daemon under the harness's control, and its remote controls.

fcitx-remote and the D-Bus interface org.fcitx.Fcitx-<display> both speak
on the session bus, so everything here needs DISPLAY and
DBUS_SESSION_BUS_ADDRESS in `env`.
"""
import re

from .errors import FcitxDied, InfraError, UnknownInputMethod
from .procs import Child, run_tool, wait_for

# fcitx-remote's answer without arguments
STATE_NO_FOCUS, STATE_INACTIVE, STATE_ACTIVE = 0, 1, 2

_CRASH_MARKS = ("Get Signal No.", "terminate called", "Sanitizer", "runtime error:")
_PROBLEM_MARKS = ("(ERROR", "(FATAL", "Sanitizer", "runtime error:", "Get Signal No.")
_MEMORY_ERROR_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:")
_REPORT_LINE = re.compile(r"^==\d+== |^\s+#\d+ 0x")  # valgrind's report, a sanitizer's stack


class Fcitx:
    def __init__(self, env, display_no, addons, log_path, crash_log, wrapper=(), extra_env=None):
        self.env = env
        self.display_no = display_no
        self.addons = addons
        self.log_path = log_path
        self.crash_log = crash_log
        self.wrapper = list(wrapper)
        self.extra_env = dict(extra_env or {})
        self.child = None
        self.exit_statuses = []

    # -- life cycle ------------------------------------------------------

    def start(self, timeout):
        self._spawn()
        wait_for(lambda: self.current_im() is not None, timeout,
                 "fcitx to answer on D-Bus (org.fcitx.Fcitx-%d)" % self.display_no, watch=[self.child])

    def run_to_exit(self, timeout):
        """Starts fcitx and waits for it to end by itself: its exit status (negative: the signal that
        ended it), or None when it still ran after `timeout` seconds (it is stopped then)."""
        self._spawn()
        try:
            wait_for(self.child.exited, timeout, "fcitx to exit")
        except InfraError:
            self.child.stop(grace=2.0)
            self.child = None
            return None
        status = self.child.stop(grace=2.0)
        self.child = None
        return status

    def _spawn(self):
        argv = self.wrapper + ["fcitx", "-D", "-s", "0", "--disable", "all", "--enable", ",".join(self.addons)]
        env = dict(self.env, XMODIFIERS="@im=fcitx", **self.extra_env)
        self.child = Child("fcitx", argv, env, self.log_path)

    def stop(self):
        """Asks fcitx to exit (a clean exit, unlike SIGTERM, which fcitx logs as a crash); returns its status."""
        if self.child is None:
            return None
        grace = 30.0 if self.wrapper else 3.0  # valgrind takes its time to exit
        if not self.child.exited():
            run_tool(["fcitx-remote", "-e"], self.env, timeout=2)
            try:
                wait_for(self.child.exited, grace, "fcitx to exit")
            except InfraError:
                pass
        status = self.child.stop(grace=2.0)
        self.exit_statuses.append(status)
        self.child = None
        return status

    def terminate(self):
        """Ends fcitx with SIGTERM (SIGKILL after a grace); its status is not kept among the exit statuses."""
        if self.child is not None:
            self.child.stop(grace=30.0 if self.wrapper else 5.0)
            self.child = None

    def check_alive(self, doing):
        if self.child is not None and self.child.exited():
            raise FcitxDied("fcitx died (exit status %s) %s%s"
                            % (self.child.returncode(), doing, self.crash_report()))

    def crash_report(self):
        try:
            with open(self.crash_log, encoding="utf-8", errors="replace") as f:
                return "\n--- fcitx crash log ---\n" + f.read().rstrip()
        except OSError:
            return ""

    # -- remote controls -------------------------------------------------

    def state(self):
        status, out, _ = run_tool(["fcitx-remote"], self.env)
        return int(out.strip()) if status == 0 and out.strip().isdigit() else None

    def current_im(self):
        status, out, _ = self._call("org.fcitx.Fcitx.InputMethod.GetCurrentIM")
        return out.strip() if status == 0 else None

    def input_methods(self):
        """Unique names of the IMs fcitx knows (its IMList property, a(sssb))."""
        status, out, _ = self._call("org.freedesktop.DBus.Properties.Get",
                                    "string:org.fcitx.Fcitx.InputMethod", "string:IMList", literal=False)
        if status != 0:
            return None
        names = []
        for block in re.findall(r"struct \{(.*?)\}", out, re.S):
            strings = re.findall(r'string "((?:[^"\\]|\\.)*)"', block)
            if len(strings) >= 2:
                names.append(strings[1])
        return names

    def require_input_method(self, im):
        known = self.input_methods()
        if known is not None and im not in known:
            raise UnknownInputMethod("fcitx has no input method \"%s\" (it has: %s)%s"
                                     % (im, ", ".join(known), self._log_errors_suffix()))

    def activate(self, im, timeout):
        """Switches the focused input context to `im` and confirms it over D-Bus.

        `fcitx-remote -s` exits 0 even for a name fcitx does not know, so only
        GetCurrentIM tells whether the switch happened.
        """
        def active():
            return self.state() == STATE_ACTIVE and self.current_im() == im
        if active():
            return
        run_tool(["fcitx-remote", "-s", im], self.env)
        if self.state() != STATE_ACTIVE:
            run_tool(["fcitx-remote", "-o"], self.env)
        try:
            wait_for(active, timeout, "input method %s to be active" % im, watch=[self.child])
        except InfraError as e:
            self.check_alive("while activating %s" % im)
            raise InfraError("%s (fcitx state %s, current IM %r)" % (e, self.state(), self.current_im()))

    def reload(self, timeout):
        """fcitx-remote -r: fcitx re-reads its settings and every add-on's (ReloadConfig)."""
        status, _, err = run_tool(["fcitx-remote", "-r"], self.env)
        if status != 0:
            raise InfraError("fcitx-remote -r failed: %s" % err.strip())
        wait_for(lambda: self.current_im() is not None, timeout, "fcitx to answer after a reload",
                 watch=[self.child])

    def _call(self, method, *args, literal=True):
        argv = ["dbus-send", "--session", "--reply-timeout=2000", "--dest=org.fcitx.Fcitx-%d" % self.display_no,
                "--print-reply=literal" if literal else "--print-reply", "/inputmethod", method] + list(args)
        return run_tool(argv, self.env)

    # -- its log ---------------------------------------------------------

    def log_lines(self):
        try:
            with open(self.log_path, encoding="utf-8", errors="replace") as f:
                return f.read().splitlines()
        except OSError:
            return []

    def problems(self):
        """Error, crash and sanitizer lines of fcitx's log; the missing UI is expected."""
        return [line for line in self.log_lines()
                if (any(mark in line for mark in _PROBLEM_MARKS) or _REPORT_LINE.match(line))
                and "no usable user interface" not in line]

    def crash_lines(self):
        """What fcitx's log says of a crash: a signal, an uncaught C++ end, a sanitizer report."""
        return [line for line in self.log_lines() if any(mark in line for mark in _CRASH_MARKS)]

    def memory_errors(self):
        return [line for line in self.log_lines() if any(mark in line for mark in _MEMORY_ERROR_MARKS)]

    def _log_errors_suffix(self):
        problems = self.problems()
        return ("\n--- fcitx.log errors ---\n" + "\n".join(problems)) if problems else ""


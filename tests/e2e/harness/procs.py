"""Child processes the harness owns, and bounded waiting.

Every child runs in a process group of its own, so the harness signals
exactly what it started (a child's helpers included) and nothing else, and
asks the kernel to end the child should the harness itself be killed.
"""
import ctypes
import os
import signal
import subprocess
import time

from .errors import InfraError

_PR_SET_PDEATHSIG = 1


def _die_with_harness():
    try:
        ctypes.CDLL("libc.so.6", use_errno=True).prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)
    except OSError:
        pass


class Child:
    """One started program: its Popen, its log file and how to stop it."""

    def __init__(self, name, argv, env, log_path, pass_fds=(), stdin=subprocess.DEVNULL, stdout_fd=None):
        self.name = name
        self.log_path = log_path
        self._log = open(log_path, "ab")
        stdout = self._log if stdout_fd is None else stdout_fd
        self.popen = subprocess.Popen(argv, env=env, stdin=stdin, stdout=stdout, stderr=self._log,
                                      pass_fds=pass_fds, start_new_session=True,
                                      preexec_fn=_die_with_harness)

    @property
    def pid(self):
        return self.popen.pid

    def exited(self):
        return self.popen.poll() is not None

    def returncode(self):
        return self.popen.poll()

    def stop(self, grace):
        """SIGTERM to the group, SIGKILL after `grace` seconds; returns the exit status."""
        if not self.exited():
            self._signal_group(signal.SIGTERM)
            try:
                self.popen.wait(timeout=grace)
            except subprocess.TimeoutExpired:
                self._signal_group(signal.SIGKILL)
                self.popen.wait(timeout=grace)
        # the leader is gone; whatever it left in its group goes too
        self._signal_group(signal.SIGKILL)
        self._log.close()
        return self.popen.returncode

    def _signal_group(self, sig):
        try:
            os.killpg(self.popen.pid, sig)
        except (ProcessLookupError, PermissionError):
            pass


def wait_for(predicate, timeout, what, watch=(), interval=0.03):
    """Polls predicate() until it returns something truthy and returns that.

    Fails after `timeout` seconds, or at once when one of the `watch`
    children has exited, naming what it was waiting for.
    """
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        for child in watch:
            if child.exited():
                raise InfraError("%s exited (status %s) while waiting for %s"
                                 % (child.name, child.returncode(), what))
        if time.monotonic() >= deadline:
            raise InfraError("timed out after %.1f s waiting for %s" % (timeout, what))
        time.sleep(interval)


def first_line_reader(fd):
    """Returns a poll function giving the first line written to `fd`, or None yet."""
    os.set_blocking(fd, False)
    buf = bytearray()

    def poll():
        try:
            buf.extend(os.read(fd, 256))
        except BlockingIOError:
            pass
        if b"\n" in buf:
            return bytes(buf).split(b"\n")[0].strip().decode()
        return None
    return poll


def run_tool(argv, env, timeout=5.0):
    """Runs a short command; returns (status, stdout, stderr), status 124 on timeout."""
    try:
        done = subprocess.run(argv, env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return 124, "", "timed out after %.1f s" % timeout
    return (done.returncode, done.stdout.decode("utf-8", "replace"),
            done.stderr.decode("utf-8", "replace"))

"""Key presses sent straight through XTest, for timing what follows each key.

xdotool starts a process per call, which is too slow and too uneven to time
a single key by; this keeps one connection to the private X server open and
sends each key's press and release at once.
"""
import ctypes
import ctypes.util

from .errors import InfraError


class KeySender:
    def __init__(self, display):
        self._x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self._xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        self._x11.XOpenDisplay.restype = ctypes.c_void_p
        self._x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self._x11.XStringToKeysym.restype = ctypes.c_ulong
        self._x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self._x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self._x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self._x11.XFlush.argtypes = [ctypes.c_void_p]
        self._x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self._x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self._xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self._dpy = self._x11.XOpenDisplay(display.encode())
        if not self._dpy:
            raise InfraError("cannot open X display %s for XTest" % display)
        self._codes = {}

    def _code(self, name):
        if name not in self._codes:
            code = self._x11.XKeysymToKeycode(self._dpy, self._x11.XStringToKeysym(name.encode()))
            if not code:
                raise InfraError("no key code for %r on the X server" % name)
            self._codes[name] = code
        return self._codes[name]

    def press(self, name, flush=True):
        """Presses and releases one key; with flush, the X server has both when this returns."""
        code = self._code(name)
        self._xtst.XTestFakeKeyEvent(self._dpy, code, 1, 0)
        self._xtst.XTestFakeKeyEvent(self._dpy, code, 0, 0)
        if flush:
            self._x11.XSync(self._dpy, 0)

    def flush(self):
        self._x11.XSync(self._dpy, 0)

    def close(self):
        if self._dpy:
            self._x11.XCloseDisplay(self._dpy)
            self._dpy = None

"""The private HOME a run gives fcitx, and the add-ons installed into it.

fcitx 4 looks for add-ons in two roots only: the user's
$XDG_CONFIG_HOME/fcitx/{addon,inputmethod,lib,...} first, then the system's
/usr/share/fcitx and /usr/lib/<triplet>/fcitx. Installing the add-on under
test into the private user root therefore needs nothing outside the run's
own folder, and the system add-ons (X11, the frontends, the keyboard) stay
visible.
"""
import configparser
import glob
import os
import shutil

from .errors import UsageError

SYSTEM_SHARE = "/usr/share/fcitx"
SYSTEM_LIB_DIRS = sorted(glob.glob("/usr/lib/*/fcitx")) + ["/usr/lib/fcitx"]

# Every run needs X11, both frontends (XIM and the D-Bus "ipc" one the GTK IM
# module talks to), D-Bus itself and the keyboard IM, which fcitx wants first.
BASE_ADDONS = ["fcitx-x11", "fcitx-xim", "fcitx-dbus", "fcitx-ipc", "fcitx-keyboard"]
KEYBOARD_IM = "fcitx-keyboard-us"


def read_conf(path):
    """fcitx's .conf files are INI; keys keep their case."""
    parser = configparser.ConfigParser(interpolation=None, strict=False)
    parser.optionxform = str
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            parser.read_file(f)
    except (OSError, configparser.Error):
        return None
    return parser


def _confs(subdir, section, key, roots):
    """{value of section/key: ConfigParser} over roots; later roots win, as the user root does in fcitx."""
    found = {}
    for root in roots:
        for path in sorted(glob.glob(os.path.join(root, subdir, "*.conf"))):
            conf = read_conf(path)
            if conf is not None and conf.has_option(section, key):
                found[conf.get(section, key)] = conf
    return found


class PrivateHome:
    def __init__(self, root):
        self.home = root
        self.config_home = os.path.join(root, ".config")
        self.fcitx_dir = os.path.join(self.config_home, "fcitx")
        for d in (self.fcitx_dir, self.data_home, self.cache_home):
            os.makedirs(d, exist_ok=True)

    @property
    def data_home(self):
        return os.path.join(self.home, ".local", "share")

    @property
    def cache_home(self):
        return os.path.join(self.home, ".cache")

    @property
    def crash_log(self):
        return os.path.join(self.fcitx_dir, "log", "crash.log")

    def env(self):
        return {"HOME": self.home, "XDG_CONFIG_HOME": self.config_home,
                "XDG_DATA_HOME": self.data_home, "XDG_CACHE_HOME": self.cache_home}

    # -- add-ons ---------------------------------------------------------

    def install_addons(self, src):
        """Copies the fcitx files of `src` into the user root; returns the names of its add-ons.

        `src` is a DESTDIR stage (src/usr/...), an install prefix
        (src/share/fcitx, src/lib[/<triplet>]/fcitx) or already the user
        root's own shape (src/addon, src/inputmethod, src/lib).
        """
        if not os.path.isdir(src):
            raise UsageError("add-on folder %s does not exist" % src)
        before = set(self.addon_confs(user_only=True))
        copied = 0
        if os.path.isdir(os.path.join(src, "addon")) or os.path.isdir(os.path.join(src, "inputmethod")):
            copied += self._copy_tree(src, self.fcitx_dir)
        else:
            for prefix in (os.path.join(src, "usr", "local"), os.path.join(src, "usr"), src):
                copied += self._copy_tree(os.path.join(prefix, "share", "fcitx"), self.fcitx_dir)
                lib_dirs = [os.path.join(prefix, "lib", "fcitx")] + glob.glob(os.path.join(prefix, "lib", "*", "fcitx"))
                for lib_dir in lib_dirs:
                    copied += self._copy_libraries(lib_dir)
        if not copied:
            raise UsageError("no fcitx add-on files in %s (expected usr/share/fcitx, share/fcitx or addon/)" % src)
        return sorted(set(self.addon_confs(user_only=True)) - before)

    def _copy_tree(self, src, dest):
        if not os.path.isdir(src):
            return 0
        shutil.copytree(src, dest, dirs_exist_ok=True)
        return sum(len(files) for _, _, files in os.walk(src))

    def _copy_libraries(self, lib_dir):
        libs = [p for p in glob.glob(os.path.join(lib_dir, "*.so*")) if os.path.isfile(p)]
        if libs:
            os.makedirs(os.path.join(self.fcitx_dir, "lib"), exist_ok=True)
        for path in libs:
            shutil.copy2(path, os.path.join(self.fcitx_dir, "lib", os.path.basename(path)))
        return len(libs)

    def missing_libraries(self):
        """[Addon] Library= values fcitx will not find: a clear message beats a silent missing IM."""
        search = [os.path.join(self.fcitx_dir, "lib")] + SYSTEM_LIB_DIRS
        missing = []
        for name, conf in self.addon_confs(user_only=True).items():
            lib = conf.get("Addon", "Library", fallback="")
            if lib and not any(os.path.isfile(os.path.join(d, lib)) for d in search):
                missing.append("%s: Library=%s" % (name, lib))
        return missing

    def addon_confs(self, user_only=False):
        roots = [self.fcitx_dir] if user_only else [SYSTEM_SHARE, self.fcitx_dir]
        return _confs("addon", "Addon", "Name", roots)

    def input_method_confs(self):
        return _confs("inputmethod", "InputMethod", "UniqueName", [SYSTEM_SHARE, self.fcitx_dir])

    def addons_for(self, im, wanted):
        """BASE_ADDONS + `wanted` + the IM's parent add-on, closed over Dependency=."""
        confs = self.addon_confs()
        im_conf = self.input_method_confs().get(im)
        todo = BASE_ADDONS + list(wanted)
        if im_conf is not None and im_conf.has_option("InputMethod", "Parent"):
            todo.append(im_conf.get("InputMethod", "Parent"))
        enabled, unknown = [], []
        while todo:
            name = todo.pop(0)
            if name in enabled or name in unknown:
                continue
            if name not in confs:
                unknown.append(name)
                continue
            enabled.append(name)
            deps = confs[name].get("Addon", "Dependency", fallback="")
            todo += [d.strip() for d in deps.split(",") if d.strip()]
        if unknown:
            raise UsageError("unknown fcitx add-on(s): %s" % ", ".join(unknown))
        return enabled

    # -- fcitx's own settings ----------------------------------------------

    def write_profile(self, im):
        """Enables the keyboard IM and `im` only.

        fcitx appends every IM missing from EnabledIMList as enabled, so all
        other known IMs are listed as disabled. The keyboard IM comes first:
        fcitx uses the first IM as the inactive state.
        """
        others = sorted(u for u in self.input_method_confs() if u not in (im, KEYBOARD_IM))
        entries = ["%s:True" % KEYBOARD_IM, "%s:True" % im] + ["%s:False" % u for u in others]
        self._write("profile", "[Profile]\nIMName=%s\nEnabledIMList=%s\n" % (im, ",".join(entries)))

    def write_config(self):
        self._write("config", "[Program]\nDelayStart=0\nShareStateAmongWindow=No\n")

    def overlay(self, config_dir):
        """Copies a folder of fcitx settings (config, conf/<addon>.config, ...) over the defaults."""
        if not os.path.isdir(config_dir):
            raise UsageError("fcitx config folder %s does not exist" % config_dir)
        shutil.copytree(config_dir, self.fcitx_dir, dirs_exist_ok=True)

    def _write(self, name, text):
        with open(os.path.join(self.fcitx_dir, name), "w", encoding="utf-8") as f:
            f.write(text)

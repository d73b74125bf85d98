"""The private HOME: where an add-on under test lands, and what fcitx is told to load."""
import os
import tempfile
import unittest

from harness.errors import UsageError
from harness.fcitx_home import PrivateHome

ADDON_CONF = "[Addon]\nName=fcitx-e2eprobe\nCategory=InputMethod\nLibrary=fcitx-e2eprobe.so\n" \
             "Type=SharedLibrary\nIMRegisterMethod=ConfigFile\nDependency=fcitx-punc\n"
IM_CONF = "[InputMethod]\nUniqueName=e2eprobe\nName=Probe\nPriority=10\nLangCode=zh_CN\nParent=fcitx-e2eprobe\n"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def stage_in(root, share, lib):
    """An add-on laid out with its .conf files under `share` and its library under `lib`."""
    write(os.path.join(root, share, "addon", "fcitx-e2eprobe.conf"), ADDON_CONF)
    write(os.path.join(root, share, "inputmethod", "e2eprobe.conf"), IM_CONF)
    write(os.path.join(root, share, "e2eprobe", "data.txt"), "data")
    write(os.path.join(root, lib, "fcitx-e2eprobe.so"), "not really a library")


class InstallAddonsTest(unittest.TestCase):
    def setUp(self):
        self.src, self.home = self.fresh()

    def fresh(self):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        return os.path.join(tmp.name, "src"), PrivateHome(os.path.join(tmp.name, "home"))

    def assert_installed(self, home):
        for rel in ("addon/fcitx-e2eprobe.conf", "inputmethod/e2eprobe.conf", "lib/fcitx-e2eprobe.so",
                    "e2eprobe/data.txt"):
            self.assertTrue(os.path.isfile(os.path.join(home.fcitx_dir, rel)), rel)
        self.assertEqual(home.missing_libraries(), [])

    def test_layouts_land_in_the_user_root(self):
        layouts = {"DESTDIR stage": ("usr/share/fcitx", "usr/lib/x86_64-linux-gnu/fcitx"),
                   "install prefix": ("share/fcitx", "lib/fcitx"),
                   "user root": ("", "lib")}
        for layout, (share, lib) in layouts.items():
            with self.subTest(layout):
                src, home = self.fresh()
                stage_in(src, share, lib)
                self.assertEqual(home.install_addons(src), ["fcitx-e2eprobe"])
                self.assert_installed(home)

    def test_stage_with_product_files_installs_only_fcitx_files(self):
        stage_in(self.src, "usr/share/fcitx", "usr/lib/x86_64-linux-gnu/fcitx")
        write(os.path.join(self.src, "opt/apps/wenlora/files/bin/libzorath.so"), "engine")
        self.home.install_addons(self.src)
        self.assert_installed(self.home)
        self.assertFalse(os.path.exists(os.path.join(self.home.fcitx_dir, "lib", "libzorath.so")))

    def test_folder_without_addon_is_a_usage_error(self):
        write(os.path.join(self.src, "README"), "nothing here")
        with self.assertRaisesRegex(UsageError, "no fcitx add-on files"):
            self.home.install_addons(self.src)
        with self.assertRaisesRegex(UsageError, "does not exist"):
            self.home.install_addons(self.src + "-missing")

    def test_missing_library_is_named(self):
        stage_in(self.src, "share/fcitx", "lib/fcitx")
        os.remove(os.path.join(self.src, "lib/fcitx/fcitx-e2eprobe.so"))
        self.home.install_addons(self.src)
        self.assertEqual(self.home.missing_libraries(), ["fcitx-e2eprobe: Library=fcitx-e2eprobe.so"])


class FcitxSetupTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.home = PrivateHome(self.tmp.name)
        stage_in(self.home.fcitx_dir, "", "lib")

    def tearDown(self):
        self.tmp.cleanup()

    def test_enabled_addons_follow_the_im_parent_and_its_dependencies(self):
        enabled = self.home.addons_for("e2eprobe", [])
        self.assertEqual(enabled[:5], ["fcitx-x11", "fcitx-xim", "fcitx-dbus", "fcitx-ipc", "fcitx-keyboard"])
        self.assertIn("fcitx-e2eprobe", enabled)
        self.assertIn("fcitx-punc", enabled)

    def test_unknown_addon_is_a_usage_error(self):
        with self.assertRaisesRegex(UsageError, "fcitx-nonesuch"):
            self.home.addons_for("e2eprobe", ["fcitx-nonesuch"])

    def test_profile_enables_keyboard_and_the_im_only(self):
        self.home.write_profile("e2eprobe")
        with open(os.path.join(self.home.fcitx_dir, "profile"), encoding="utf-8") as f:
            profile = f.read()
        self.assertIn("IMName=e2eprobe\n", profile)
        entries = profile.split("EnabledIMList=")[1].strip().split(",")
        self.assertEqual(entries[:2], ["fcitx-keyboard-us:True", "e2eprobe:True"])
        self.assertTrue(all(e.endswith(":False") for e in entries[2:]))


if __name__ == "__main__":
    unittest.main()

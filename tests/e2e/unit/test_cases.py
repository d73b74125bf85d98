"""Case tables: one line a case, and what counts as a pass."""
import os
import tempfile
import unittest

from harness.cases import parse_row, read_table
from harness.errors import UsageError


class ParseRowTest(unittest.TestCase):
    def test_fields(self):
        rows = {
            "a | n i h a o space | 你好": ("a", "n i h a o space", "你好", "exact"),
            "b | n i h a o | 你好 | preedit": ("b", "n i h a o", "你好", "preedit"),
            "c | n i h a o space": ("c", "n i h a o space", "", "any"),
            "d | x Escape | | empty": ("d", "x Escape", "", "empty"),
            'e | shift h i | " hi " | exact': ("e", "shift h i", " hi ", "exact"),
            r"f | bar | a\|b | contains": ("f", "bar", "a|b", "contains"),
        }
        for row, (name, keys, expected, match) in rows.items():
            with self.subTest(row):
                case = parse_row(row)
                self.assertEqual((case.name, case.keys, case.expected, case.match), (name, keys, expected, match))

    def test_bad_rows_are_usage_errors(self):
        for row in ("just a name", "a |  | x", "a | k | x | sometimes", "a | k @nap k | x", "a | k @changed: | x",
                    "a|b|c|d|e"):
            with self.subTest(row), self.assertRaises(UsageError):
                parse_row(row)

    def test_control_steps_split_the_keys(self):
        case = parse_row("r | n i @reload h a o space @restart x @changed:.config/a.bin @terminate y | x")
        self.assertEqual(list(case.steps()), [["n", "i"], "@reload", ["h", "a", "o", "space"], "@restart", ["x"],
                                              "@changed:.config/a.bin", "@terminate", ["y"]])
        self.assertEqual(case.watched_files(), [".config/a.bin"])
        case = parse_row("r | n i @reload h a o space @restart x @second-fcitx y | x")
        self.assertEqual(list(case.steps()), [["n", "i"], "@reload", ["h", "a", "o", "space"], "@restart", ["x"],
                                              "@second-fcitx", ["y"]])


class MatchTest(unittest.TestCase):
    def test_what_passes(self):
        # (row, text, preedit, passes)
        checks = [
            ("a | k | 你好", "你好", "", True),
            ("a | k | 你好", "你好吗", "", False),
            ("a | k | 你好 | contains", "你好吗", "", True),
            ("a | k | 你好 | preedit", "", "你好", True),
            ("a | k | 你好 | preedit", "你好", "", False),
            ("a | k | | empty", "", "ni", True),
            ("a | k | | empty", "x", "", False),
            ("a | k", "", "", False),
            ("a | k", "你", "", True),
        ]
        for row, text, preedit, passes in checks:
            with self.subTest(row=row, text=text, preedit=preedit):
                self.assertEqual(parse_row(row).satisfied_by(text, preedit), passes)

    def test_notified_looks_at_the_notifications_not_the_box(self):
        case = parse_row("a | k | 未能保存 | notified")
        self.assertTrue(case.satisfied_by("", "", ["设置未能保存\n无法写入 x"]))
        self.assertFalse(case.satisfied_by("未能保存", "", ["another notice"]))
        self.assertFalse(case.satisfied_by("", "", []))


class ReadTableTest(unittest.TestCase):
    def test_comments_blank_lines_and_duplicate_names(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "t.table")
            with open(path, "w", encoding="utf-8") as f:
                f.write("# name | keys | expected\n\na | n i | 你\n  # indented comment\nb | h a o | 好\n")
            self.assertEqual([c.name for c in read_table(path)], ["a", "b"])
            with open(path, "a", encoding="utf-8") as f:
                f.write("a | x | y\n")
            with self.assertRaisesRegex(UsageError, "repeat: a"):
                read_table(path)
            with self.assertRaisesRegex(UsageError, "cannot read"):
                read_table(os.path.join(tmp, "missing.table"))


if __name__ == "__main__":
    unittest.main()

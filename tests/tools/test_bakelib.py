"""The command line that every small baker shares: the build stops on its exit status, and a person reads its
messages."""

import contextlib
import io
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))

import bakelib  # noqa: E402


def fake_bake(source, out):
    if source.name == "broken":
        raise bakelib.BakeError(source / "table.tsv", 7, "has 2 cells separated by tabs, not 3")
    if source.name == "unreadable":
        raise OSError("disk gone")
    return ["data/a.plist", "data/b.plist"] if source.name == "changed" else []


class RunTest(unittest.TestCase):
    def test_exit_status_and_messages(self):
        cases = [
            # arguments, errors it turns into a message, status, standard output, standard error
            (["changed", "out"], (bakelib.BakeError,), 0, "baked data/a.plist\nbaked data/b.plist\n", ""),
            (["same", "out"], (bakelib.BakeError,), 0, "", ""),
            (["broken", "out"], (bakelib.BakeError,), 1, "",
             "error: broken/table.tsv:7: has 2 cells separated by tabs, not 3\n"),
            (["unreadable", "out"], (bakelib.BakeError, OSError), 1, "", "error: disk gone\n"),
            (["only-one"], (bakelib.BakeError,), 2, "", "SOURCE_ASSETS_DIR OUT_ASSETS_DIR"),
        ]
        for arguments, errors, status, out, err in cases:
            with self.subTest(arguments=arguments):
                stdout, stderr = io.StringIO(), io.StringIO()
                with contextlib.redirect_stdout(stdout), contextlib.redirect_stderr(stderr):
                    self.assertEqual(bakelib.run(fake_bake, arguments, errors), status)
                self.assertEqual(stdout.getvalue(), out)
                self.assertIn(err, stderr.getvalue())
                if not err:
                    self.assertEqual(stderr.getvalue(), "")

    def test_a_fault_outside_the_errors_named_is_not_hidden(self):
        with self.assertRaises(OSError):
            bakelib.run(fake_bake, ["unreadable", "out"])


if __name__ == "__main__":
    unittest.main()

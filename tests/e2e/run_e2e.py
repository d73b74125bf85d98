#!/usr/bin/python3
"""Types cases into a real fcitx 4 on a private X server and checks what a GTK3 text box received.

One run starts Xvfb, a session bus, fcitx 4 (only the add-ons the input method
needs, with the add-on under test installed into a private HOME) and a text
box, activates the input method, then runs every case in order in that one
session and stops everything.

Exit status: 0 every case passed; 1 a case failed, or fcitx exited non-zero
(a memory error under a wrapper, a crash on exit) or logged a sanitizer
report; 2 bad usage or missing programs; 3 the run could not be carried out
(a process died or hung, fcitx does not know the input method); 130
interrupted.
"""
import argparse
import os
import shlex
import shutil
import signal
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # keep the source tree clean when run from CTest
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import errors  # noqa: E402
from harness.cases import parse_row, read_table, run_case  # noqa: E402
from harness.errors import HarnessError, InfraError, UsageError  # noqa: E402
from harness.session import Session, check_prerequisites  # noqa: E402


def parse_args(argv):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                epilog="example: run_e2e.py --im pinyin --case 'nihao | n i h a o space | 你好'")
    p.add_argument("--im", required=True, help="unique name of the input method to activate")
    p.add_argument("--table", action="append", default=[], help="file of cases, one a line (repeatable)")
    p.add_argument("--case", action="append", default=[], metavar="'NAME | KEYS | EXPECTED | MATCH'",
                   help="one case in the table's syntax (repeatable; after the tables)")
    p.add_argument("--addon-dir", action="append", default=[], metavar="DIR",
                   help="DESTDIR stage, install prefix or fcitx user folder holding the add-on under test")
    p.add_argument("--enable", action="append", default=[], metavar="ADDON",
                   help="enable one more fcitx add-on by name (repeatable)")
    p.add_argument("--fcitx-env", action="append", default=[], metavar="KEY=VALUE",
                   help="environment for fcitx only, e.g. WENLORA_PREFIX=... or LD_PRELOAD=... (repeatable)")
    p.add_argument("--fcitx-wrapper", default="", metavar="COMMAND",
                   help="run fcitx under this command, e.g. 'valgrind -q --error-exitcode=99'")
    p.add_argument("--fcitx-config", metavar="DIR", help="folder copied over the private ~/.config/fcitx")
    p.add_argument("--notifications", action="store_true",
                   help="run a desktop notification service that records what it shows (for the match 'notified')")
    p.add_argument("--frontend", choices=("gtk", "xim"), default="gtk",
                   help="how the text box reaches fcitx: its GTK IM module (default) or XIM")
    p.add_argument("--key-delay", type=int, default=40, metavar="MS", help="between two keys (default 40)")
    p.add_argument("--mismatch-wait", type=float, default=2.0, metavar="S",
                   help="how long a case that did not get its text waits for a late change (default 2)")
    p.add_argument("--timeout", type=float, default=600, metavar="S", help="limit for the whole run (default 600)")
    p.add_argument("--workdir", help="new or empty folder for the run (default: a fresh one under /tmp)")
    p.add_argument("--keep", action="store_true", help="keep the work folder even when everything passed")
    p.add_argument("--demo", action="store_true", help="print each case as keys typed and text committed")
    args = p.parse_args(argv)
    extra_env = {}
    for item in args.fcitx_env:
        key, sep, value = item.partition("=")
        if not sep or not key:
            raise UsageError("--fcitx-env wants KEY=VALUE, got %r" % item)
        extra_env[key] = value
    args.fcitx_env = extra_env
    args.fcitx_wrapper = shlex.split(args.fcitx_wrapper)
    args.addon_dirs = args.addon_dir
    return args


def load_cases(args):
    cases = [c for path in args.table for c in read_table(path)]
    cases += [parse_row(row, "--case: ") for row in args.case]
    if not cases:
        raise UsageError("no cases: give --table or --case")
    return cases


def make_workdir(path):
    if not path:
        return tempfile.mkdtemp(prefix="wenlora-e2e-", dir="/tmp")
    path = os.path.abspath(path)
    os.makedirs(path, exist_ok=True)
    if os.listdir(path):
        raise UsageError("work folder %s is not empty" % path)
    return path


def print_outcome(outcome, demo):
    case = outcome.case
    trail = " > ".join(p or "''" for p in outcome.preedits)
    if demo:
        print("%s\n  keys typed: %s\n  committed:  %s" % (case.name, case.keys, outcome.received))
        if not outcome.passed and case.match != "any":
            print("  expected:   %s (%s)" % (case.expected, case.match))
        return
    got = outcome.received or "''"
    if case.match == "preedit":
        got = "preedit %s" % (outcome.preedits[-1] if outcome.preedits else "''")
    print("%-4s  %-28s %s  ->  %s  (%.2f s)" % ("ok" if outcome.passed else "FAIL", case.name, case.keys,
                                                got, outcome.seconds))
    if not outcome.passed:
        print("      expected %s (%s)\n      preedit: %s" % (case.expected or "''", case.match, trail or "-"))


def run(args, cases, workdir):
    """Returns (exit status, message)."""
    session = Session(workdir, args)
    failed = 0
    status, message = errors.EXIT_PASS, ""
    aborted = True
    try:
        session.start()
        if not args.demo:
            print("im %s in fcitx on %s; add-ons: %s"
                  % (args.im, session.env["DISPLAY"], ",".join(session.fcitx.addons)))
        for number, case in enumerate(cases, 1):
            try:
                outcome = run_case(session, case, args.mismatch_wait)
            except HarnessError as e:
                e.args = ("case %s: %s" % (case.name, e),)
                if number < len(cases):
                    e.args = ("%s\n(%d later case(s) not run)" % (e, len(cases) - number),)
                raise
            print_outcome(outcome, args.demo)
            failed += not outcome.passed
        if failed:
            status, message = errors.EXIT_FAIL, "%d of %d case(s) failed" % (failed, len(cases))
        else:
            message = "%d case(s) passed" % len(cases)
        aborted = False
    except HarnessError as e:
        status, message = e.exit_status, str(e)
    finally:
        fcitx_statuses = session.stop()
    bad_exits = [s for s in fcitx_statuses if s != 0]
    if bad_exits and not aborted:
        status, message = errors.EXIT_FAIL, "%s; fcitx exited with status %s%s" % (
            message, ",".join(map(str, bad_exits)),
            " under %s" % " ".join(args.fcitx_wrapper) if args.fcitx_wrapper else "")
    # a sanitizer report is the product's fault even when it took fcitx down
    memory_errors = session.fcitx.memory_errors() if session.fcitx else []
    if memory_errors:
        status, message = errors.EXIT_FAIL, "%s; fcitx's log reports memory errors:\n%s" % (
            message, "\n".join(memory_errors[:20]))
    print("timings: %s" % ", ".join("%s %.2f s" % kv for kv in session.timings.items()))
    if status != errors.EXIT_PASS and session.fcitx is not None:
        problems = session.fcitx.problems()
        if problems:
            print("--- fcitx.log errors (%s) ---\n%s" % (session.fcitx.log_path, "\n".join(problems[:40])))
    return status, message


def main(argv):
    started = time.monotonic()
    workdir = None
    try:
        args = parse_args(argv)
        cases = load_cases(args)
        check_prerequisites()
        workdir = make_workdir(args.workdir)
        signal.signal(signal.SIGALRM, _on_alarm)
        signal.alarm(int(args.timeout))
        status, message = run(args, cases, workdir)
        signal.alarm(0)
    except UsageError as e:
        status, message = e.exit_status, str(e)
    except KeyboardInterrupt:
        status, message = errors.EXIT_INTERRUPTED, "interrupted"
    word = {errors.EXIT_PASS: "pass", errors.EXIT_FAIL: "fail"}.get(status, "error")
    print("RESULT: %s (exit %d, %.1f s): %s" % (word, status, time.monotonic() - started, message))
    if workdir is not None:
        if status in (errors.EXIT_PASS, errors.EXIT_USAGE) and not args.keep and not args.workdir:
            shutil.rmtree(workdir, ignore_errors=True)
        else:
            print("work folder kept: %s" % workdir)
    return status


def _on_alarm(_signum, _frame):
    raise InfraError("the run took longer than --timeout")


def _on_terminate(_signum, _frame):
    raise KeyboardInterrupt()


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, _on_terminate)
    sys.stdout.reconfigure(line_buffering=True)
    sys.exit(main(sys.argv[1:]))

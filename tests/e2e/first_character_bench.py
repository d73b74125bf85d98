#!/usr/bin/python3
"""Measures how long after fcitx starts the first Chinese character is committed.

A benchmark, not a test. It starts the private desktop of the end-to-end
harness once (Xvfb, a session bus, fcitx 4 with the add-on under test, the
text box), then stops and starts fcitx again as many times as asked. After
each start it types a pinyin syllable and space as soon as fcitx answers,
the box has a focused input context and the input method is active, and
takes the time from fcitx's start to the first committed Chinese character.
Prints every start's time and the median.

Every run_e2e.py option (--im, --addon-dir, --fcitx-env, ...) applies; these
are its own:

  --starts N    how many timed starts (default 5)
  --keys KEYS   what is typed (default "n i space")
  --stock       also time fcitx's stock pinyin engine on a desktop of its
                own, a start of each in turn, so both see the same load
  --variant LABEL KEYS WRAPPER
                also time the add-on with fcitx started through WRAPPER (a
                command, e.g. one that seeds the input method's settings)
                and KEYS typed, on a desktop of its own, a start of each in
                turn (repeatable); each median is also given as a share of
                the first setup's
"""
import argparse
import copy
import os
import shlex
import shutil
import statistics
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness.errors import HarnessError, InfraError  # noqa: E402
from harness.session import STARTUP_TIMEOUT, Session, check_prerequisites  # noqa: E402
from run_e2e import make_workdir, parse_args  # noqa: E402

COMMIT_TIMEOUT = 60.0


def has_chinese(text):
    return any("\u4e00" <= ch <= "\u9fff" for ch in text)


def timed_start(session, keys):
    """Seconds from fcitx's start to: its answer on D-Bus, the input method
    active, the keys typed and the first Chinese character in the box."""
    session.fcitx.stop()
    session.textbox.clear(STARTUP_TIMEOUT, session.daemons())
    started = time.monotonic()
    session.fcitx.start(STARTUP_TIMEOUT)
    answered = time.monotonic() - started
    session.wait_focused()
    session.activate()
    active = time.monotonic() - started
    session.type_keys(keys)
    typed = time.monotonic() - started
    box = session.textbox.events
    while True:
        box.poll()
        if has_chinese(box.text):
            return time.monotonic() - started, answered, active, typed
        session.check_alive("waiting for the first character")
        if time.monotonic() - started > COMMIT_TIMEOUT:
            raise InfraError("nothing Chinese committed %.0f s after fcitx started (box: %r)"
                             % (COMMIT_TIMEOUT, box.text))
        time.sleep(0.005)


def median_ms(seconds):
    return statistics.median(seconds) * 1000


def main(argv):
    own = argparse.ArgumentParser(add_help=False)
    own.add_argument("--starts", type=int, default=5)
    own.add_argument("--keys", default="n i space")
    own.add_argument("--stock", action="store_true")
    own.add_argument("--variant", nargs=3, action="append", default=[], metavar=("LABEL", "KEYS", "WRAPPER"))
    mine, rest = own.parse_known_args(argv)
    args = parse_args(rest)
    check_prerequisites()
    setups = [(args.im, args, mine.keys)]
    for label, keys, wrapper in mine.variant:
        variant = copy.copy(args)
        variant.fcitx_wrapper = shlex.split(wrapper)
        setups.append((label, variant, keys))
    if mine.stock:
        # The same desktop, keys and add-ons, without the add-on under test.
        stock = copy.copy(args)
        stock.im, stock.addon_dirs, stock.fcitx_env, stock.fcitx_wrapper = "pinyin", [], {}, []
        setups.append(("pinyin", stock, mine.keys))
    runs = []  # (label, session, work folder, first-character times, answer times, keys)
    try:
        for label, setup, keys in setups:
            workdir = make_workdir(args.workdir if len(setups) == 1 else None)
            runs.append((label, Session(workdir, setup), workdir, [], [], keys))
            runs[-1][1].start()
        for number in range(1, mine.starts + 1):
            for label, session, _, firsts, answers, keys in runs:
                first, answered, active, typed = timed_start(session, keys.split())
                firsts.append(first)
                answers.append(answered)
                print("%s start %d: first Chinese character %.0f ms after fcitx started (fcitx answered at %.0f ms, "
                      "input method active at %.0f, keys typed at %.0f)"
                      % (label, number, first * 1000, answered * 1000, active * 1000, typed * 1000))
    except HarnessError as e:
        print("first_character_bench: %s (work folders kept: %s)" % (e, ", ".join(r[2] for r in runs)),
              file=sys.stderr)
        for run in runs:
            run[1].stop()
        return e.exit_status
    reference = median_ms(runs[0][3])
    for label, session, workdir, firsts, answers, _ in runs:
        session.stop()
        if not args.keep:
            shutil.rmtree(workdir, ignore_errors=True)
        print("%s: median over %d starts: %.0f ms (fcitx answered: %.0f ms), %.2fx %s's"
              % (label, len(firsts), median_ms(firsts), median_ms(answers), median_ms(firsts) / reference,
                 runs[0][0]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

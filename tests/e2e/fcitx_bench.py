#!/usr/bin/python3
"""What fcitx as a whole costs with an input method: memory, start-up and time per key.

A benchmark, not a test. It starts the private desktop of the end-to-end
harness (Xvfb, a session bus, fcitx 4, the text box) once per input method
and runs rounds; with --stock, fcitx's stock pinyin engine gets a desktop of
its own with the same options (no add-on folder, environment or wrapper) and
the two take turns, a round of each in turn, so both see the same load.

One round of one input method:
  start      fcitx is stopped and started again; "n i space" is typed as soon
             as it answers on D-Bus, the box is focused and the IM active:
             when fcitx answered and when the first Chinese character came
             (as first_character_bench.py measures)
  memory     fcitx's resident memory SETTLE seconds after that
  paced      --paced keys of everyday pinyin (two syllables, then space), one
             every 120 ms: per key, the time from the key reaching the X
             server to the box's next change (preedit or text), its median
             for all keys and apart for a word's first letter, the letters
             after it and the space that commits; and the CPU time fcitx
             spent per key
  burst      --burst keys of the same text typed by xdotool with no delay:
             the backlog, from xdotool's last key to the box's last change
  typing     more of the same text, one key every 10 ms, until --keys keys
             were typed since the start; fcitx's resident memory then
  pad        (the module only) the handwriting pad is started; once its
             window shows, a character is recognised twice through
             wenlora-link as the pad sends it, each timed from the request to
             its answer (the first waits for whatever is still loading);
             fcitx's resident memory with the pad open, and after it closed
             (and the module's linger of 10 s)

Every run_e2e.py option (--im, --addon-dir, --fcitx-env, ...) applies; these
are its own:

  --rounds N        rounds (default 10)
  --stock           also fcitx's stock pinyin engine, in turn
  --keys N          keys typed per round (default 1000)
  --paced N         of them typed one every 120 ms and timed (default 100)
  --burst N         of them sent at once (default 200)
  --settle S        seconds after the first character before the memory
                    after start is read (default 2)
  --before STAGE    also an earlier build of the add-on, staged in STAGE the
                    way the --addon-dir stage is (its --fcitx-env values with
                    that stage's path changed to STAGE), in turn with the others
  --pad PROGRAM     the handwriting pad to start (default: from WENLORA_PREFIX
                    in --fcitx-env, when it is there)
  --link PROGRAM    wenlora-link (default: $WENLORA_LINK, else the build's
                    build/test-tools/wenlora-link)

Prints every round and then, per measure, the median and range of each input
method and their ratio.
"""
import argparse
import copy
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from first_character_bench import stock_setup, timed_start  # noqa: E402
from harness.errors import HarnessError, InfraError, UsageError  # noqa: E402
from harness.procs import Child, run_tool, wait_for  # noqa: E402
from harness.session import STARTUP_TIMEOUT, Session, check_prerequisites  # noqa: E402
from harness.xtest import KeySender  # noqa: E402
from run_e2e import make_workdir, parse_args  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SENTENCES = os.path.join(REPO, "engine", "zorath", "bench", "sentences.tsv")
HANDWRITTEN = os.path.join(REPO, "engine", "scrivo", "tests", "drawn", "characters", "17a-u597d.pts")  # 好
PACE = 0.120
KEY_ANSWER_TIMEOUT = 2.0
QUIET = 1.0
BURST_TIMEOUT = 30.0
FIRST_KEYS = ["n", "i", "space"]
# The module keeps the recogniser 10 s after the last pad left.
PAD_GONE_WAIT = 12.0


def everyday_keys():
    """Keys of the sentences' pinyin, two syllables and a space at a time, endlessly."""
    words = []
    with open(SENTENCES, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or "\t" not in line:
                continue
            syllables = line.rstrip("\n").split("\t")[1].split("'")
            for i in range(0, len(syllables), 2):
                words.append(list("".join(syllables[i:i + 2])) + ["space"])
    while True:
        for word in words:
            yield word


def take_words(source, count):
    """Whole words (each ending in space) of about `count` keys."""
    keys = []
    while len(keys) < count:
        keys.extend(next(source))
    return keys


def memory_kib(pid):
    values = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            key, _, rest = line.partition(":")
            if key in ("VmRSS", "RssAnon", "RssFile"):
                values[key] = int(rest.split()[0])
    return values


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def wait_quiet(session, since, timeout):
    """Waits until the box has not changed for QUIET seconds; the time of its last change after `since`."""
    box = session.textbox.events
    began = time.monotonic()
    while time.monotonic() - began < timeout:
        box.poll()
        session.check_alive("waiting for the box to settle")
        if time.monotonic() - max(began, box.last_change) >= QUIET:
            break
        time.sleep(0.01)
    later = [m for m, _, _ in box.changes if m >= since]
    return max(later) if later else None


def place_in_word(keys):
    """Each key's place: "commit" for space, "first" for a word's first letter, else "later"."""
    places, start = [], True
    for key in keys:
        places.append("commit" if key == "space" else "first" if start else "later")
        start = key == "space"
    return places


def paced_typing(session, sender, keys):
    """Per key: seconds from the key reaching the X server to the box's next change (None when it
    did not change); fcitx's CPU seconds."""
    box = session.textbox.events
    pid = session.fcitx.child.pid
    box.poll()
    latencies = []
    cpu_before = cpu_seconds(pid)
    for key in keys:
        box.poll()
        seen = len(box.changes)
        sent = time.monotonic()
        sender.press(key)
        answer = None
        while answer is None and time.monotonic() - sent < KEY_ANSWER_TIMEOUT:
            time.sleep(0.002)
            box.poll()
            answer = next((m for m, _, _ in box.changes[seen:] if m >= sent), None)
        latencies.append(answer - sent if answer is not None else None)
        session.check_alive("during paced typing")
        rest = sent + PACE - time.monotonic()
        if rest > 0:
            time.sleep(rest)
    return latencies, cpu_seconds(pid) - cpu_before


def burst(session, keys):
    """Seconds from xdotool's last key of `keys`, typed with no delay, to the box's last change; and how
    long xdotool took to type them."""
    session.textbox.events.poll()
    started = time.monotonic()
    status, _, err = run_tool(["xdotool", "key", "--delay", "0"] + keys, session.env, timeout=30)
    sent = time.monotonic()
    if status != 0:
        raise InfraError("xdotool failed: %s" % err.strip())
    last = wait_quiet(session, sent - 1.0, BURST_TIMEOUT)
    return (max(0.0, last - sent) if last is not None else None), sent - started


def steady_typing(session, sender, keys, gap=0.010):
    for key in keys:
        sender.press(key)
        time.sleep(gap)
    wait_quiet(session, 0, BURST_TIMEOUT)


def points_document(path):
    points = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            for pair in line.split():
                x, y = pair.split(",")
                points.append({"x": int(x), "y": int(y)})
            points.append({"x": -1, "y": -1})
    return json.dumps({"points": points})


class PadAnswerElsewhere(Exception):
    pass


class PadRun:
    """The handwriting pad started on the session's desktop, and requests sent as it sends them."""

    def __init__(self, pad, link, workdir):
        self.pad = pad
        self.link = link
        self.data = os.path.join(workdir, "points.json")
        with open(self.data, "w", encoding="utf-8") as f:
            f.write(points_document(HANDWRITTEN))

    def recognise(self, env):
        """Seconds from sending the request to its answer."""
        done = subprocess.run([self.link, "send", "--client", "wenloraSpecificHwr", "--command", "process",
                               "--param", "recogManner=4096", "--data-file", self.data, "--wait-answer", "--time",
                               "--timeout", "20"], env=env, capture_output=True, timeout=30)
        answer = done.stdout.decode("utf-8", "replace")
        said = done.stderr.decode("utf-8", "replace")
        took = re.search(r"answered in ([0-9.]+) ms", said)
        if done.returncode == 4 and "no answer" in said:
            # The pad registers under the name this request uses; when its
            # own connection comes up after the request went out, the answer
            # goes to the pad.
            raise PadAnswerElsewhere("the pad's answer went to the pad itself")
        if done.returncode != 0 or "errcode=0" not in answer or "好" not in answer or not took:
            raise InfraError("the pad's request was not answered with 好 (exit %d): %s %s"
                             % (done.returncode, answer.strip()[:300], said))
        return float(took.group(1)) / 1000

    def run(self, session, workdir):
        """Returns (window shown, first answer, later answer, memory with the pad open, memory after it closed)."""
        env = dict(session.env, QT_QPA_PLATFORM="xcb")
        started = time.monotonic()
        child = Child("handwriting pad", [self.pad], env, os.path.join(workdir, "pad.log"))
        try:
            wait_for(lambda: run_tool(["xdotool", "search", "--onlyvisible", "--pid", str(child.pid)], env)[1].strip(),
                     STARTUP_TIMEOUT, "the handwriting pad's window", [child])
            shown = time.monotonic() - started
            first = self.recognise(env)
            later = self.recognise(env)
            time.sleep(0.5)
            open_kib = memory_kib(session.fcitx.child.pid)["VmRSS"]
        finally:
            child.stop(grace=2.0)
        time.sleep(PAD_GONE_WAIT)
        closed_kib = memory_kib(session.fcitx.child.pid)["VmRSS"]
        return shown, first, later, open_kib, closed_kib


def one_round(session, sender, mine, pad, workdir):
    figures = {}
    first, answered, _, _ = timed_start(session, FIRST_KEYS)
    figures["answered"] = answered * 1000
    figures["first"] = first * 1000
    pid = session.fcitx.child.pid
    time.sleep(mine.settle)
    figures["rss_start"] = memory_kib(pid)["VmRSS"] / 1024
    source = everyday_keys()
    typed = len(FIRST_KEYS)
    paced = take_words(source, mine.paced)
    latencies, cpu = paced_typing(session, sender, paced)
    typed += len(paced)
    answered = [l for l in latencies if l is not None]
    figures["paced"] = statistics.median(answered) * 1000 if answered else float("nan")
    places = place_in_word(paced)
    for place in ("first", "later", "commit"):
        of_place = [l for l, p in zip(latencies, places) if p == place and l is not None]
        figures["paced_" + place] = statistics.median(of_place) * 1000 if of_place else float("nan")
    figures["paced_cpu"] = cpu * 1000 / len(paced)
    figures["paced_missing"] = len(paced) - len(answered)
    wait_quiet(session, 0, BURST_TIMEOUT)
    keys = take_words(source, mine.burst)
    backlog, typing = burst(session, keys)
    typed += len(keys)
    figures["backlog"] = backlog * 1000 if backlog is not None else float("nan")
    figures["burst_typing"] = typing * 1000
    if mine.keys > typed:
        steady_typing(session, sender, take_words(source, mine.keys - typed))
    memory = memory_kib(pid)
    figures["rss_typed"] = memory["VmRSS"] / 1024
    figures["anon_typed"] = memory["RssAnon"] / 1024
    figures["file_typed"] = memory["RssFile"] / 1024
    if pad:
        try:
            shown, first_answer, later_answer, open_kib, closed_kib = pad.run(session, workdir)
        except PadAnswerElsewhere as e:
            print("fcitx_bench: %s; the pad's figures of this round are left out" % e, file=sys.stderr, flush=True)
            return figures
        figures["pad_shown"] = shown * 1000
        figures["pad_first"] = first_answer * 1000
        figures["pad_later"] = later_answer * 1000
        figures["rss_pad_open"] = open_kib / 1024
        figures["rss_pad_closed"] = closed_kib / 1024
    return figures


MEASURES = [
    ("answered", "fcitx answers on D-Bus after exec (ms)"),
    ("first", "first Chinese character after exec (ms)"),
    ("rss_start", "fcitx RSS after start (MiB)"),
    ("paced", "paced key to the box's change, median of the round (ms)"),
    ("paced_first", "  a word's first letter (ms)"),
    ("paced_later", "  the letters after it (ms)"),
    ("paced_commit", "  the space that commits (ms)"),
    ("paced_cpu", "fcitx CPU per paced key (ms)"),
    ("burst_typing", "xdotool typing the burst (ms)"),
    ("backlog", "backlog after the burst's last key (ms)"),
    ("rss_typed", "fcitx RSS after the round's keys (MiB)"),
    ("anon_typed", "  of it anonymous (MiB)"),
    ("file_typed", "  of it file-backed (MiB)"),
    ("pad_shown", "pad window shown after its start (ms)"),
    ("pad_first", "pad's first recognition, sent as its window shows (ms)"),
    ("pad_later", "pad's next recognition (ms)"),
    ("rss_pad_open", "fcitx RSS with the pad open (MiB)"),
    ("rss_pad_closed", "fcitx RSS after the pad closed (MiB)"),
]


def summary(values):
    if not values:
        return "-"
    return "%.1f (%.1f-%.1f)" % (statistics.median(values), min(values), max(values))


def print_summary(runs, rounds):
    """The table: a column per input method, and the first one's ratio to the last (stock, with --stock)."""
    labels = [r["label"] for r in runs]
    ratio = len(runs) >= 2
    print("\nmedian (range) over %d rounds" % rounds)
    print("| measure | %s |%s" % (" | ".join(labels), " %s / %s |" % (labels[0], labels[-1]) if ratio else ""))
    print("|---|%s%s" % ("---|" * len(runs), "---|" if ratio else ""))
    for key, name in MEASURES:
        columns = [[f[key] for f in r["figures"] if key in f and f[key] == f[key]] for r in runs]
        if not any(columns):
            continue
        row = "| %s | %s |" % (name, " | ".join(summary(c) for c in columns))
        if ratio:
            first, last = columns[0], columns[-1]
            row += " %s |" % ("%.2f" % (statistics.median(first) / statistics.median(last))
                             if first and last and statistics.median(last) else "")
        print(row)
    if ratio:
        for run in runs[:-1]:
            added = [a["rss_typed"] - b["rss_typed"] for a, b in zip(run["figures"], runs[-1]["figures"])]
            print("| fcitx RSS %s adds beside %s after the keys (MiB) | %s |" % (run["label"], labels[-1],
                                                                              summary(added)))


def default_programs(args, mine):
    prefix = args.fcitx_env.get("WENLORA_PREFIX")
    pad = mine.pad or (prefix and os.path.join(prefix, "entries", "applications", "wenlora-hand-writing"))
    # wenlora-link is a test tool: it is built with the tests, never staged.
    link = mine.link or os.environ.get("WENLORA_LINK") or os.path.join(
        os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
        "build", "test-tools", "wenlora-link")
    if pad and link and os.access(pad, os.X_OK) and os.access(link, os.X_OK):
        return pad, link
    if pad:
        print("fcitx_bench: the pad is not measured: %s or %s is not a program (give --pad and --link)" % (pad, link),
              file=sys.stderr)
    return None, None


def before_setup(args, stage):
    """`args` with the add-on under test taken from another stage of the same layout."""
    if len(args.addon_dirs) != 1:
        raise UsageError("--before needs exactly one --addon-dir to stand in for")
    current = os.path.abspath(args.addon_dirs[0])
    before = copy.copy(args)
    before.addon_dirs = [stage]
    before.fcitx_env = {k: v.replace(current, os.path.abspath(stage)) for k, v in args.fcitx_env.items()}
    return before


def main(argv):
    own = argparse.ArgumentParser(add_help=False)
    own.add_argument("--rounds", type=int, default=10)
    own.add_argument("--stock", action="store_true")
    own.add_argument("--keys", type=int, default=1000)
    own.add_argument("--paced", type=int, default=100)
    own.add_argument("--burst", type=int, default=200)
    own.add_argument("--settle", type=float, default=2.0)
    own.add_argument("--pad")
    own.add_argument("--link")
    own.add_argument("--before")
    mine, rest = own.parse_known_args(argv)
    args = parse_args(rest)
    check_prerequisites()
    link_program = default_programs(args, mine)[1]
    setups = [(args.im, args)]
    if mine.before:
        setups.append(("before", before_setup(args, mine.before)))
    if mine.stock:
        setups.append(("pinyin", stock_setup(args)))
    runs = []
    try:
        for label, setup in setups:
            workdir = make_workdir(os.path.join(args.workdir, label) if args.workdir else None)
            session = Session(workdir, setup)
            runs.append({"label": label, "session": session, "workdir": workdir, "figures": []})
            session.start()
            runs[-1]["sender"] = KeySender(session.env["DISPLAY"])
            # Each build's own pad, one wenlora-link (the one under test) for all.
            pad_program = default_programs(setup, mine)[0] if label != "pinyin" else None
            runs[-1]["pad"] = PadRun(pad_program, link_program, workdir) if pad_program and link_program else None
        for number in range(1, mine.rounds + 1):
            for run in runs:
                figures = one_round(run["session"], run["sender"], mine, run["pad"], run["workdir"])
                run["figures"].append(figures)
                print("%s round %d: %s" % (run["label"], number,
                                            ", ".join("%s %.1f" % (k, v) for k, v in figures.items())), flush=True)
    except HarnessError as e:
        print("fcitx_bench: %s (work folders kept: %s)" % (e, ", ".join(r["workdir"] for r in runs)),
              file=sys.stderr)
        for run in runs:
            run["session"].stop()
        return e.exit_status
    for run in runs:
        run["sender"].close()
        run["session"].stop()
        if not args.keep:
            shutil.rmtree(run["workdir"], ignore_errors=True)
    print_summary(runs, mine.rounds)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

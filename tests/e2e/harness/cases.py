"""Cases: what to type, what the text box must end up with, and the table they are written in.

A table has one case a line; `#` starts a comment line:

    name | keys | expected | match

keys      xdotool key names separated by spaces ("n i h a o space", "shift",
          "ctrl+period"); control steps may stand between keys: "@reload"
          (fcitx-remote -r), "@restart" (fcitx exits and starts again on the
          same HOME), "@terminate" (fcitx is ended with SIGTERM, as a session
          or service manager ends it, and started again on the same HOME),
          "@second-fcitx" (a second fcitx on the same display and HOME gives
          up and must exit without a crash), "@at-once" (the keys up to the
          next step are sent with no delay between them, faster than fcitx
          handles them) and "@changed:<path under HOME>"
          (waits until that file differs from what it was when the case
          began, at most FILE_CHANGE_LIMIT seconds, then goes on either way:
          the expectation tells what came of it).
expected  the text the box must hold; wrap it in double quotes to keep
          spaces at its ends; "\\|" is a literal bar.
match     exact (the default), contains, preedit (the preedit at the end
          equals expected), empty (nothing was committed), any (something
          was committed; the default when expected is empty), notified (a
          desktop notification shown so far in the run holds expected in its
          title or text; needs the run's --notifications).
"""
import re
import time

from .errors import UsageError

MATCHES = ("exact", "contains", "preedit", "empty", "any", "notified")
CONTROL_STEPS = ("@reload", "@restart", "@terminate", "@second-fcitx", "@at-once")
FILE_STEP = "@changed:"

QUIET_AFTER_MATCH = 0.25   # s without a change once the expectation is met
QUIET_FOR_NEGATIVE = 0.6   # s without a change when the expectation is an absence or a preedit
CASE_TIMEOUT = 30.0
FILE_CHANGE_LIMIT = 30.0   # s; generous, a loaded machine may be slow to write


class Case:
    def __init__(self, name, keys, expected="", match=None, origin=""):
        self.name = name
        self.tokens = keys.split()
        self.expected = expected
        self.match = match or ("exact" if expected else "any")
        self.origin = origin
        if not self.tokens:
            raise UsageError("%scase %s has no keys" % (origin, name))
        if self.match not in MATCHES:
            raise UsageError("%scase %s: unknown match %r (one of %s)" % (origin, name, self.match, ", ".join(MATCHES)))
        unknown = [t for t in self.tokens if t.startswith("@") and not is_control_step(t)]
        if unknown:
            raise UsageError("%scase %s: unknown step %s (one of %s, %s<path>)"
                             % (origin, name, unknown[0], ", ".join(CONTROL_STEPS), FILE_STEP))

    @property
    def keys(self):
        return " ".join(self.tokens)

    def watched_files(self):
        """The paths (under HOME) of the case's @changed steps."""
        return [t[len(FILE_STEP):] for t in self.tokens if t.startswith(FILE_STEP)]

    def steps(self):
        """Key groups and control steps in order: ["n i", "@restart", "h a o"] -> [[n, i], @restart, [h, a, o]]."""
        group = []
        for token in self.tokens:
            if is_control_step(token):
                if group:
                    yield group
                group = []
                yield token
            else:
                group.append(token)
        if group:
            yield group

    def satisfied_by(self, text, preedit, notifications=()):
        return {"exact": text == self.expected,
                "contains": self.expected in text,
                "preedit": preedit == self.expected,
                "empty": text == "",
                "any": text != "",
                "notified": any(self.expected in n for n in notifications)}[self.match]

    def quiet_needed(self, satisfied, mismatch_wait):
        if not satisfied:
            return mismatch_wait
        return QUIET_AFTER_MATCH if self.match in ("exact", "contains", "any", "notified") else QUIET_FOR_NEGATIVE


def is_control_step(token):
    return token in CONTROL_STEPS or (token.startswith(FILE_STEP) and len(token) > len(FILE_STEP))


_FIELD_SEPARATOR = re.compile(r"(?<!\\)\|")


def parse_row(line, origin=""):
    fields = [f.strip().replace("\\|", "|") for f in _FIELD_SEPARATOR.split(line)]
    if len(fields) < 2 or len(fields) > 4:
        raise UsageError("%sa case is 'name | keys | expected | match', got %r" % (origin, line))
    fields += [""] * (4 - len(fields))
    name, keys, expected, match = fields
    if len(expected) >= 2 and expected[0] == expected[-1] == '"':
        expected = expected[1:-1]
    return Case(name, keys, expected, match or None, origin)


def read_table(path):
    cases = []
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except OSError as e:
        raise UsageError("cannot read the case table: %s" % e)
    for number, line in enumerate(lines, 1):
        if line.strip() and not line.lstrip().startswith("#"):
            cases.append(parse_row(line, "%s:%d: " % (path, number)))
    names = [c.name for c in cases]
    duplicates = sorted({n for n in names if names.count(n) > 1})
    if duplicates:
        raise UsageError("%s: case names repeat: %s" % (path, ", ".join(duplicates)))
    return cases


class Outcome:
    def __init__(self, case):
        self.case = case
        self.received = None
        self.preedits = []
        self.passed = False
        self.error = None
        self.seconds = 0.0


def run_case(session, case, mismatch_wait):
    """Types the case into a freshly cleared box and waits until the box is quiet.

    A case that already got what it expects is done after a short quiet
    spell; one that did not gets `mismatch_wait` seconds without a change,
    because commits can come late on a loaded machine.
    """
    outcome = Outcome(case)
    started = time.monotonic()
    box = session.textbox
    session.check_alive("before the case")
    session.activate()  # a previous case may have switched the IM off
    box.clear(CASE_TIMEOUT, session.daemons())
    before = {path: session.home_file_stamp(path) for path in case.watched_files()}
    at_once = False
    for step in case.steps():
        if step == "@at-once":
            at_once = True
        elif step == "@reload":
            session.reload_fcitx()
        elif step == "@restart":
            session.restart_fcitx()
        elif step == "@terminate":
            session.terminate_fcitx()
        elif isinstance(step, str) and step.startswith(FILE_STEP):
            path = step[len(FILE_STEP):]
            session.wait_home_file_change(path, before[path], FILE_CHANGE_LIMIT)
        elif step == "@second-fcitx":
            session.start_second_fcitx()
        else:
            session.type_keys(step, delay=0 if at_once else None)
            at_once = False
    typed = time.monotonic()
    while True:
        box.events.poll()
        session.check_alive("during the case")
        satisfied = case.satisfied_by(box.events.text, box.events.preedit, session.notifications())
        quiet = time.monotonic() - max(typed, box.events.last_change)
        if quiet >= case.quiet_needed(satisfied, mismatch_wait) or time.monotonic() - typed > CASE_TIMEOUT:
            break
        time.sleep(0.03)
    outcome.received = box.events.text
    outcome.preedits = list(box.events.preedits)
    outcome.passed = satisfied
    outcome.seconds = time.monotonic() - started
    return outcome

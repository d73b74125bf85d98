"""What can go wrong in a run, each with the exit status it gives."""

EXIT_PASS = 0
EXIT_FAIL = 1      # a case did not get what it expected, or fcitx reported a memory error
EXIT_USAGE = 2     # bad command line, missing program, unknown add-on
EXIT_INFRA = 3     # a process died or hung, or fcitx does not know the input method
EXIT_INTERRUPTED = 130


class HarnessError(Exception):
    exit_status = EXIT_INFRA


class UsageError(HarnessError):
    exit_status = EXIT_USAGE


class InfraError(HarnessError):
    exit_status = EXIT_INFRA


class FcitxExitError(HarnessError):
    """fcitx exited non-zero when asked to exit: a memory error under a wrapper, or a crash on the way out."""
    exit_status = EXIT_FAIL


class UnknownInputMethod(InfraError):
    pass


class FcitxDied(InfraError):
    pass

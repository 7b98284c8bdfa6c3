"""What the checks under a real X server share: Xvfb and the programs each in a process group of
its own, ended again in reverse order, with what they said in one log; a line read from a
child's pipe within a deadline."""

import os
import select
import signal
import subprocess
import tempfile
import time


class Failure(Exception):
    pass


def read_line(stream, what, deadline):
    """One line a child writes on its pipe, within `deadline` seconds."""
    end = time.monotonic() + deadline
    data = b""
    while not data.endswith(b"\n"):
        left = end - time.monotonic()
        if left <= 0 or not select.select([stream], [], [], left)[0]:
            raise Failure("no " + what + " within %d s" % deadline)
        chunk = os.read(stream.fileno(), 256)
        if not chunk:
            raise Failure(what + ": the process ended")
        data += chunk
    return data.decode().strip()


class XSession:
    """The processes of one check, started with `env` unless told otherwise."""

    def __init__(self, scratch, env, deadline, log_stdout=False):
        self.scratch = scratch
        self.env = env
        self.deadline = deadline
        self.log_stdout = log_stdout
        self.processes = []
        self.log = open(os.path.join(scratch, "session.log"), "w+")  # what the processes said

    def start(self, args, env=None, **kwargs):
        kwargs.setdefault("stderr", self.log)
        if self.log_stdout:
            kwargs.setdefault("stdout", self.log)
        process = subprocess.Popen(args, env=env or self.env, start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for process in reversed(self.processes):
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()

    def start_display(self, screen):
        """Xvfb on a display number it chooses itself, `screen` as "1024x768x24"."""
        xvfb = self.start(["Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"],
                          stdout=subprocess.PIPE)
        self.env["DISPLAY"] = ":" + read_line(xvfb.stdout, "display from Xvfb", self.deadline)


def run_check(session_class, check, passed):
    """Runs `check(session)` with a session of `session_class` in a scratch folder: 0 and `passed`
    said when it raises no Failure, else 1 with the failure and what the processes said."""
    with tempfile.TemporaryDirectory() as scratch:
        session = session_class(scratch)
        try:
            check(session)
        except Failure as failure:
            print("FAILED:", failure)
            session.log.seek(0)
            print(session.log.read())
            return 1
        finally:
            session.close()
    print(passed)
    return 0

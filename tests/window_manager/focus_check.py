#!/usr/bin/python3
"""The keyboard focus under a real window manager: kq_i and the installer run under Xvfb with
openbox, driven by xdotool as a person drives them with mouse and keyboard.

- A click on the main window while a dialog is open leaves the dialog active, so Esc still
  closes it (the window manager activates the main window; the program hands that on).
- The installer's closing message gets the focus when the drive dialog goes, so Return
  answers it without a click.

Usage: focus_check.py KQ_I KQ_PREPARE_DRIVE STANDARD INSTALLATION_SET. Exits 77 (skipped) when
Xvfb, openbox or xdotool is missing."""

import os
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # the source tree stays as it is
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from x_session import Failure, XSession, run_check  # noqa: E402

SKIPPED = 77
DEADLINE = 20.0  # seconds for each thing awaited; each normally comes within a second

# The drive dialog (template 200, Arial 9): the middle of the radio buttons "A" and "D" in its
# client area.
RADIO_A, RADIO_D = (35, 72), (163, 72)


def wait_for(what, probe, deadline=DEADLINE):
    end = time.monotonic() + deadline
    while True:
        found = probe()
        if found:
            return found
        if time.monotonic() > end:
            raise Failure("not within %d s: %s" % (deadline, what))
        time.sleep(0.1)


class Session(XSession):
    """Xvfb, openbox and the programs, each in a process group of its own, ended in reverse."""

    def __init__(self, scratch):
        runtime = os.path.join(scratch, "runtime")
        os.makedirs(runtime, mode=0o700)
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb")
        env.pop("QT_ACCESSIBILITY", None)
        super().__init__(scratch, env, DEADLINE, log_stdout=True)

    def start_display(self):
        super().start_display("1280x1024x24")
        self.start(["openbox"])

    def home(self, name):
        home = os.path.join(self.scratch, name)
        os.makedirs(home)
        return dict(self.env, HOME=home, XDG_DATA_HOME=home + "/data", XDG_CONFIG_HOME=home + "/config")

    def xdotool(self, *args):
        result = subprocess.run(["xdotool"] + list(args), env=self.env, capture_output=True, text=True)
        return result.stdout.strip() if result.returncode == 0 else ""

    def active(self):
        """The window the window manager has active, as (id, name)."""
        window = self.xdotool("getactivewindow")
        return (window, self.xdotool("getwindowname", window)) if window else ("", "")

    def active_named(self, name):
        return lambda: self.active()[0] if self.active()[1] == name else None

    def visible(self, name):
        return self.xdotool("search", "--onlyvisible", "--name", "^" + name + "$")


def check_click_on_the_main_window(session, program, prepare):
    env = session.home("program")
    subprocess.run([prepare], env=env, check=True, stdout=subprocess.DEVNULL)
    session.start([program], env=env)
    main = wait_for("the main window active", session.active_named("Kurslupe  V1.2"))
    session.xdotool("key", "F10", "Right", "Right", "Right", "Down")  # the menu "Analyse"
    session.xdotool("key", "Down", "Down", "Down", "Down", "Return")  # "Gewinner / Verlierer"
    caption = "Tagesgewinner /-verlierer"
    wait_for("the dialog \"%s\" active" % caption, session.active_named(caption))
    session.xdotool("mousemove", "--window", main, "700", "500", "click", "1")  # beside the dialog
    time.sleep(0.5)
    wait_for("the dialog active again after the click on the main window (active: \"%s\")" % session.active()[1],
             session.active_named(caption), 5)
    session.xdotool("key", "Escape")
    wait_for("the dialog closed by Esc", lambda: not session.visible(caption), 5)


def check_closing_message_of_the_installer(session, standard, installation_set):
    env = session.home("installer")
    target = os.path.join(env["HOME"], "target")
    os.makedirs(target)
    env["KQ_DRIVES"] = "A=%s;D=%s" % (installation_set, target)
    installer = session.start([standard], env=env)
    source = wait_for("the source drive question", session.active_named("Laufwerk"))
    session.xdotool("mousemove", "--window", source, str(RADIO_A[0]), str(RADIO_A[1]), "click", "1")
    session.xdotool("key", "Return")
    question = wait_for("the target drive question", lambda: (lambda w: w if w and w != source else None)(
        session.active_named("Laufwerk")()))
    session.xdotool("mousemove", "--window", question, str(RADIO_D[0]), str(RADIO_D[1]), "click", "1")
    session.xdotool("mousemove", "--window", question, "10", "10")  # away from the radio, not onto OK
    session.xdotool("key", "Return")
    wait_for("the closing message", lambda: session.visible("Meldung"), DEADLINE)
    time.sleep(0.5)
    wait_for("the closing message active (active: \"%s\")" % session.active()[1], session.active_named("Meldung"), 5)
    session.xdotool("key", "Return")
    try:
        installer.wait(DEADLINE)
    except subprocess.TimeoutExpired:
        raise Failure("Return did not answer the closing message")
    if not os.path.exists(os.path.join(target, "kq_syst", "kq_i.exe")):
        raise Failure("the installation did not reach drive D")


def main(program, prepare, standard, installation_set):
    missing = [tool for tool in ("Xvfb", "openbox", "xdotool") if not shutil.which(tool)]
    if missing:
        print(" and ".join(missing), "not installed: skipped")
        return SKIPPED
    def check(session):
        session.start_display()
        check_click_on_the_main_window(session, program, prepare)
        check_closing_message_of_the_installer(session, standard, installation_set)

    return run_check(Session, check, "the open dialog and the installer's closing message keep the keyboard focus")


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:5]))

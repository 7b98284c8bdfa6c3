#!/usr/bin/python3
"""The program as a screen reader sees it: kq_i runs on a fresh home under Xvfb with its own
session bus and the accessibility bus of at-spi2-core, and this client reads the program's
tree through AT-SPI and drives it by its names: the main window is a frame, the acquisition
dialog a dialog with its caption, its transmission choice a named grouping of radio buttons
with their checked state, the question after "Start" an alert with its text, and while the
transfer waits for its pages the program answers every question within a second. A second run
of the program: the card test's two "Test" buttons are named by their rows, its help window is
a frame, and the page dialog names its stored pages' list by its frame and its display by what
it shows.

Usage: atspi_check.py KQ_I KQ_PREPARE_DRIVE. Exits 77 (skipped) only when Xvfb is missing."""

import os
import shutil
import signal
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # the source tree stays as it is
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from x_session import Failure, XSession, read_line, run_check  # noqa: E402

SKIPPED = 77
DEADLINE = 30.0  # seconds for each thing awaited; the tree normally appears within a second or two
ANSWER_MS = 1000  # what a screen reader waits for an answer at most, in milliseconds
TRANSFER_WATCH = 8.0  # seconds of the transfer during which the reader keeps asking

BUS_LAUNCHER_PLACES = ["/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"]


def wait_for(what, probe):
    """Polls `probe` until it answers something, within the deadline."""
    end = time.monotonic() + DEADLINE
    while True:
        try:
            found = probe()
        except Exception as error:  # the tree changes while it is read
            found, last = None, error
        if found:
            return found
        if time.monotonic() > end:
            raise Failure("not found within %d s: %s" % (DEADLINE, what))
        time.sleep(0.1)


class Session(XSession):
    """Xvfb, a session bus, the accessibility bus and the program, each in a process group of
    its own, ended again in reverse order."""

    def __init__(self, scratch):
        # The buses' sockets stay in the scratch folder.
        super().__init__(scratch, dict(os.environ, XDG_RUNTIME_DIR=scratch), DEADLINE)

    def start_display(self):
        super().start_display("1024x768x24")

    def start_buses(self):
        bus = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"], stdout=subprocess.PIPE)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = read_line(bus.stdout, "address from dbus-daemon", DEADLINE)
        launcher = next((p for p in BUS_LAUNCHER_PLACES if os.access(p, os.X_OK)), None)
        if not launcher:
            raise Failure("at-spi-bus-launcher is not installed (package at-spi2-core)")
        self.start([launcher, "--launch-immediately"], stdout=self.log)
        # Asking whether the name has an owner activates nothing, so the launcher started here
        # is the one that answers.
        wait_for("the accessibility bus", lambda: "boolean true" in subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
             "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"], env=self.env, capture_output=True,
            text=True).stdout)

    def start_program(self, program, prepare, name):
        """The program on a fresh home of its own; a program started before is ended first."""
        for process in self.processes[3:]:
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGTERM)
                process.wait(5)
        home = os.path.join(self.scratch, "home-" + name)
        env = dict(self.env, HOME=home, XDG_DATA_HOME=home + "/data", XDG_CONFIG_HOME=home + "/config",
                   QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        os.makedirs(home)
        subprocess.run([prepare], env=env, check=True, stdout=subprocess.DEVNULL)
        return self.start([program], env=env, stdout=self.log)


def check(condition, message):
    if not condition:
        raise Failure(message)


# ---- reading the tree (Atspi is imported once the buses are known) ------------------------------

Atspi = None


def children(node):
    return [node.get_child_at_index(i) for i in range(node.get_child_count())]


def find(node, role, name=None, depth=0):
    """The first node below `node` (itself included) with the role and, if given, the name."""
    if node is None or depth > 12:
        return None
    if node.get_role() == role and (name is None or node.get_name().strip() == name):
        return node
    for child in children(node):
        found = find(child, role, name, depth + 1)
        if found:
            return found
    return None


def outline(node, depth=0):
    """The tree below `node` as a reader would list it, for the report of a failure."""
    if node is None or depth > 12:
        return []
    shown = (Atspi.StateType.CHECKED, Atspi.StateType.ENABLED, Atspi.StateType.FOCUSABLE)
    states = [s.value_nick for s in node.get_state_set().get_states() if s in shown]
    line = "%s%s \"%s\" %s" % ("  " * depth, node.get_role_name(), node.get_name(), " ".join(states))
    return [line] + [l for child in children(node) for l in outline(child, depth + 1)]


def checked(node):
    return node.get_state_set().contains(Atspi.StateType.CHECKED)


def press(node):
    check(node.get_n_actions() > 0, node.get_name() + " offers no action")
    node.do_action(0)


def application_of(program):
    for app in children(Atspi.get_desktop(0)):
        if app and app.get_process_id() == program.pid:
            return app
    return None


def walk_the_acquisition(app):
    frame = wait_for("the main window as a frame", lambda: find(app, Atspi.Role.FRAME, "Kurslupe  V1.2"))
    press(wait_for("the menu item \"KQ Börsenkurse\"", lambda: find(frame, Atspi.Role.MENU_ITEM, "KQ Börsenkurse")))

    dialog = wait_for("the acquisition as a dialog", lambda: find(app, Atspi.Role.DIALOG, "Börse München"))
    single = wait_for("\"einfach\" as a radio button", lambda: find(dialog, Atspi.Role.RADIO_BUTTON, "einfach"))
    double = find(dialog, Atspi.Role.RADIO_BUTTON, "zweifach")
    check(double is not None, "\"zweifach\" is no radio button")
    check(checked(single) != checked(double), "not exactly one of \"einfach\" and \"zweifach\" is checked")
    group = find(dialog, Atspi.Role.PANEL, "Übertragung")
    check(group is not None, "the frame \"Übertragung\" is no named grouping")
    check(single.get_parent() == group and double.get_parent() == group,
          "the radio buttons are not in their grouping \"Übertragung\"")
    for name in ("Start", "Abbruch", "Help"):
        check(find(dialog, Atspi.Role.PUSH_BUTTON, name) is not None, "no push button \"%s\"" % name)

    start = find(dialog, Atspi.Role.PUSH_BUTTON, "Start")
    press(start)
    alert = wait_for("the request after \"Start\" as an alert", lambda: find(app, Atspi.Role.ALERT))
    text = alert.get_description() or ""
    check("BAYERNTEXT" in text, "the alert's text is \"%s\"" % text)
    check(alert.get_name() == "Meldung", "the alert's caption is \"%s\"" % alert.get_name())
    check(find(alert, Atspi.Role.PUSH_BUTTON, "OK") is not None, "the alert has no push button \"OK\"")
    check(not start.get_state_set().contains(Atspi.StateType.ENABLED), "\"Start\" reads enabled during its run")
    return dialog, alert


def ask_during_the_transfer(dialog, alert):
    """After "OK" the transfer waits for its pages; a question that waits longer than a screen
    reader does for its answer fails here."""
    press(find(alert, Atspi.Role.PUSH_BUTTON, "OK"))
    cancel = find(dialog, Atspi.Role.PUSH_BUTTON, "Abbruch")
    Atspi.set_timeout(ANSWER_MS, int(DEADLINE * 1000))
    end = time.monotonic() + TRANSFER_WATCH
    slowest, asked = 0.0, 0
    while time.monotonic() < end:
        began = time.monotonic()
        try:
            cancel.get_extents(Atspi.CoordType.SCREEN)  # never answered from the client's cache
        except Exception as error:
            raise Failure("no answer during the transfer within %d ms: %s" % (ANSWER_MS, error))
        slowest = max(slowest, time.monotonic() - began)
        asked += 1
        time.sleep(0.05)
    check(asked > 20, "only %d questions during the transfer" % asked)
    check(slowest * 1000 < ANSWER_MS, "a question waited %.0f ms for its answer during the transfer" % (slowest * 1000))
    print("%d questions during the transfer, the slowest answered in %.0f ms" % (asked, slowest * 1000))


def walk_the_card_test_and_the_page_dialog(app):
    frame = wait_for("the main window as a frame", lambda: find(app, Atspi.Role.FRAME, "Kurslupe  V1.2"))
    press(wait_for("the menu item \"KQ Test\"", lambda: find(frame, Atspi.Role.MENU_ITEM, "KQ Test")))
    dialog = wait_for("the card test as a dialog", lambda: find(app, Atspi.Role.DIALOG, "KQ TEST"))
    for name in ("Videosignal Test", "Textsignal Test", "Löschen"):
        check(wait_for("the push button \"%s\"" % name, lambda: find(dialog, Atspi.Role.PUSH_BUTTON, name)),
              "no push button \"%s\"" % name)
    check(find(dialog, Atspi.Role.PUSH_BUTTON, "Test") is None, "a push button is named \"Test\" alone")
    press(find(dialog, Atspi.Role.PUSH_BUTTON, "Hilfe"))
    wait_for("the help window as a frame \"Hilfe - KQ Test\"", lambda: find(app, Atspi.Role.FRAME, "Hilfe - KQ Test"))
    check(find(app, Atspi.Role.FILLER, "Hilfe - KQ Test") is None, "the help window is a filler")
    press(find(dialog, Atspi.Role.PUSH_BUTTON, "OK"))
    wait_for("the card test closed", lambda: find(app, Atspi.Role.DIALOG, "KQ TEST") is None)

    press(wait_for("the menu item \"KQ Seite ...\"", lambda: find(frame, Atspi.Role.MENU_ITEM, "KQ Seite ...")))
    dialog = wait_for("the page dialog", lambda: find(app, Atspi.Role.DIALOG, "VIDEOTEXT"))
    wait_for("the stored pages' list named by its frame",
             lambda: find(dialog, Atspi.Role.LIST, "Gespeicherte Seiten"))
    check(find(dialog, Atspi.Role.LIST, "Status") is not None, "the status list is not named \"Status\"")
    display = find(dialog, Atspi.Role.PUSH_BUTTON, "Videotextseite")
    check(display is not None, "the page display is not named \"Videotextseite\"")


def read_tree(program, walk):
    app = wait_for("the program on the accessibility bus", lambda: application_of(program))
    try:
        walk(app)
    except Failure as failure:
        raise Failure(str(failure) + "\nThe program's tree:\n" + "\n".join(outline(app)))


def main(program, prepare):
    if not shutil.which("Xvfb"):
        print("Xvfb is not installed: skipped")
        return SKIPPED
    def check(session):
        session.start_display()
        session.start_buses()
        os.environ.update(session.env)  # the client below talks to the same buses
        global Atspi
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi
        Atspi.init()
        read_tree(session.start_program(program, prepare, "transfer"),
                  lambda app: ask_during_the_transfer(*walk_the_acquisition(app)))
        read_tree(session.start_program(program, prepare, "names"), walk_the_card_test_and_the_page_dialog)
        session.log.seek(0)
        if any(report in session.log.read() for report in ("Sanitizer", "runtime error:")):
            raise Failure("the program reported a fault of its own")

    return run_check(Session, check, "the program's tree reads as a screen reader needs it")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))

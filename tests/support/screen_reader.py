# SPDX-License-Identifier: GPL-3.0-or-later
"""What the desktop tests share: checks that collect their failures, waiting, the
program's controls as a screen reader finds them on the accessibility bus (AT-SPI), and
ending the processes a test started."""

import os
import shutil
import signal
import subprocess
import time

import pyatspi
from gi.repository import GLib

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what, flush=True)


def wait_for(probe, timeout=20.0):
    """The probe's first true answer within the timeout. A probe that meets a control gone
    while it looked (a dialog opening or closing under it) has not found it yet."""
    def ask():
        try:
            return probe()
        except GLib.GError:
            return None
    end = time.time() + timeout
    while time.time() < end:
        value = ask()
        if value:
            return value
        time.sleep(0.1)
    return ask()


def application(pid):
    """The program of that process on the accessibility bus."""
    def find_it():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid:
                return app
        return None
    return wait_for(find_it)


def descendants(accessible):
    for child in accessible:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find(root, role, name=None):
    """The first control of that role and name (any name for None)."""
    for accessible in descendants(root):
        if accessible.getRoleName() == role and (name is None or accessible.name == name):
            return accessible
    return None


def showing(accessible):
    return accessible is not None and accessible.getState().contains(pyatspi.STATE_SHOWING)


def checked(accessible):
    return accessible.getState().contains(pyatspi.STATE_CHECKED)


def do_action(accessible, name):
    action = accessible.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == name:
            return action.doAction(i)
    raise AssertionError(f"{accessible.name} has no action {name}")


def key(*keys):
    """Types the keys into the active window; the caller waits for what they bring about."""
    subprocess.run(["xdotool", "key", "--delay", "40", *keys], check=True)


def active_window():
    out = subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True).stdout
    return int(out) if out.strip() else 0


def window(name):
    """The X id of the visible window of that title; 0 where there is none."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{name}$"],
                         capture_output=True, text=True).stdout
    return int(out.split()[0]) if out.split() else 0


def start_main_window(folder, env):
    """Starts the program of the folder and brings its main window to the front. Returns the
    process, the window's X id (0 where it did not open) and the program on the accessibility
    bus (None where it is not there); each step is a check."""
    process = subprocess.Popen([os.path.join(folder, "wiegenfestwacht")], cwd=folder, env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    main_window = wait_for(lambda: window("Wiegenfestwacht"))
    check(main_window, "the main window opens")
    app = application(process.pid)
    check(app is not None, "the program is on the accessibility bus")
    if main_window and app is not None:
        subprocess.run(["xdotool", "windowactivate", "--sync", str(main_window)], check=True)
        check(wait_for(lambda: active_window() == main_window, 5), "the main window is active")
    return process, main_window, app


def processes_in(folder):
    """The processes running a program file inside the folder (the test's copies)."""
    folder = os.path.realpath(folder) + os.sep
    pids = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            program = os.readlink(f"/proc/{entry}/exe")
        except OSError:
            continue  # gone, or another user's
        if program.startswith(folder):
            pids.append(int(entry))
    return pids


def end_processes(started, folder):
    """Ends the processes the test started and any its copies of the program started in
    turn, each by its own id."""
    for process in started:
        if process is not None and process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
    for pid in processes_in(folder):
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass


# The files of a program folder: the program file and the parts it opens.
PROGRAM_FILES = ("wiegenfestwacht", "wiegenfestwacht-fenster.so", "wiegenfestwacht-hilfe.so",
                 "wiegenfestwacht-klang.so")
# The help.
HELP_FILES = ("Wiegenfestwacht.pdf",)


def copy_program(bin_folder, folder, with_help=True):
    """A program folder of the test's own: the built program copied, with its help or not."""
    os.makedirs(folder, exist_ok=True)
    for file in PROGRAM_FILES + (HELP_FILES if with_help else ()):
        shutil.copy2(os.path.join(bin_folder, file), folder)
    return folder

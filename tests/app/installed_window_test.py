#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The installed program's window, started from its menu entry as a desktop starts it: it
makes the appointment list from its template in the user's data folder, and its autostart
button writes an entry that runs the installed command there, read back by the window.
Runs on a desktop of its own (on_desktop.sh), with HOME set to a fresh home by the caller.

Usage: installed_window_test.py <menu entry> <installed command>"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from screen_reader import check, descendants, do_action, failures, find, wait_for  # noqa: E402

import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402

ENTRY, COMMAND = sys.argv[1], sys.argv[2]
HOME = os.environ["HOME"]
DATA = os.path.join(os.environ.get("XDG_DATA_HOME") or os.path.join(HOME, ".local", "share"),
                    "wiegenfestwacht")
AUTOSTART = os.path.join(os.environ.get("XDG_CONFIG_HOME") or os.path.join(HOME, ".config"),
                         "autostart", "Wiegenfestwacht.desktop")


def safely(probe):
    """The probe, where a control that vanished while it was walked (a message box closing)
    counts as not yet there."""
    def run():
        try:
            return probe()
        except GLib.GError:
            return None
    return run


def program():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Wiegenfestwacht" and find(app, "push button",
                                                                      "Programm beenden"):
            return app
    return None


def press_and_confirm(app, button, note):
    """Presses a button of the window and closes the message box it shows with OK."""
    do_action(wait_for(safely(lambda: find(app, "push button", button))), "Press")
    box = wait_for(safely(lambda: next(
        (a for a in descendants(app) if a.getRoleName() == "alert"), None)))
    check(box is not None and any(note in (a.name or "") for a in descendants(box)),
          f"{button!r} says {note!r}")
    if box is not None:
        do_action(find(box, "push button", "OK"), "Press")
        wait_for(safely(lambda: not any(a.getRoleName() == "alert" for a in descendants(app))))


def exec_words(entry):
    with open(entry, encoding="utf-8") as f:
        for line in f:
            if line.startswith("Exec="):
                return line[len("Exec="):].split()
    return []


def main():
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    subprocess.run(["gio", "launch", ENTRY], env=env, check=True)
    app = wait_for(safely(program), timeout=60)
    check(app is not None, "the window opens from the menu entry")
    if app is not None:
        press_and_confirm(app, "Terminliste neu anlegen", "wurde neu angelegt")
        check(os.path.isfile(os.path.join(DATA, "Termine.dat")),
              f"the appointment list is made in the data folder {DATA}")
        press_and_confirm(app, "Verknüpfung in Autostartgruppe anlegen", "Verknüpfung erstellt")
        words = exec_words(AUTOSTART) if os.path.isfile(AUTOSTART) else []
        check(words[:1] == [COMMAND], f"the autostart entry runs the installed command: {words}")
        check(wait_for(safely(lambda: find(app, "push button",
                                           "Verknüpfung in Autostartgruppe ändern"))),
              "the window reads the entry back")
        do_action(find(app, "push button", "Programm beenden"), "Press")
        check(wait_for(safely(lambda: program() is None)), "the window closes")
    print(f"{len(failures)} failed checks")
    sys.exit(1 if failures else 0)


main()

#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""\"Listen prüfen\" as a screen reader user meets it, on a desktop of its own
(on_desktop.sh): the button pressed through AT-SPI, the findings read from the list one item
a finding, Enter on one opening the list in the editor with the cursor on its line.

Usage: list_check_by_screen_reader_test.py <build bin folder>"""

import os
import shutil
import sys
import tempfile

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from screen_reader import (  # noqa: E402
    check, copy_program, do_action, end_processes, failures, find, key, showing,
    start_main_window, wait_for)

BIN = sys.argv[1]
BIRTHDAYS = (b"; Geburtstagsliste\r\n14.12.1980 Herr Max Mustermann\r\n"
             b"31.04.1980 Frau April\r\n")


def items(view):
    return [view.getChildAtIndex(i).name for i in range(view.childCount)]


def main():
    root = tempfile.mkdtemp()
    process = None
    try:
        folder = copy_program(BIN, os.path.join(root, "programm"), with_help=False)
        with open(os.path.join(folder, "Wiegenfestwacht.dat"), "wb") as f:
            f.write(BIRTHDAYS)
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", HOME=root,
                   XDG_CONFIG_HOME=os.path.join(root, "config"),
                   WIEGENFESTWACHT_PIM_DIR=os.path.join(root, "kein-speicher"))
        process, main_window, app = start_main_window(folder, env)
        if not main_window or app is None:
            return
        do_action(find(app, "page tab", "Daten und Listen"), "Press")
        button = wait_for(lambda: find(app, "push button", "Listen prüfen"))
        check(showing(button), "a showing push button named 'Listen prüfen'")
        do_action(button, "Press")
        # The list is there, hidden, before the first check: wait until it shows.
        def shown_view():
            found = find(app, "list", "Ergebnis der Prüfung")
            return found if found is not None and showing(found) else None
        view = wait_for(shown_view)
        check(view is not None, "the findings show in a list")
        if view is None:
            return
        expected = os.path.join(folder, "Wiegenfestwacht.dat") + \
            ":3: Datum gibt es nicht: 31.04.1980 Frau April"
        check(wait_for(lambda: items(view) == [expected], 5),
              f"the screen reader reads the finding: {items(view)!r}")
        # The list has the focus and its first finding is current: Enter opens it.
        key("Return")
        editor = find(app, "text", "Datenansicht")
        birthday_item = find(app, "radio button", "Geburtstagsdaten editieren")
        check(wait_for(lambda: birthday_item.getState().contains(
            pyatspi.STATE_CHECKED), 5), "Enter opens the birthday list")

        def caret_line():
            text = editor.queryText()
            return text.getText(0, text.caretOffset).count("\n") + 1
        check(wait_for(lambda: caret_line() == 3, 5), f"the cursor is on line 3: {caret_line()}")
    finally:
        end_processes([process], root)
        shutil.rmtree(root, ignore_errors=True)
    print(f"{len(failures)} failed checks")
    sys.exit(1 if failures else 0)


main()

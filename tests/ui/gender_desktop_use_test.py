#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The gender window used as people use it, on a desktop of its own (on_desktop.sh): opened
from the main window by its mnemonic, read by a screen reader (AT-SPI: the table with its
headings and cells, the buttons by name), a contact chosen and set by keyboard alone, closed
with Escape, the main window active again.

Usage: gender_desktop_use_test.py <build bin folder>"""

import os
import shutil
import sys
import tempfile

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from screen_reader import (  # noqa: E402
    active_window, check, copy_program, descendants, end_processes, failures, find, key, showing,
    start_main_window, wait_for, window)

BIN = sys.argv[1]
TITLE = "Geschlechterkorrektur bei den Outlook-Daten"
AUTOMATIC = "Automatisches Setzen nach der Anrede für alle Kontakte"


def focused_name(root):
    for accessible in descendants(root):
        state = accessible.getState()
        if state.contains(pyatspi.STATE_FOCUSED) and accessible.getRoleName() == "push button":
            return accessible.name
    return None


def card(uid, name):
    return (f"BEGIN:VCARD\r\nVERSION:3.0\r\nUID:{uid}\r\nFN:{name}\r\n"
            f"N:{name.split()[-1]};{name.split()[0]};;;\r\nEND:VCARD\r\n").encode()


def main():
    root = tempfile.mkdtemp()
    process = None
    try:
        folder = copy_program(BIN, os.path.join(root, "programm"), with_help=False)
        contacts = os.path.join(root, "pim", "kontakte")
        os.makedirs(contacts)
        cards = {"a.vcf": card("anna", "Anna Schmidt"), "b.vcf": card("max", "Max Mustermann")}
        for name, data in cards.items():
            with open(os.path.join(contacts, name), "wb") as f:
                f.write(data)
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", HOME=root,
                   XDG_CONFIG_HOME=os.path.join(root, "config"),
                   WIEGENFESTWACHT_PIM_DIR=os.path.join(root, "pim"))
        process, main_window, app = start_main_window(folder, env)
        if not main_window or app is None:
            return
        check(find(app, "dialog") is None, "no hidden dialog stands in the list before it opens")
        # "&Outlook - Geschlechtsdaten bearbeiten": its mnemonic opens the gender window.
        key("alt+o")
        dialog = wait_for(lambda: find(app, "dialog", TITLE))
        check(dialog is not None and showing(dialog), "Alt+O opens the gender window")
        if dialog is None:
            return
        check(wait_for(lambda: active_window() == window(TITLE)), "the gender window is active")

        table = find(dialog, "table", "Kontakte")
        check(table is not None and showing(table), "a table named Kontakte")
        grid = table.queryTable()
        headings = [grid.getColumnHeader(c).name for c in range(grid.nColumns)]
        check(headings == ["Name", "Vorname", "Geschlecht", "Voller Name", "Suffix"],
              f"the headings are read: {headings}")
        check(grid.nRows == 2, f"two rows: {grid.nRows}")
        rows = [[grid.getAccessibleAt(r, c).name for c in range(grid.nColumns)]
                for r in range(grid.nRows)]
        check(rows[0][:4] == ["Schmidt", "Anna", "-", "Anna Schmidt"], f"the first row: {rows}")
        for name in ("ohne", "weiblich", "männlich", AUTOMATIC, "zurück"):
            check(showing(find(dialog, "push button", name)), f"a showing push button {name!r}")

        # By keyboard: the grid has the focus, Down chooses Max, Tab to "weiblich", Enter.
        key("Down")
        check(wait_for(lambda: grid.isRowSelected(1) and not grid.isRowSelected(0), 5),
              "Down chooses the second row")
        key("Tab", "Tab")
        check(wait_for(lambda: focused_name(dialog) == "weiblich", 5),
              f"Tab reaches weiblich: {focused_name(dialog)}")
        key("Return")

        def max_card():
            with open(os.path.join(contacts, "b.vcf"), "rb") as f:
                return f.read()
        female = cards["b.vcf"].replace(b"END:VCARD", b"X-GENDER:Female\r\nEND:VCARD")
        check(wait_for(lambda: max_card() == female, 5),
              f"Enter on weiblich sets Max female: {max_card()!r}")
        check(wait_for(lambda: grid.getAccessibleAt(1, 2).name == "weiblich"),
              "the screen reader reads weiblich in his row")
        # The mnemonic of "männlich", and the panel reached by Tab.
        key("alt+m")
        check(wait_for(lambda: grid.getAccessibleAt(1, 2).name == "männlich"),
              "Alt+M sets him male")
        key("Tab", "Tab")
        check(wait_for(lambda: focused_name(dialog) == AUTOMATIC, 5),
              f"Tab reaches the panel: {focused_name(dialog)}")
        with open(os.path.join(contacts, "a.vcf"), "rb") as f:
            check(f.read() == cards["a.vcf"], "Anna's card is untouched")

        key("Escape")
        check(wait_for(lambda: not window(TITLE)), "Escape closes the gender window")
        check(wait_for(lambda: active_window() == main_window), "the main window is active again")
    finally:
        end_processes([process], root)
        shutil.rmtree(root, ignore_errors=True)
    print(f"{len(failures)} failed checks")
    sys.exit(1 if failures else 0)


main()

#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The configuration window used as people use it, on a desktop of its own (on_desktop.sh):
what a screen reader finds (AT-SPI), radio items chosen through the accessibility "Toggle"
action, a walk by keyboard alone that reaches every control and saves an edit, and two
program folders side by side, each window with its own help, a second start raising the first.
The help is reached by Tab, read by the screen reader and moved through by keys.

Usage: desktop_use_test.py <build bin folder>"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from screen_reader import (  # noqa: E402
    active_window, application, check, checked, copy_program, descendants, do_action,
    end_processes, failures, find, key, showing, wait_for)

BIN = sys.argv[1]


def program_folder(root, name):
    folder = copy_program(BIN, os.path.join(root, name))
    with open(os.path.join(folder, "Wiegenfestwacht.dat"), "wb") as f:
        f.write(b"14.12.1980 Herr Max Mustermann\r\n")
    with open(os.path.join(folder, "Termine.dat"), "wb") as f:
        f.write(b"01.05.0000 Kampftag\r\n")
    return folder


def start(folder, home):
    # On 14 December 2025, the birthday's day: the clock starts there and runs on, the
    # monotonic clock of the timers is left alone.
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               XDG_CONFIG_HOME=os.path.join(home, "config"), HOME=home, TZ="Europe/Berlin",
               LD_PRELOAD=glob.glob("/usr/lib/*/faketime/libfaketime.so.1")[0],
               FAKETIME="@2025-12-14 08:00:00", FAKETIME_DONT_FAKE_MONOTONIC="1")
    return subprocess.Popen([os.path.join(folder, "wiegenfestwacht")], cwd=folder, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def help_text(app):
    """The help's text as a screen reader reads it; empty while no help is shown."""
    view = find(app, "document frame", "Hilfe") if app is not None else None
    if view is None or not showing(view):
        return ""
    return view.queryText().getText(0, -1)


def windows():
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Wiegenfestwacht$"],
                         capture_output=True, text=True).stdout
    return [int(w) for w in out.split()]


def focused(app):
    """The focused control. Containers report the focus of their children too, and the
    current page tab says it is focused also after the focus has moved on: a control of a
    page wins over the page tab."""
    tab = None
    for accessible in descendants(app):
        if not accessible.getState().contains(pyatspi.STATE_FOCUSED):
            continue
        role = accessible.getRoleName()
        if role in CONTROLS and role != "page tab":
            return (role, accessible.name)
        if role == "page tab":
            tab = (role, accessible.name)
    return tab


def focus_moves(app, *keys):
    """Types the keys and waits until the focus has left the control that held it."""
    before = focused(app)
    key(*keys)
    wait_for(lambda: focused(app) != before, 5)
    return focused(app)


def tab_to(app, wanted, backwards=False, tries=20):
    """Tabs until a control that wanted() accepts has the focus."""
    for _ in range(tries):
        if wanted(focused(app)):
            return True
        focus_moves(app, "shift+Tab" if backwards else "Tab")
    return wanted(focused(app))


CONTROLS = ("push button", "check box", "radio button", "text", "spin button", "page tab",
            "document frame")

# What a screen reader must find on the first page, role and name.
PAGE_ONE = [
    ("check box", "Outlook einbeziehen"), ("push button", "Test"),
    ("check box", "Geburtstagsliste verwenden"), ("check box", "Terminliste verwenden"),
    ("check box", "ICS-Datei verwenden"), ("text", "ICS-Datei"),
    ("check box", "Signalton abschalten"), ("check box", "Ankündigung runder Geburtstage"),
    ("spin button", "2 Monate vorher aller … Tage"),
    ("push button", "Verknüpfung in Autostartgruppe anlegen"),
    ("check box", "täglich erinnern, auch ohne neue Anmeldung"),
    ("push button", "Desktop-Icon anlegen"), ("push button", "Geburtstagsliste neu anlegen"),
    ("push button", "Terminliste neu anlegen"), ("push button", "Programm beenden"),
    ("page tab", "Test und Installation"), ("page tab", "Daten und Listen"),
]
PAGE_TWO = [
    ("panel", "Daten"), ("radio button", "Hilfe-Datei ansehen"),
    ("radio button", "Geburtstagsdaten editieren"), ("radio button", "Termine editieren"),
    ("panel", "Art der Liste"), ("radio button", "Geburtstagsliste"),
    ("radio button", "Telefonliste"), ("panel", "Format"), ("radio button", "txt"),
    ("radio button", "rtf"), ("radio button", "tex"),
]


def screen_reader_view(app):
    for role, name in PAGE_ONE:
        item = find(app, role, name)
        check(item is not None and showing(item), f"a showing {role} named {name!r}")
    for accessible in descendants(app):
        if accessible.getRoleName() in CONTROLS and showing(accessible):
            check(accessible.name.strip() != "",
                  f"every showing control has a name: a {accessible.getRoleName()} has none")
    do_action(find(app, "page tab", "Daten und Listen"), "Press")
    wait_for(lambda: showing(find(app, "radio button", "txt")))
    for role, name in PAGE_TWO:
        item = find(app, role, name)
        check(item is not None and showing(item), f"a showing {role} named {name!r}")


def toggle_radio_items(app):
    telefon = find(app, "radio button", "Telefonliste")
    geburtstag = find(app, "radio button", "Geburtstagsliste")
    do_action(telefon, "Toggle")
    email = lambda: find(app, "check box", "E-Mail-Adressen berücksichtigen")
    check(wait_for(lambda: email() is not None and showing(email())),
          "Toggle on Telefonliste shows E-Mail-Adressen berücksichtigen")
    check(checked(telefon) and not checked(geburtstag), "Telefonliste alone is checked")
    do_action(geburtstag, "Toggle")
    check(wait_for(lambda: not showing(email())), "Toggle on Geburtstagsliste hides the e-mail box")
    check(checked(geburtstag) and not checked(telefon), "Geburtstagsliste alone is checked")
    rtf, txt = find(app, "radio button", "rtf"), find(app, "radio button", "txt")
    do_action(rtf, "Toggle")
    einspaltig = lambda: find(app, "radio button", "einspaltig")
    check(wait_for(lambda: einspaltig() is not None and showing(einspaltig())),
          "Toggle on rtf shows Spalten")
    check(checked(rtf) and not checked(txt), "rtf alone is checked")


def keyboard_walk(app, window, folder, home):
    subprocess.run(["xdotool", "windowactivate", "--sync", str(window)], check=True)
    check(wait_for(lambda: active_window() == window, 5), "the window is active")
    # Page one: Tab from the page's tab reaches every control of the page, in reading order.
    do_action(find(app, "page tab", "Test und Installation"), "Press")
    wait_for(lambda: showing(find(app, "push button", "Test")))
    seen = []
    for _ in range(40):
        seen.append(focus_moves(app, "Tab"))
    reached = set(seen)
    for role, name in PAGE_ONE:
        if role in ("page tab",):
            continue
        if (role, name) == ("check box", "Outlook einbeziehen"):
            continue  # greyed: no contacts store on this desktop
        if (role, name) == ("check box", "täglich erinnern, auch ohne neue Anmeldung"):
            continue  # greyed: no systemd user manager on this desktop
        check((role, name) in reached, f"Tab reaches the {role} {name!r}")
    # Enter on a focused push button presses it: "Test" shows the reminder.
    tab_to(app, lambda now: now == ("push button", "Test"))
    key("Return")
    box = wait_for(lambda: next((a for a in descendants(app) if a.getRoleName() == "alert"), None))
    check(box is not None and any("Max Mustermann" in a.name for a in descendants(box)),
          "Enter on Test shows the reminder")
    key("Return")  # closes the box
    check(wait_for(lambda: not any(a.getRoleName() == "alert" for a in descendants(app))),
          "Enter closes the reminder")
    # The autostart entry, by keyboard: created on disk, the button then reads "ändern".
    tab_to(app, lambda now: now == ("push button", "Verknüpfung in Autostartgruppe anlegen"))
    key("Return")
    box = wait_for(lambda: next((a for a in descendants(app) if a.getRoleName() == "alert"), None))
    check(box is not None and any(a.name == "Verknüpfung erstellt" for a in descendants(box)),
          "the autostart button says Verknüpfung erstellt")
    key("Return")
    check(os.path.isfile(os.path.join(home, "config", "autostart", "Wiegenfestwacht.desktop")),
          "the autostart entry is on disk")
    check(wait_for(lambda: find(app, "push button", "Verknüpfung in Autostartgruppe ändern")),
          "the autostart button now reads ändern")
    # Reading order: from "Test" on, the boxes below it come before "Programm beenden".
    if ("push button", "Test") in seen:
        after = seen[seen.index(("push button", "Test")):]
        wanted = [("check box", "Geburtstagsliste verwenden"), ("check box", "Signalton abschalten"),
                  ("push button", "Programm beenden")]
        check(all(entry in after for entry in wanted) and
              [after.index(entry) for entry in wanted] == sorted(after.index(e) for e in wanted),
              f"Tab follows the reading order: {after[:16]}")
    # Page two by the tab bar, the data items by arrow keys: one Tab stop for the group.
    tab_to(app, lambda now: now is not None and now[0] == "page tab", tries=40)
    key("Right")
    wait_for(lambda: showing(find(app, "radio button", "Hilfe-Datei ansehen")))
    key("Tab")
    check(wait_for(lambda: focused(app) == ("radio button", "Hilfe-Datei ansehen"), 5),
          f"Tab lands on the checked data item: {focused(app)}")
    # Tab reaches the help; a screen reader reads its text, the keys move through it.
    check(tab_to(app, lambda now: now == ("document frame", "Hilfe")), "Tab reaches the help")
    check("Sinn und Zweck" in help_text(app), "the help's text is readable")
    view = find(app, "document frame", "Hilfe")
    key("End")
    check(wait_for(lambda: view.queryText().caretOffset > 0, 5),
          "End moves the reading place to the help's last page")
    key("Home")
    check(wait_for(lambda: view.queryText().caretOffset == 0, 5), "Home moves it back")
    tab_to(app, lambda now: now == ("radio button", "Hilfe-Datei ansehen"), backwards=True)
    key("Down", "Down")
    termine = find(app, "radio button", "Termine editieren")
    check(wait_for(lambda: checked(termine), 5), "arrow keys select Termine editieren")
    # The list file is shown: the editor and its copy and print buttons.
    for role, name in [("text", "Datenansicht"), ("push button", "Datei in die Zwischenablage"),
                       ("push button", "Drucke Datei")]:
        check(wait_for(lambda: showing(find(app, role, name)), 5),
              f"a showing {role} named {name!r}")
    check((focus_moves(app, "Tab") or ("", ""))[1] != "Geburtstagsdaten editieren",
          "the data group is one Tab stop")
    # Into the editor, type, save with the save button by Enter.
    check(tab_to(app, lambda now: now == ("text", "Datenansicht")), "Tab reaches the editor")
    editor = find(app, "text", "Datenansicht")
    key("ctrl+End")
    subprocess.run(["xdotool", "type", "--delay", "40", "X"], check=True)
    check(wait_for(lambda: editor.queryText().getText(0, -1).endswith("Kampftag\nX"), 5),
          "the typed letter stands on the fresh line after the file's last line")
    # Tab leaves the editor, it types no tab character. Backwards from the editor (the first
    # control) the save button comes before the data group.
    check(tab_to(app, lambda now: now == ("push button", "Speichere Änderung"), backwards=True),
          "Tab reaches the save button")
    key("Return")

    def saved():
        with open(os.path.join(folder, "Termine.dat"), "rb") as f:
            return f.read()
    check(wait_for(lambda: saved() == b"01.05.0000 Kampftag\r\nX\r\n", 5),
          f"Enter on the save button saved the edit: {saved()!r}")
    # A save question dismissed with Escape keeps the edits and the item: edit again (through
    # the screen reader's text interface, the focus stays), step back into the data group
    # and choose another item by arrow key.
    editor.queryEditableText().insertText(0, "Y", 1)
    tab_to(app, lambda now: now == ("radio button", "Termine editieren"), backwards=True,
           tries=10)
    key("Up")
    check(wait_for(lambda: any(a.getRoleName() == "alert" for a in descendants(app))),
          "leaving the edited list file asks whether to save it")
    key("Escape")
    check(wait_for(lambda: not any(a.getRoleName() == "alert" for a in descendants(app))),
          "Escape closes the save question")
    check(checked(find(app, "radio button", "Termine editieren")),
          "Escape on the save question stays on the list file")
    check(editor.queryText().getText(0, -1).startswith("Y01.05.0000 Kampftag\nX"),
          "and keeps the edit")
    # Tab on from the group stays with the list: nothing is asked, the edit stays.
    key("Tab")
    asked = wait_for(lambda: any(a.getRoleName() == "alert" for a in descendants(app)), 3)
    check(not asked, "Tab after Escape on the save question asks nothing")
    if asked:
        key("Escape")
    check(editor.queryText().getText(0, -1).startswith("Y01.05.0000 Kampftag\nX"),
          "and the edit stays")


def two_folders(root, home, first_process, first_window):
    second_folder = program_folder(root, "zwei")
    second = start(second_folder, home)
    check(wait_for(lambda: len(windows()) == 2, 60), "a second folder opens a window of its own")

    # The second window shows the help inside itself (the first still shows its list file).
    check(wait_for(lambda: "Sinn und Zweck" in help_text(application(second.pid))),
          "the second window shows its own help")
    # A second start for the first folder brings its window to the front and ends.
    subprocess.run(["xdotool", "windowactivate", "--sync", str(max(
        w for w in windows() if w != first_window))], check=False)
    again = start(os.path.dirname(first_process.args[0]), home)
    check(again.wait(timeout=60) == 0, "the second start for the same folder ends at once")
    check(len(windows()) == 2, "and opens no further window")
    check(wait_for(lambda: active_window() == first_window, 5),
          "and the first window comes to the front")
    end_processes([second, again], second_folder)


def main():
    root = tempfile.mkdtemp()
    home = tempfile.mkdtemp()
    process = None
    try:
        folder = program_folder(root, "eins")
        process = start(folder, home)
        # A loaded machine may take a while to show the window.
        opened = wait_for(lambda: len(windows()) == 1, 60)
        check(opened, "the window opens")
        if opened:
            window = windows()[0]
            app = application(process.pid)
            check(app is not None, "the program is on the accessibility bus")
            if app is not None:
                screen_reader_view(app)
                toggle_radio_items(app)
                keyboard_walk(app, window, folder, home)
            two_folders(root, home, process, window)
    finally:
        end_processes([process], root)
        shutil.rmtree(root, ignore_errors=True)
        shutil.rmtree(home, ignore_errors=True)
    print(f"{len(failures)} failed checks")
    sys.exit(1 if failures else 0)


main()

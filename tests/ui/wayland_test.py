#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The configuration window on a Wayland desktop (run through on_wayland.sh, with and without
XWayland): the help PDF is shown inside the window, the message box of a test run and the
file and print dialogs can be answered, the gender window reads the store. A screenshot of
each desktop lands in the build folder.

Usage: wayland_test.py <build bin folder> <screenshot file>"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from screen_reader import (  # noqa: E402
    application, check, copy_program, descendants, do_action, end_processes, failures, find,
    showing, wait_for)

# The run's day and zone: 1 May 2025 in Berlin, the day of the appointment in the list file.
FAKETIME = "@2025-05-01 08:00:00"


GENDER_TITLE = "Geschlechterkorrektur bei den Outlook-Daten"


def press_in_background(pid, role, name, action="Press"):
    """A press that opens a modal dialog answers only when the dialog is gone: press from a
    process of its own."""
    return subprocess.Popen([sys.executable, __file__, "--press", str(pid), role, name, action])


def answer_dialog(app, role, button):
    dialog = wait_for(lambda: find(app, role, None))
    check(dialog is not None, f"a {role} appears")
    if dialog is None:
        return None
    text = [a.name for a in descendants(dialog) if a.getRoleName() == "label"]
    do_action(find(dialog, "push button", button), "Press")
    return text


def help_text(app):
    view = find(app, "document frame", "Hilfe")
    return view.queryText().getText(0, -1) if view is not None and showing(view) else ""


def program_platform(pid):
    """Qt's platform plug-in the program has loaded."""
    with open(f"/proc/{pid}/maps") as f:
        maps = f.read()
    if "libqwayland" in maps:
        return "wayland"
    if "libqxcb" in maps:
        return "xcb"
    return None


def screenshot(target):
    folder = os.environ["XDG_RUNTIME_DIR"]
    before = set(os.listdir(folder))
    subprocess.run(["weston-screenshooter"], cwd=folder, timeout=20, check=False)
    new = [f for f in set(os.listdir(folder)) - before if f.endswith(".png")]
    if not new:
        return None
    shutil.copy(os.path.join(folder, new[0]), target)
    return target


def variation(png, left, top, width, height):
    """How much the pixels of a part of the picture differ: 0 for an empty panel."""
    out = subprocess.run(["convert", png, "-crop", f"{width}x{height}+{left}+{top}",
                          "-colorspace", "Gray", "-format", "%[fx:standard_deviation]", "info:"],
                         capture_output=True, text=True).stdout
    return float(out or 0)


def main():
    bin_folder, shot = sys.argv[1], sys.argv[2]
    xwayland = bool(os.environ.get("DISPLAY"))
    root = tempfile.mkdtemp()
    folder = copy_program(bin_folder, os.path.join(root, "Wiegenfestwacht"))
    with open(os.path.join(folder, "Termine.dat"), "wb") as f:
        f.write(b"01.05.0000 Kampftag\r\n")
    with open(os.path.join(folder, "Wiegenfestwacht.dat"), "wb") as f:
        f.write(b"02.05.1980 Herr Max Mustermann\r\n")
    contacts = os.path.join(root, "pim", "kontakte")
    os.makedirs(contacts)
    with open(os.path.join(contacts, "anna.vcf"), "wb") as f:
        f.write(b"BEGIN:VCARD\r\nVERSION:3.0\r\nUID:anna\r\nN:Schmidt;Anna;;;\r\n"
                b"FN:Anna Schmidt\r\nEND:VCARD\r\n")
    # The clock starts at FAKETIME and runs on; the monotonic clock of the timers is left alone.
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", HOME=root,
               XDG_CONFIG_HOME=os.path.join(root, "config"),
               WIEGENFESTWACHT_PIM_DIR=os.path.join(root, "pim"), TZ="Europe/Berlin",
               LD_PRELOAD=glob.glob("/usr/lib/*/faketime/libfaketime.so.1")[0],
               FAKETIME=FAKETIME, FAKETIME_DONT_FAKE_MONOTONIC="1")
    log = open(os.path.join(root, "program.log"), "w+")
    program = subprocess.Popen([os.path.join(folder, "wiegenfestwacht")], cwd=folder, env=env,
                               stdout=log, stderr=log)
    try:
        app = application(program.pid)
        check(app is not None, "the window is on the accessibility bus")
        frame = wait_for(lambda: next((a for a in app if a is not None and
                                       a.name == "Wiegenfestwacht"), None) if app else None)
        check(frame is not None, "the window opens")
        if app is None:
            return
        # The window is Wayland's own, also where an X server runs beside it, and shows the
        # help itself, its text readable by a screen reader.
        check(program_platform(program.pid) == "wayland", "the window runs natively on Wayland")
        check(wait_for(lambda: "Sinn und Zweck" in help_text(app)),
              "the window shows the help itself, readable by a screen reader")
        # The help page lies in the left two thirds of the window, which is centred; it is
        # drawn a moment after the window shows.
        check(wait_for(lambda: screenshot(shot) is not None, 20), "weston takes a screenshot")
        check(wait_for(lambda: screenshot(shot) and variation(shot, 300, 300, 500, 300) > 0.05),
              "the help page is not empty")

        # The test run's message box.
        worker = press_in_background(program.pid, "push button", "Test")
        text = answer_dialog(app, "alert", "OK")
        check(text is not None and any("Termine stehen an:" in t for t in text) and
              any("Kampftag" in t for t in text), f"the test run's message: {text}")
        worker.wait(timeout=20)
        # The file dialog of the ICS box, cancelled.
        worker = press_in_background(program.pid, "check box", "ICS-Datei verwenden", "Toggle")
        answer_dialog(app, "dialog", "Abbrechen")
        worker.wait(timeout=20)
        # The Toggle action answers before the dialog opens: the box is unticked once the
        # dialog has closed.
        check(wait_for(lambda: not find(app, "check box", "ICS-Datei verwenden").getState()
                       .contains(pyatspi.STATE_CHECKED)), "a cancelled file dialog unticks the box")
        # The print dialog of a list file, cancelled.
        do_action(find(app, "page tab", "Daten und Listen"), "Press")
        do_action(wait_for(lambda: find(app, "radio button", "Termine editieren")), "Toggle")
        wait_for(lambda: showing(find(app, "push button", "Drucke Datei")))
        worker = press_in_background(program.pid, "push button", "Drucke Datei")
        answer_dialog(app, "dialog", "Abbrechen")
        worker.wait(timeout=20)
        # The gender window over the store: its contact read, closed by "zurück".
        do_action(find(app, "page tab", "Test und Installation"), "Press")
        button = wait_for(lambda: find(app, "push button", "Outlook - Geschlechtsdaten bearbeiten"))
        check(showing(button), "the gender button shows")
        worker = press_in_background(program.pid, "push button",
                                     "Outlook - Geschlechtsdaten bearbeiten")
        dialog = wait_for(lambda: find(app, "dialog", GENDER_TITLE))
        check(dialog is not None and showing(dialog), "the gender window opens")
        if dialog is not None:
            table = find(dialog, "table", "Kontakte")
            cell = table.queryTable().getAccessibleAt(0, 3) if table is not None else None
            check(cell is not None and cell.name == "Anna Schmidt",
                  f"the gender window reads the contact: {cell.name if cell else None}")
            do_action(find(dialog, "push button", "zurück"), "Press")
        worker.wait(timeout=20)
        check(wait_for(lambda: not showing(find(app, "dialog", GENDER_TITLE))),
              "zurück closes the gender window")
    finally:
        check(program.poll() is None, f"the program is still running (exit {program.poll()})")
        end_processes([program], root)
        log.seek(0)
        output = log.read()
        check("gibt es nicht" not in output and "could not connect" not in output,
              f"the program reports no error: {output!r}")
        shutil.rmtree(root, ignore_errors=True)
    print(f"{len(failures)} failed checks ({'with' if xwayland else 'without'} XWayland)")
    sys.exit(1 if failures else 0)


if len(sys.argv) > 1 and sys.argv[1] == "--press":
    _, _, pid, role, name, action = sys.argv
    program = application(int(pid))
    target = wait_for(lambda: find(program, role, name) if program else None)
    try:
        do_action(target, action)
    except Exception:
        pass  # the answer comes only when the dialog is gone, perhaps after the call's time
    sys.exit(0)
main()

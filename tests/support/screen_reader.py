"""What the desktop tests share: checks that collect their failures, waiting, and the
program's controls as a screen reader finds them on the accessibility bus (AT-SPI)."""

import time

import pyatspi

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what, flush=True)


def wait_for(probe, timeout=20.0):
    end = time.time() + timeout
    while time.time() < end:
        value = probe()
        if value:
            return value
        time.sleep(0.1)
    return probe()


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


def find(root, role, name):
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

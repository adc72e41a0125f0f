#!/usr/bin/python3
"""Looks at the wizard through the accessibility bus (AT-SPI), as a screen reader does.

    accessible_tree.py expect ROLE NAME [STATE...]
        waits until the wizard has an object of this role and name in these states:
        showing or hidden, enabled or disabled
    accessible_tree.py press ROLE NAME
        presses the object through its accessible action "Press"
    accessible_tree.py no-press ROLE NAME
        checks that the object offers no action "Press" (a disabled button)
    accessible_tree.py set-text ROLE NAME TEXT
        replaces the text of an editable object, as a screen reader's user types it
    accessible_tree.py one-application PID
        waits until the process PID has an application with a window on the bus, and
        checks that it has no other application there (a second toolkit's bridge)

ROLE is an AT-SPI role name ("push button", "link", "text", ...). Every command gives
up after --timeout seconds (10 by default) with exit status 1 and says what it saw.
"""
import argparse
import signal
import sys
import time

import pyatspi

# Qt's application, named as the program names itself; GTK's bridge, where one starts in
# the program, registers an application named after the program's file, "ravelkit".
APPLICATION = "Ravelkit"
# Each state word: the AT-SPI state, and whether it is there.
STATES = {
    "showing": (pyatspi.STATE_SHOWING, True),
    "hidden": (pyatspi.STATE_SHOWING, False),
    "enabled": (pyatspi.STATE_ENABLED, True),
    "disabled": (pyatspi.STATE_ENABLED, False),
}


class NotYet(Exception):
    """What was looked for is not (yet) there."""


def wizard_application():
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is not None and application.name == APPLICATION:
            return application
    raise NotYet(f"no application named {APPLICATION} on the accessibility bus")


# The controls lie at most this deep below the application: its windows, their pages,
# the pages' controls. Text boxes and lists hold only their own parts.
DEEPEST = 3
LEAVES = {"text", "password text", "combo box", "push button", "link", "label", "image"}


def find(role, name):
    application = wizard_application()
    application.clearCache()  # states change while we wait
    level = [application]
    for _ in range(DEEPEST):
        below = []
        for node in level:
            for child in node:
                if child is None:
                    continue
                if child.getRoleName() == role and child.name == name:
                    return child
                if child.getRoleName() not in LEAVES:
                    below.append(child)
        level = below
    raise NotYet(f"no {role} named {name!r}")


def check_states(node, wanted):
    states = node.getState()
    for word in wanted:
        state, present = STATES[word]
        if states.contains(state) != present:
            raise NotYet(f"{node.getRoleName()} {node.name!r} is not {word}")


def action_names(node):
    actions = node.queryAction()
    return actions, [actions.getName(index) for index in range(actions.nActions)]


def no_press(node):
    _, names = action_names(node)
    if "Press" in names:
        raise SystemExit(f"{node.getRoleName()} {node.name!r} offers a press action: {names}")


def press(node):
    actions, names = action_names(node)
    if "Press" not in names:
        raise SystemExit(f"{node.getRoleName()} {node.name!r} has no press action, only {names}")
    if not actions.doAction(names.index("Press")):
        raise SystemExit(f"the press action of {node.name!r} failed")


def set_text(node, text):
    if not node.queryEditableText().setTextContents(text):
        raise SystemExit(f"the text of {node.name!r} could not be set")


def applications_of(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    found = []
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is not None and application.get_process_id() == pid:
            found.append(application)
    return found


def one_application(pid):
    applications = applications_of(pid)
    if not any(application.childCount > 0 for application in applications):
        raise NotYet(f"process {pid} has no application with a window on the accessibility bus")
    if len(applications) != 1:
        seen = ", ".join(f"{application.name!r} ({application.childCount} windows)" for application in applications)
        raise SystemExit(f"process {pid} has {len(applications)} applications on the accessibility bus: {seen}")


def until_found(seconds, look):
    deadline = time.monotonic() + seconds
    while True:
        try:
            return look()
        except NotYet as missing:
            if time.monotonic() >= deadline:
                raise SystemExit(f"timed out after {seconds}s: {missing}")
        time.sleep(0.1)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--timeout", type=float, default=10)
    parser.add_argument("command", choices=["expect", "press", "no-press", "set-text", "one-application"])
    parser.add_argument("role", help="ROLE, or the PID of one-application")
    parser.add_argument("name", nargs="?")
    parser.add_argument("rest", nargs="*")
    arguments = parser.parse_args()
    # A bus call that never returns must not hold the run: the whole command has a limit.
    signal.signal(signal.SIGALRM, lambda *_: sys.exit(f"no answer within {arguments.timeout + 5:.0f}s"))
    signal.alarm(int(arguments.timeout) + 5)

    if arguments.command == "one-application":
        if arguments.name is not None:
            parser.error("one-application takes a process id only")
        until_found(arguments.timeout, lambda: one_application(int(arguments.role)))
    elif arguments.name is None:
        parser.error(f"{arguments.command} takes a role and a name")
    elif arguments.command == "expect":
        for state in arguments.rest:
            if state not in STATES:
                parser.error(f"unknown state {state}")
        until_found(arguments.timeout,
                    lambda: check_states(find(arguments.role, arguments.name), arguments.rest))
    elif arguments.command == "press":
        press(until_found(arguments.timeout, lambda: find(arguments.role, arguments.name)))
    elif arguments.command == "no-press":
        no_press(until_found(arguments.timeout, lambda: find(arguments.role, arguments.name)))
    else:
        if len(arguments.rest) != 1:
            parser.error("set-text takes one text")
        set_text(until_found(arguments.timeout, lambda: find(arguments.role, arguments.name)), arguments.rest[0])


if __name__ == "__main__":
    main()

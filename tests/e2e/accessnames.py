#!/usr/bin/env python3
"""Reads the real program's windows through AT-SPI, as a screen reader does.

  accessnames.py tree <window title>    prints the window's objects, one a line:
                                         depth, role, name, description, states
  accessnames.py check <window title>   fails (exit 1) naming every control
                                         without an accessible name
  accessnames.py press <window title> <name>
                                         does the first action of the object
                                         with that accessible name

The window (one on screen, with that accessible name) is looked for among the
applications on the accessibility bus for up to 20 seconds.
"""
import sys
import time

import pyatspi

# What a user acts on or reads: each must have a name a screen reader says.
CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_LINK, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_SLIDER,
    pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_TEXT, pyatspi.ROLE_PAGE_TAB,
}


def find_window(title):
    deadline = time.time() + 20
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None:
                continue
            for window in app:
                if (window is not None and window.name == title
                        and window.getState().contains(pyatspi.STATE_SHOWING)):
                    return window
        time.sleep(0.3)
    sys.exit(f"no window titled {title!r} on the accessibility bus")


def walk(node, depth=0):
    yield depth, node
    for child in node:
        if child is not None:
            yield from walk(child, depth + 1)


def focusable(node):
    return node.getState().contains(pyatspi.STATE_FOCUSABLE)


def main():
    command, title = sys.argv[1], sys.argv[2]
    window = find_window(title)
    if command == "tree":
        for depth, node in walk(window):
            states = ",".join(pyatspi.stateToString(s) for s in node.getState().getStates()
                              if s in (pyatspi.STATE_FOCUSABLE, pyatspi.STATE_FOCUSED, pyatspi.STATE_SHOWING))
            print(f"{depth}\t{node.getRoleName()}\t{node.name}\t{node.description}\t{states}")
        return 0
    if command == "check":
        nameless = [f"{node.getRoleName()} (parent {node.parent.name!r})" for _, node in walk(window)
                    if (node.getRole() in CONTROL_ROLES or focusable(node)) and not node.name.strip()
                    and node.getState().contains(pyatspi.STATE_SHOWING)]
        for line in nameless:
            print(f"no accessible name: {line}")
        return 1 if nameless else 0
    if command == "press":
        name = sys.argv[3]
        for _, node in walk(window):
            if node.name == name:
                node.queryAction().doAction(0)
                return 0
        sys.exit(f"no object named {name!r} in {title!r}")
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main())

# SPDX-License-Identifier: MIT
# Drives the program as a screen reader does, through AT-SPI, with no X server needed: waits
# for its main window, prints its title and size, chooses a file in the file list by
# selecting the entry, and prints the title and the count of icons it then shows.
# Usage: /usr/bin/python3 atspi_choose.py PID FILE_NAME
import os
import sys
import time

import pyatspi

pid, file_name = int(sys.argv[1]), sys.argv[2]


def wait_for(what, find, seconds=30):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not os.path.exists("/proc/%d" % pid):
            sys.exit("FAIL: the program ended while waiting: %s" % what)
        try:
            found = find()
        except Exception:  # the tree is still being built, or an object went away meanwhile
            found = None
        if found:
            return found
        time.sleep(0.1)
    sys.exit("FAIL: %s" % what)


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def descendants(node):
    for child in children(node):
        yield child
        yield from descendants(child)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    return next((a for a in children(desktop) if a and a.get_process_id() == pid), None)


def main_window():
    app = application()
    return next((f for f in children(app) if f.getRole() == pyatspi.ROLE_FRAME and f.name.startswith("Orvanto")
                 and f.getState().contains(pyatspi.STATE_SHOWING)), None) if app else None


frame = wait_for("no main window reached through AT-SPI", main_window)
before = frame.name
print("TITLE " + before)
width, height = frame.queryComponent().getSize()
print("SIZE %dx%d" % (width, height))


def the_entry():
    for node in descendants(frame):
        if node.getRole() == pyatspi.ROLE_LIST:
            entries = children(node)
            for index, entry in enumerate(entries):
                if entry.name == file_name:
                    return node, index, entry
    return None


file_list, index, entry = wait_for("no entry %s in a list" % file_name, the_entry)
# A screen reader selects through the list's selection where it offers one, or else with
# the entry's own action.
try:
    selected = file_list.querySelection().selectChild(index)
except NotImplementedError:
    selected = False
if not selected:
    actions = entry.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if "Toggle" not in names:
        sys.exit("FAIL: the entry %s offers no way to select it: actions %r" % (file_name, names))
    actions.doAction(names.index("Toggle"))

wait_for("the title stayed '%s' after choosing %s" % (before, file_name), lambda: frame.name != before)
print("TITLE " + frame.name)


def count_label():
    return next((n.name for n in descendants(frame) if n.getRole() == pyatspi.ROLE_LABEL and n.name.endswith(" ìconos.")),
                None)


print("COUNT " + wait_for("no count of icons shown", count_label))

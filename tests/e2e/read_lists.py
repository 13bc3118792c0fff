#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Prints what a screen reader reads of the program's main window: each list's entries, one
# line each as "LIST<TAB>ENTRY", and each label's text as "label<TAB>TEXT".
# Usage: read_lists.py PID
import sys

import pyatspi


def walk(node, depth=0):
    if node is None or depth > 12:
        return
    role = node.getRole()
    if role == pyatspi.ROLE_LIST:
        for i in range(node.childCount):
            item = node.getChildAtIndex(i)
            if item is not None:
                print(f"{node.name}\t{item.name}")
        return
    if role == pyatspi.ROLE_LABEL and node.name:
        print(f"label\t{node.name}")
    for i in range(node.childCount):
        walk(node.getChildAtIndex(i), depth + 1)


pid = int(sys.argv[1])
desktop = pyatspi.Registry.getDesktop(0)
for app in desktop:
    if app is not None and app.get_process_id() == pid:
        walk(app)
        break
else:
    sys.exit(f"no application of pid {pid} on the accessibility bus")

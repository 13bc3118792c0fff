# SPDX-License-Identifier: MIT
# What a screen reader gets from the running program over AT-SPI, read with the desktop's own
# client library: the tree of a window, the focus events a sequence of keys raises, and the
# actions it offers, called as a screen reader calls them.
#
#   atspi_client.py walk PID TITLE [all]        the window's tree, one object a line; with "all",
#                                               every state, those of the pointer and the
#                                               machine too (showing, visible, enabled...)
#   atspi_client.py focus PID TITLE KEY...      after each key (xdotool names), the object that
#                                               took the focus, as "KEY -> role 'name'"
#   atspi_client.py entries PID TITLE LIST      each entry of the list named LIST, a line each:
#                                               name, TAB, x y width height on the screen, TAB,
#                                               all its states
#   atspi_client.py act PID TITLE ROLE NAME     calls the first action of the first object of
#                                               that role and name; prints the action's name
#   atspi_client.py tooltips PID                the text of each tooltip the program shows now
#   atspi_client.py find PID                    exits 0 once the program is on the desktop
#
# A line of the walk: indent, role, 'name', "description", [states], {action: description},
# then, where the object has them, the selection ("selected: ...") and the list-item level.
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

# States that change with the pointer or the machine, not with what the program tells.
UNSTABLE = {'showing', 'visible', 'enabled', 'sensitive', 'opaque', 'transient'}


def application(pid, seconds=20):
    deadline = time.time() + seconds
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:
                pass
        time.sleep(0.2)
    return None


def window(pid, title, seconds=20):
    deadline = time.time() + seconds
    while time.time() < deadline:
        app = application(pid, max(1, deadline - time.time()))
        if app is not None:
            for win in app:
                if win is not None and win.name == title and win.getState().contains(pyatspi.STATE_SHOWING):
                    return win
        time.sleep(0.2)
    sys.exit(f'no window "{title}" of process {pid} on the accessibility bus')


# Roles by their number, named as the client library's constants name them: newer releases of
# the library print some roles under new names ("button" for "push button"), which no walk
# should depend on. Where two constants share a number the longer, older name is kept.
ROLE_NAMES = {}
for constant in sorted(name for name in dir(pyatspi) if name.startswith('ROLE_')):
    value, spoken = getattr(pyatspi, constant), constant[len('ROLE_'):].lower().replace('_', ' ')
    if isinstance(value, int) and len(spoken) > len(ROLE_NAMES.get(value, '')):
        ROLE_NAMES[value] = spoken


def role_name(obj):
    return ROLE_NAMES.get(obj.getRole(), obj.getRoleName())


ALL_STATES = False


def states(obj):
    names = sorted(pyatspi.stateToString(s) for s in obj.getState().getStates())
    return [n for n in names if ALL_STATES or n not in UNSTABLE]


def actions(obj):
    try:
        act = obj.queryAction()
    except NotImplementedError:
        return {}
    return {act.getName(i): act.getDescription(i) for i in range(act.nActions)}


def describe(obj):
    line = f"{role_name(obj)} '{obj.name}'"
    if obj.description:
        line += f' "{obj.description}"'
    line += f" [{' '.join(states(obj))}]"
    acts = actions(obj)
    if acts:
        line += ' {' + ', '.join(f'{k}: {v}' if v else k for k, v in acts.items()) + '}'
    try:
        sel = obj.querySelection()
        chosen = [sel.getSelectedChild(i) for i in range(sel.nSelectedChildren)]
        line += ' selected: ' + (', '.join(f"'{c.name}'" for c in chosen if c is not None) or 'none')
    except NotImplementedError:
        pass
    level = dict(a.split(':', 1) for a in obj.getAttributes() if ':' in a).get('level')
    if level is not None:
        line += f' level {level}'
    return line


def walk(obj, depth=0, out=None):
    out = sys.stdout if out is None else out
    print('  ' * depth + describe(obj), file=out)
    if obj.getRole() in (pyatspi.ROLE_SCROLL_BAR,):
        return
    for child in obj:
        if child is not None:
            walk(child, depth + 1, out)


def find_object(root, role, name):
    if role_name(root) == role and root.name == name:
        return root
    for child in root:
        if child is None:
            continue
        found = find_object(child, role, name)
        if found is not None:
            return found
    return None


def settle(win):
    """Returns once the program has answered a call made now, and every event it sent before
    the answer has been handled here: the bus keeps each sender's messages in order."""
    win.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def entries(win, list_name):
    """Each entry of the list: name, where it lies on the screen (x y width height), and every
    state it has, the pointer's and the machine's too."""
    found = find_object(win, 'list', list_name)
    if found is None:
        sys.exit(f"no list '{list_name}'")
    for entry in found:
        if entry is None:
            continue
        box = entry.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        names = sorted(pyatspi.stateToString(s) for s in entry.getState().getStates())
        print(f"{entry.name}\t{box.x} {box.y} {box.width} {box.height}\t{' '.join(names)}")


def focus(pid, win, keys):
    seen = []

    def on_focus(event):
        if event.detail1 != 1:
            return
        try:
            if event.source.get_process_id() == pid:
                seen.append(f"{role_name(event.source)} '{event.source.name}'")
        except Exception:
            pass

    pyatspi.Registry.registerEventListener(on_focus, 'object:state-changed:focused')
    # The program sends focus events only once it knows of a listener: the registry tells it
    # before it answers the registration, so a call answered after that one finds it told.
    settle(win)
    for key in keys:
        seen.clear()
        subprocess.run(['xdotool', 'key', key], check=True, timeout=30)
        # The first focus event the key causes, then those sent with it (a list and its
        # current entry) before the program answers a call made after it.
        deadline = time.monotonic() + 10
        while not seen and time.monotonic() < deadline:
            GLib.MainContext.default().iteration(False)
            time.sleep(0.02)
        if seen:
            settle(win)
        print(f"{key} -> {' then '.join(seen) if seen else '(no focus event within 10 s)'}")
    pyatspi.Registry.deregisterEventListener(on_focus, 'object:state-changed:focused')


def main():
    command, pid = sys.argv[1], int(sys.argv[2])
    if command == 'find':
        sys.exit(0 if application(pid) is not None else 1)
    if command == 'tooltips':
        app = application(pid)
        if app is None:
            sys.exit(f'process {pid} is not on the accessibility bus')
        for tip in app:
            if tip is not None and tip.getRole() == pyatspi.ROLE_TOOL_TIP and \
                    tip.getState().contains(pyatspi.STATE_SHOWING):
                print(tip.name)
        return
    win = window(pid, sys.argv[3])
    if command == 'walk':
        global ALL_STATES
        ALL_STATES = sys.argv[4:] == ['all']
        walk(win)
    elif command == 'focus':
        focus(pid, win, sys.argv[4:])
    elif command == 'entries':
        entries(win, sys.argv[4])
    elif command == 'act':
        obj = find_object(win, sys.argv[4], sys.argv[5])
        if obj is None:
            sys.exit(f"no {sys.argv[4]} '{sys.argv[5]}' in \"{sys.argv[3]}\"")
        acts = obj.queryAction() if actions(obj) else None
        if acts is None:
            sys.exit(f"{describe(obj)}: no action")
        print(acts.getName(0))
        acts.doAction(0)
    else:
        sys.exit(f'unknown command {command}')


if __name__ == '__main__':
    main()

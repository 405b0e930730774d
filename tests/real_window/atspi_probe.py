#!/usr/bin/python3
"""Reads a running program's accessibility tree and events over AT-SPI, for real-window tests.

Run it with /usr/bin/python3 (it needs pyatspi, package python3-pyatspi) inside the session
that tests/real_window/a11y_session.sh starts, with DISPLAY set to the test's X server. The
program must have been started in that session (Qt then joins the tree). Every command waits
up to --timeout seconds (default 10) for the application and its window to appear.

  atspi_probe.py apps
      The names of the applications in the AT-SPI tree, one a line (no waiting).

  atspi_probe.py buttons --app Molvara [--window Molvara] [--json]
      One line per push button of the window: role, name, description and states, separated
      by tabs (backslash, tab and newline inside a field written as \\\\, \\t, \\n), or one
      JSON object a line with --json. Disabled buttons are listed too (no "enabled" state).

  atspi_probe.py tree --app Molvara [--window Molvara]
      Every object of the window as one JSON object a line: depth, role, name, description,
      states, relations (type -> [role, name] of each target) and extents in window
      coordinates (unscaled: with QT_SCALE_FACTOR=2 they stay in device-independent pixels).

  atspi_probe.py record --app Molvara --seconds N --out FILE [--ready-file F] [--key K ...]
      Records the application's events (object:, focus:, window:) for N seconds, one JSON
      object a line: t (seconds since recording began), type, role, name, description,
      detail1, detail2, data. Touches --ready-file once the listeners are in place, so that a
      shell test can start it in the background, wait for the file, and then act. --key
      presses keys itself (X key names joined by "+", as xdotool takes them, e.g. "ctrl+d"),
      in order, after the window got the keyboard focus, as plain XTest events.

  atspi_probe.py wait --app Molvara --type object:state-changed:showing [--role notification]
                      [--name REGEX] [--detail1 1] [--count N] [--key space ...] [--timeout S]
      Presses the keys (if any), then waits for the first event (or the Nth, with --count) of
      that type (a prefix: "object:state-changed" matches every state) from an object whose
      role and name match; prints it as JSON and exits 0, or exits 1 when none came in time.
      Events that arrive before the keys are pressed are ignored.

  atspi_probe.py spoken ORCA_DEBUG_LOG
      What Orca said, in order, one utterance a line, read from its debug log (orca
      --debug-file). No application needed.

Exit status: 0 on success, 1 when what was asked for did not happen, 2 on a usage error or
when the application or window never appeared.

Facts it relies on (Qt 6.4 with at-spi2-core 2.46): Qt learns which events anybody listens
to only after a listener registers, asynchronously; events sent before it has caught up are
dropped. So the listeners are given --settle seconds (default 0.5) before keys are pressed or
the ready file appears. The application's AT-SPI name is QCoreApplication::applicationName();
it is matched without regard to case.
"""

import argparse
import json
import os
import re
import subprocess
import sys
import time

try:
    import pyatspi
    from gi.repository import GLib
    import Xlib.display
    from Xlib import X, XK
    from Xlib.ext import xtest
except ImportError as error:  # another python3 earlier on the PATH may lack them
    sys.stderr.write("atspi_probe: %s (run with /usr/bin/python3; packages python3-pyatspi, "
                     "python3-xlib)\n" % error)
    sys.exit(2)


def fail_setup(message):
    sys.stderr.write("atspi_probe: %s\n" % message)
    sys.exit(2)


def safe(function, default=None):
    try:
        return function()
    except Exception:  # the object may go away between two calls
        return default


def find_application(name, deadline):
    wanted = name.lower()
    while True:
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(safe(lambda: desktop.childCount, 0)):
            application = safe(lambda: desktop.getChildAtIndex(index))
            if application is not None and (safe(lambda: application.name, "") or "").lower() == wanted:
                return application
        if time.time() >= deadline:
            fail_setup("no application named %r in the AT-SPI tree" % name)
        time.sleep(0.2)


def find_window(application, title, deadline):
    while True:
        for index in range(safe(lambda: application.childCount, 0)):
            window = safe(lambda: application.getChildAtIndex(index))
            if window is None:
                continue
            if title is None or safe(lambda: window.name) == title:
                if safe(lambda: window.getState().contains(pyatspi.STATE_SHOWING), False):
                    return window
        if time.time() >= deadline:
            fail_setup("no showing window titled %r in %r" % (title, safe(lambda: application.name)))
        time.sleep(0.2)


def states_of(accessible):
    states = safe(lambda: accessible.getState().getStates(), [])
    return sorted(pyatspi.stateToString(state) for state in states)


def relations_of(accessible):
    result = {}
    for relation in safe(lambda: accessible.getRelationSet(), []) or []:
        kind = safe(lambda: relation.getRelationType())
        name = safe(lambda: pyatspi.relationToString(kind), None) or getattr(kind, "value_nick", str(kind))
        targets = []
        for index in range(safe(lambda: relation.getNTargets(), 0)):
            target = safe(lambda: relation.getTarget(index))
            targets.append([role_of(target), safe(lambda: target.name, "?")])
        result.setdefault(name, []).extend(targets)
    return result


def extents_of(accessible):
    extents = safe(lambda: accessible.queryComponent().getExtents(pyatspi.WINDOW_COORDS))
    return [extents.x, extents.y, extents.width, extents.height] if extents is not None else None


# Roles by their number, named as pyatspi's ROLE_ constants are ("push-button" for
# ROLE_PUSH_BUTTON): the number and the constant stay the same across versions, the role's display
# name does not (at-spi2-core 2.56 says "button" for "push button", and names its enumeration so).
ROLE_NAMES = {int(getattr(pyatspi, name)): name[len("ROLE_"):].lower().replace("_", "-")
              for name in dir(pyatspi) if name.startswith("ROLE_") and name != "ROLE_NAMES"}


def role_of(accessible):
    return safe(lambda: ROLE_NAMES.get(int(accessible.getRole()), "?"), "?")


def describe(accessible):
    return {
        "role": role_of(accessible),
        "name": safe(lambda: accessible.name, ""),
        "description": safe(lambda: accessible.description, ""),
    }


def walk(accessible, depth=0):
    yield depth, accessible
    for index in range(safe(lambda: accessible.childCount, 0)):
        child = safe(lambda: accessible.getChildAtIndex(index))
        if child is not None:
            yield from walk(child, depth + 1)


def tsv_field(text):
    return (text or "").replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def list_buttons(window, as_json):
    for _, accessible in walk(window):
        if safe(lambda: accessible.getRole()) != pyatspi.ROLE_PUSH_BUTTON:
            continue
        entry = describe(accessible)
        entry["states"] = states_of(accessible)
        if as_json:
            print(json.dumps(entry))
        else:
            print("\t".join(tsv_field(field) for field in
                            (entry["role"], entry["name"], entry["description"], ",".join(entry["states"]))))


def dump_tree(window):
    for depth, accessible in walk(window):
        entry = {"depth": depth}
        entry.update(describe(accessible))
        entry["states"] = states_of(accessible)
        entry["relations"] = relations_of(accessible)
        entry["extents"] = extents_of(accessible)
        print(json.dumps(entry))


def event_record(event, started):
    data = event.any_data
    if isinstance(data, pyatspi.Accessible):
        data = describe(data)
    elif not isinstance(data, (str, int, float, bool, type(None))):
        data = str(data)
    record = {"t": round(time.time() - started, 3), "type": event.type}
    record.update(describe(event.source))
    record.update({"detail1": event.detail1, "detail2": event.detail2, "data": data})
    return record


def from_application(event, application_name):
    host = safe(lambda: event.host_application.name, None)
    return host is not None and host.lower() == application_name.lower()


def focus_window(title):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % re.escape(title)],
                           capture_output=True, text=True).stdout.split()
    if not found:
        fail_setup("no visible X window titled %r" % title)
    subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], check=False)


MODIFIER_KEYS = {"ctrl": "Control_L", "control": "Control_L", "alt": "Alt_L", "shift": "Shift_L",
                 "super": "Super_L"}


def keycodes_of(connection, chord):
    """The keys to hold down, in order, for a chord such as "ctrl+Home"."""
    codes = []
    for name in chord.split("+"):
        keysym = XK.string_to_keysym(MODIFIER_KEYS.get(name.lower(), name))
        # The key that gives the symbol at its first level, with no modifier: xdotool may take
        # another and press a modifier with it (on sid's Xvfb it sends F10 with Alt).
        found = sorted(connection.keysym_to_keycodes(keysym), key=lambda code_and_level: code_and_level[1])
        if keysym == X.NoSymbol or not found or found[0][1] > 1:
            raise ValueError("no key gives %r" % name)
        if found[0][1] == 1:
            codes.append(connection.keysym_to_keycode(XK.string_to_keysym("Shift_L")))
        codes.append(found[0][0])
    return codes


def press(keys):
    """Presses each key or chord (X key names joined by "+", as xdotool takes them) with plain
    XTest events, one key at a time, as a person would."""
    connection = Xlib.display.Display()
    try:
        for key in keys:
            for chord in key.split():
                codes = keycodes_of(connection, chord)
                for kind, order in ((X.KeyPress, codes), (X.KeyRelease, list(reversed(codes)))):
                    for code in order:
                        xtest.fake_input(connection, kind, code)
                        connection.sync()
                        time.sleep(0.01)
            time.sleep(0.05)
    finally:
        connection.close()


def listen(options, on_event, after_settle):
    """Runs the event loop: listeners first, then after_settle once Qt has caught up."""
    kinds = ("object:", "focus:", "window:")
    for kind in kinds:
        pyatspi.Registry.registerEventListener(on_event, kind)

    def settled():
        after_settle()
        return False

    GLib.timeout_add(int(options.settle * 1000), settled)
    pyatspi.Registry.start()
    for kind in kinds:
        pyatspi.Registry.deregisterEventListener(on_event, kind)


def record(options):
    started = time.time()
    output = open(options.out, "w")

    def on_event(event):
        if from_application(event, options.app):
            output.write(json.dumps(event_record(event, started)) + "\n")
            output.flush()

    def after_settle():
        if options.ready_file:
            open(options.ready_file, "w").close()
        if options.key:
            focus_window(options.window)
            press(options.key)
        GLib.timeout_add(int(options.seconds * 1000), lambda: pyatspi.Registry.stop() and False)

    listen(options, on_event, after_settle)
    output.close()
    return 0


def wait(options):
    started = time.time()
    pattern = re.compile(options.name) if options.name is not None else None
    state = {"armed": False, "found": None, "seen": 0}

    def matches(event):
        if not event.type.startswith(options.type) or not from_application(event, options.app):
            return False
        if options.role is not None and role_of(event.source) != options.role:
            return False
        if pattern is not None and not pattern.search(safe(lambda: event.source.name, "") or ""):
            return False
        return options.detail1 is None or event.detail1 == options.detail1

    def on_event(event):
        if state["armed"] and state["found"] is None and matches(event):
            state["seen"] += 1
            if state["seen"] >= options.count:
                state["found"] = event_record(event, started)
                pyatspi.Registry.stop()

    def after_settle():
        if options.key:
            focus_window(options.window)
        state["armed"] = True
        press(options.key or [])
        GLib.timeout_add(int(options.timeout * 1000), lambda: pyatspi.Registry.stop() and False)

    listen(options, on_event, after_settle)
    if state["found"] is None:
        sys.stderr.write("atspi_probe: no %s event from a %s named /%s/ within %s s\n" % (
            options.type, options.role or "object", options.name or "", options.timeout))
        return 1
    print(json.dumps(state["found"]))
    return 0


def spoken(log):
    """Orca's utterances, in order, one a line."""
    marker = "SPEECH OUTPUT: '"
    with open(log, errors="replace") as lines:
        for line in lines:
            if marker not in line:
                continue
            # "HH:MM:SS.us - SPEECH OUTPUT: 'text'{'established': False}", a blank at times
            # before the brace.
            text = line.split(marker, 1)[1].rsplit("{", 1)[0].rstrip()
            print(text[:-1].strip() if text.endswith("'") else text.strip())
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    commands = parser.add_subparsers(dest="command", required=True)

    def common(name):
        command = commands.add_parser(name)
        command.add_argument("--app", required=True, help="the application's name, any case")
        command.add_argument("--window", default=None, help="the window's exact title")
        command.add_argument("--timeout", type=float, default=10.0)
        return command

    commands.add_parser("apps")
    buttons = common("buttons")
    buttons.add_argument("--json", action="store_true")
    common("tree")
    for name in ("record", "wait"):
        command = common(name)
        command.add_argument("--key", action="append", help='X key names joined by "+", e.g. ctrl+s; may repeat')
        command.add_argument("--settle", type=float, default=0.5)
    recorder = commands.choices["record"]
    recorder.add_argument("--seconds", type=float, required=True)
    recorder.add_argument("--out", required=True)
    recorder.add_argument("--ready-file")
    waiter = commands.choices["wait"]
    waiter.add_argument("--type", required=True, help="event type prefix, e.g. object:state-changed:showing")
    waiter.add_argument("--role", help="the source's role as AT-SPI's enumeration names it, e.g. push-button, notification")
    waiter.add_argument("--name", help="a regular expression the source's name must contain")
    waiter.add_argument("--detail1", type=int)
    waiter.add_argument("--count", type=int, default=1, help="wait for this many matching events")
    spoken_parser = commands.add_parser("spoken")
    spoken_parser.add_argument("log")
    options = parser.parse_args()

    if options.command == "spoken":
        return spoken(options.log)
    if options.command == "apps":
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(safe(lambda: desktop.childCount, 0)):
            print(safe(lambda: desktop.getChildAtIndex(index).name, "?"))
        return 0
    if options.command in ("record", "wait") and options.key and options.window is None:
        parser.error("--key needs --window: the keys go to that window")
    deadline = time.time() + options.timeout
    application = find_application(options.app, deadline)
    window = find_window(application, options.window, deadline)
    if options.command == "buttons":
        list_buttons(window, options.json)
        return 0
    if options.command == "tree":
        dump_tree(window)
        return 0
    if options.command == "record":
        return record(options)
    return wait(options)


if __name__ == "__main__":
    sys.exit(main())

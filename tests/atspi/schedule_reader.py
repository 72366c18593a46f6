#!/usr/bin/env python3
"""What a screen reader hears of the schedule window, through AT-SPI.

Starts the program in a scratch folder on the X display that it is given,
opens the schedule window (F2), finds its table by name, opens a cell's
editor and reads the editor's name, then types a time that is refused and
waits for the refusal to be told: the status line's name changes, and the
editor's description holds the reason; then a new warning, told as the
warnings' list changes. Last, a first start's counts dialog, whose reason
is told on the count field as the counts are typed.

Run inside a session bus (dbus-run-session) with DISPLAY set; exits 77,
saying why, where the session bus or the AT-SPI registry cannot start.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
HEARD = []


def skip(why):
    print("SKIP: " + why)
    sys.exit(SKIP)


def fail(why):
    print("FAIL: " + why)
    sys.exit(1)


if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
    skip("no session bus (run under dbus-run-session)")
try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Gio, GLib
    import pyatspi
except (ImportError, ValueError) as e:
    skip("no pyatspi: %s" % e)


def pump(seconds):
    """Lets AT-SPI deliver its events for a while."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def wait_for(what, find, seconds=10):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = find()
        if found:
            return found
        pump(0.1)
    print("heard so far: %s" % (HEARD,))
    fail("no " + what)


def walk(node, depth=0):
    """Every accessible below `node`, depth first; dead ones are skipped."""
    if depth > 30 or node is None:
        return
    yield node
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(min(count, 500)):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from walk(child, depth + 1)


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            pass
    return None


def find(app, role, name=None, starts=None):
    for node in walk(app):
        try:
            if node.getRole() != role:
                continue
            if name is not None and node.name != name:
                continue
            if starts is not None and not node.name.startswith(starts):
                continue
            return node
        except Exception:
            continue
    return None


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=20)


def window_id(title):
    found = xdotool("search", "--sync", "--onlyvisible", "--name", title)
    ids = found.stdout.split()
    return ids[0] if ids else None


def main():
    program = os.path.abspath(sys.argv[1])
    # Asks the bus for the registry, which starts it when it can.
    try:
        desktop = pyatspi.Registry.getDesktop(0)
        desktop.childCount
    except Exception as e:
        skip("the AT-SPI registry does not start: %s" % e)
    # Where the toolkit finds the accessibility bus: a desktop's launcher
    # puts it on the root window, but this one was started by the session
    # bus, and the toolkit's own lookup there comes too late for its first
    # registration.
    try:
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        address = bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                None, GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NONE,
                                5000, None).unpack()[0]
    except Exception as e:
        skip("no accessibility bus: %s" % e)
    subprocess.run(["xprop", "-root", "-f", "AT_SPI_BUS", "8s", "-set", "AT_SPI_BUS", address],
                   check=True, timeout=20)

    heard = HEARD
    focused = []

    def listen(event):
        try:
            if event.type.startswith("object:state-changed:focused"):
                if event.detail1:
                    focused.append(event.source)
                return
            heard.append((event.type, event.source.getRoleName(), event.source.name,
                          event.source.description))
        except Exception:
            pass

    # As a screen reader does: what takes the focus, and what changes.
    pyatspi.Registry.registerEventListener(
        listen, "object:state-changed:focused", "object:property-change:accessible-name",
        "object:property-change:accessible-description")

    work = tempfile.mkdtemp(prefix="vellomin-atspi-")
    with open(os.path.join(work, "settings.cfg"), "w") as f:
        f.write("[General]\nNUM_BOX=2\nNUM_BOX_CALL=2\n[names]\nname1=Aspirin\n")
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LANGUAGE="ru", LANG="ru_RU.UTF-8",
               LC_ALL="")
    child = subprocess.Popen([program], cwd=work, env=env)
    try:
        main_window = window_id("^Vellomin$")
        if not main_window:
            fail("the program's window did not show")
        app = wait_for("application on the bus", lambda: application(child.pid))
        # No window manager: the keys go to the window X focuses.
        xdotool("windowfocus", "--sync", main_window)
        xdotool("key", "F2")
        table = wait_for("table named «Расписание»",
                         lambda: find(app, pyatspi.ROLE_TABLE, name="Расписание"))
        print("table: %s, %d rows" % (table.name, table.queryTable().nRows))
        schedule = window_id("^Расписание")
        if not schedule:
            fail("the schedule window did not show")
        xdotool("windowfocus", "--sync", schedule)
        # The current cell is box 1, call 1: typing opens its editor.
        xdotool("type", "2")
        # The editor is no cell of the table: a reader meets it by its focus.
        editor = wait_for("cell editor named «Ячейка 1, сигнал 1, время» taking the focus",
                          lambda: next((f for f in focused if f.getRole() == pyatspi.ROLE_TEXT
                                        and f.name == "Ячейка 1, сигнал 1, время"), None))
        print("editor: " + editor.name)
        xdotool("type", "5:99")
        xdotool("key", "Return")
        status = wait_for("status line telling the refusal",
                          lambda: find(app, pyatspi.ROLE_LABEL, starts="«25:99» — не время суток"))
        print("status: " + status.name)
        wait_for("description of the editor",
                 lambda: editor.description.startswith("«25:99» — не время суток"))
        print("editor description: " + editor.description)
        told = wait_for("event telling the status line's refusal", lambda: [
            h for h in heard if h[:2] == ("object:property-change:accessible-name", "label")
            and h[2].startswith("«25:99»")])
        print("told: %s" % (told,))
        described = wait_for("event telling the editor's description", lambda: [
            h for h in heard if h[:2] == ("object:property-change:accessible-description", "text")
            and h[3].startswith("«25:99»")])
        print("told: %s" % (described,))
        # Given up, then a call of the unnamed box 2 given a time: a new warning.
        xdotool("key", "Escape")
        xdotool("key", "Down")
        xdotool("type", "9")
        xdotool("key", "Return")
        warned = wait_for("event telling the new warning", lambda: [
            h for h in heard if h[:2] == ("object:property-change:accessible-name", "label")
            and "включён сигнал 1, но название" in h[2]])
        print("told: %s" % (warned[-1],))
    finally:
        stop(child)
        shutil.rmtree(work, ignore_errors=True)

    # The first start asks for the counts; its reason changes as they are
    # typed, and the reader stays on the field.
    work = tempfile.mkdtemp(prefix="vellomin-atspi-")
    child = subprocess.Popen([program], cwd=work, env=env)
    try:
        dialog = window_id("^Ячейки и сигналы устройства")
        if not dialog:
            fail("the counts dialog did not show")
        xdotool("windowfocus", "--sync", dialog)
        xdotool("type", "4")
        xdotool("key", "Tab")
        xdotool("type", "3")
        counted = wait_for("event telling the counts' new reason", lambda: [
            h for h in heard
            if h[:2] == ("object:property-change:accessible-description", "spin button")
            and h[3].startswith("Всего сигналов: 12")])
        print("told: %s" % (counted[-1],))
    finally:
        stop(child)
        shutil.rmtree(work, ignore_errors=True)
    print("PASS")


def stop(child):
    child.terminate()
    try:
        child.wait(10)
    except subprocess.TimeoutExpired:
        child.kill()


main()

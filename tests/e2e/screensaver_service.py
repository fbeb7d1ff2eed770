#!/usr/bin/python3
# A stand-in for a desktop's org.freedesktop.ScreenSaver service on the session bus: it answers
# as a desktop would and writes the name of every method called, one a line, to the file given.
#   screensaver_service.py RECORD_FILE
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

INTERFACE = "org.freedesktop.ScreenSaver"


class StandIn(dbus.service.Object):
    def __init__(self, bus, path, record):
        super().__init__(bus, path)
        self.record = record
        self.cookie = 0

    def note(self, name):
        with open(self.record, "a", encoding="utf-8") as out:
            out.write(name + "\n")

    @dbus.service.method(INTERFACE, in_signature="ss", out_signature="u")
    def Inhibit(self, application, reason):
        self.note("Inhibit")
        self.cookie += 1
        return self.cookie

    @dbus.service.method(INTERFACE, in_signature="u")
    def UnInhibit(self, cookie):
        self.note("UnInhibit")

    @dbus.service.method(INTERFACE)
    def SimulateUserActivity(self):
        self.note("SimulateUserActivity")

    @dbus.service.method(INTERFACE, out_signature="b")
    def GetActive(self):
        self.note("GetActive")
        return False


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(INTERFACE, bus)
    objects = [StandIn(bus, path, sys.argv[1])
               for path in ("/org/freedesktop/ScreenSaver", "/ScreenSaver")]
    GLib.MainLoop().run()
    del name, objects


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Drags files over an X window and drops them there, as a file manager does
it with the XDND protocol (version 5): the files go as a text/uri-list of
file: URIs, each path's bytes percent-encoded.

    xdnd_drop.py WINDOW X Y PATH...

WINDOW is the target's window id (decimal or 0x hex), X and Y the point of
the drop in root coordinates. Prints what the target answered and exits 0
when it accepted the drop and reported it done, 3 when it refused the drag
or the drop, 1 when it did not answer within 10 seconds or on an error.

Uses Xlib for Python (Debian: python3-xlib)."""
import os
import select
import sys
import time
import urllib.parse

from Xlib import X, Xatom, display
from Xlib.protocol import event

VERSION = 5
TIMEOUT = 10.0


def uri_list(paths):
    lines = []
    for path in paths:
        raw = os.fsencode(os.path.abspath(path))
        lines.append(b"file://" + urllib.parse.quote_from_bytes(raw, safe="/").encode() + b"\r\n")
    return b"".join(lines)


class Source:
    def __init__(self, target_id, x, y, data):
        self.display = display.Display()
        self.root = self.display.screen().root
        self.target = self.display.create_resource_object("window", target_id)
        self.x, self.y = x, y
        self.data = data
        self.atom = {name: self.display.intern_atom(name) for name in (
            "XdndSelection", "XdndAware", "XdndEnter", "XdndPosition", "XdndStatus",
            "XdndLeave", "XdndDrop", "XdndFinished", "XdndActionCopy", "text/uri-list",
            "TARGETS", "KAVREL_XDND_TIME")}
        self.window = self.root.create_window(
            -10, -10, 1, 1, 0, X.CopyFromParent, X.InputOutput,
            event_mask=X.PropertyChangeMask)
        self.time = self.server_time()
        self.window.set_selection_owner(self.atom["XdndSelection"], self.time)
        self.display.flush()

    def server_time(self):
        # A property change reports the server's time, for the selection.
        self.window.change_property(self.atom["KAVREL_XDND_TIME"], Xatom.STRING, 8, b"")
        self.display.flush()
        while True:
            ev = self.next_event()
            if ev.type == X.PropertyNotify:
                return ev.time

    def next_event(self):
        deadline = time.monotonic() + TIMEOUT
        while not self.display.pending_events():
            left = deadline - time.monotonic()
            if left <= 0:
                print("no answer from the target", file=sys.stderr)
                sys.exit(1)
            select.select([self.display.fileno()], [], [], left)
        return self.display.next_event()

    def send(self, kind, values):
        message = event.ClientMessage(
            window=self.target, client_type=self.atom[kind],
            data=(32, [self.window.id] + values))
        self.target.send_event(message, event_mask=X.NoEventMask)
        self.display.flush()

    def serve(self, request):
        # The data of the drag, for the target's conversion of the selection.
        prop = request.property or request.target
        if request.target == self.atom["text/uri-list"]:
            request.requestor.change_property(prop, request.target, 8, self.data)
        elif request.target == self.atom["TARGETS"]:
            request.requestor.change_property(
                prop, Xatom.ATOM, 32, [self.atom["text/uri-list"], self.atom["TARGETS"]])
        else:
            prop = X.NONE
        notify = event.SelectionNotify(
            time=request.time, requestor=request.requestor, selection=request.selection,
            target=request.target, property=prop)
        request.requestor.send_event(notify)
        self.display.flush()

    def run(self):
        aware = self.target.get_full_property(self.atom["XdndAware"], Xatom.ATOM)
        if aware is None:
            print("the window does not take drops", file=sys.stderr)
            return 3
        version = min(VERSION, aware.value[0])
        self.send("XdndEnter", [version << 24, self.atom["text/uri-list"], 0, 0])
        self.send("XdndPosition", [0, (self.x << 16) | self.y, self.time,
                                   self.atom["XdndActionCopy"]])
        dropped = False
        while True:
            ev = self.next_event()
            if ev.type == X.SelectionRequest:
                self.serve(ev)
            elif ev.type == X.ClientMessage and ev.client_type == self.atom["XdndStatus"]:
                if dropped:
                    continue
                if not ev.data[1][1] & 1:
                    self.send("XdndLeave", [0, 0, 0, 0])
                    print("refused")
                    return 3
                self.send("XdndDrop", [0, self.time, 0, 0])
                dropped = True
            elif ev.type == X.ClientMessage and ev.client_type == self.atom["XdndFinished"]:
                if ev.data[1][1] & 1:
                    print("accepted")
                    return 0
                print("refused")
                return 3


def main():
    if len(sys.argv) < 5:
        print(__doc__, file=sys.stderr)
        return 1
    source = Source(int(sys.argv[1], 0), int(sys.argv[2]), int(sys.argv[3]),
                    uri_list(sys.argv[4:]))
    return source.run()


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""End-to-end check of the orx-panel-sim program: its command line, its
first output line, a short conversation over the pseudo-terminal, the keep
directory, the log, and how it stops.

    check_panel_sim.py PATH/TO/orx-panel-sim PATH/TO/tests/fixtures

Frames are built here by hand, independently of the C++ frame code.
"""

import os
import select
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time
import tty

STX, ETX, ACK, NAK, EOT = 0x02, 0x03, 0x06, 0x15, 0x04
FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAIL:", what)


def request(main, sub, payload=b""):
    body = bytes([ord(main), ord(sub)]) + payload
    return bytes([STX]) + body + struct.pack(">H", sum(body) & 0xFFFF) + bytes([ETX])


def area(address, count, data=b""):
    return struct.pack(">I", address)[1:] + struct.pack(">H", count) + data


def exchange(fd, frame, expected, timeout=2.0):
    os.write(fd, frame)
    reply = b""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], max(0.0, deadline - time.monotonic()))
        if not ready:
            break
        reply += os.read(fd, 2048)
        if reply[:1] == bytes([ACK]) and len(reply) >= expected:
            break
        if reply[:1] == bytes([NAK]) and len(reply) >= 7:
            break
    return reply


def sound(reply, length):
    return (len(reply) == length and reply[0] in (ACK, NAK) and reply[-1] == EOT
            and struct.unpack(">H", reply[-3:-1])[0] == sum(reply[1:-3]) & 0xFFFF)


def start(sim, *args, log=None):
    cmd = [sim, *args] + (["--log", log] if log else [])
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    ready, _, _ = select.select([proc.stdout], [], [], 5.0)
    line = proc.stdout.readline().decode().rstrip("\n") if ready else ""
    return proc, line


def open_device(path):
    fd = os.open(path, os.O_RDWR | os.O_NOCTTY)
    tty.setraw(fd)
    termios.tcflush(fd, termios.TCIOFLUSH)
    return fd


def refusals(sim, fixtures):
    cases = [
        (["--password", "ab-c"], "password with a hyphen"),
        (["--password", "abcdefghijk"], "password of 11 characters"),
        (["--fault", "0:silent"], "fault at request 0"),
        (["--fault", "2:loud"], "unknown fault kind"),
        (["--baud", "fast"], "baud not a number"),
        (["--project", os.path.join(fixtures, "damaged", "bad_magic.oep")], "damaged project"),
        (["--project", os.path.join(fixtures, "damaged", "area_over_capacity.oep")],
         "project area over capacity"),
        (["--project", "/nonexistent/x.oep"], "missing project"),
        (["--keep", "/nonexistent/dir"], "missing keep directory"),
        (["--frobnicate"], "unknown option"),
    ]
    for args, what in cases:
        proc = subprocess.run([sim, *args], capture_output=True, timeout=10)
        check(proc.returncode == 2, "%s: exit status %d, not 2" % (what, proc.returncode))
        check(proc.stdout == b"", "%s: printed a device path" % what)
        check(b"orx-panel-sim:" in proc.stderr, "%s: no message" % what)


def conversation(sim, fixtures):
    project = os.path.join(fixtures, "projects", "full.oep")
    with open(project, "rb") as f:
        file_bytes = f.read()
    # The global area comes first after the 122-byte header and starts with
    # its own length.
    global_head = file_bytes[122:126]
    # Then string, image and screen, each at its own length.
    offset = 122
    for _ in range(3):
        offset += struct.unpack(">I", file_bytes[offset:offset + 4])[0]
    screen_head = file_bytes[offset:offset + 8]

    with tempfile.TemporaryDirectory() as keep:
        log = os.path.join(keep, "sim.log")
        proc, device = start(sim, "--password", "abc123", "--project", project, "--keep", keep,
                             "--fault", "4:silent", "--fault", "5:nak:6", log=log)
        check(device.startswith("/dev/"), "first line is not a device path: %r" % device)
        if not device.startswith("/dev/"):
            proc.kill()
            return
        fd = open_device(device)
        try:
            reply = exchange(fd, request("y", "C"), 7)
            check(sound(reply, 7) and reply[:4] == b"\x06yC\x01", "session open: %r" % reply)
            reply = exchange(fd, request("y", "A", b"abc124".ljust(10, b"\0")), 7)
            check(sound(reply, 7) and reply[3] == 0, "wrong password accepted: %r" % reply)
            reply = exchange(fd, request("y", "A", b"abc123".ljust(10, b"\0")), 7)
            check(sound(reply, 7) and reply[3] == 1, "right password refused: %r" % reply)
            reply = exchange(fd, request("r", "T"), 14, timeout=0.5)
            check(reply == b"", "silent fault answered: %r" % reply)
            reply = exchange(fd, request("r", "G", area(0, 4)), 10)
            check(sound(reply, 7) and reply[3] == 6, "nak:6 fault: %r" % reply)
            reply = exchange(fd, request("r", "G", area(0, 4)), 10)
            check(sound(reply, 10) and reply[3:7] == global_head,
                  "global area from the project: %r, file says %r" % (reply, global_head))
            data = bytes([1, 2, 3, 4, 5])
            reply = exchange(fd, request("w", "C", area(8, 5, data)), 6)
            check(sound(reply, 6) and reply[:3] == b"\x06wC", "screen write: %r" % reply)
            with open(os.path.join(keep, "screen.bin"), "rb") as f:
                # From address 0: the project's screen bytes, then the write.
                check(f.read() == screen_head + data, "screen.bin does not hold the write")
            reply = exchange(fd, request("w", "C", area(0xFFFF, 2, b"xx")), 6)
            check(sound(reply, 7) and reply[3] == 4, "write past the screen area: %r" % reply)
        finally:
            os.close(fd)
        # Reopening the device is normal.
        fd = open_device(device)
        reply = exchange(fd, request("y", "B"), 6)
        check(sound(reply, 6), "session close after reopening: %r" % reply)
        os.close(fd)
        proc.send_signal(signal.SIGTERM)
        try:
            status = proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            proc.kill()
            status = None
        check(status == 0, "SIGTERM: exit status %r" % status)
        with open(log) as f:
            lines = f.read().splitlines()
        expected = ["#1 yC -> ACK 7", "#4 rT -> (fault silent)", "#5 rG addr=000000 count=4 -> (fault nak:6)",
                    "#7 wC addr=000008 count=5 -> ACK 6", "#8 wC addr=00FFFF count=2 -> NAK 4",
                    "#9 yB -> ACK 6"]
        for line in expected:
            check(line in lines, "log lacks %r (has %r)" % (line, lines))


def exit_on_close(sim):
    proc, device = start(sim, "--no-clock", "--exit-on-close")
    if not device.startswith("/dev/"):
        check(False, "no device path: %r" % device)
        proc.kill()
        return
    fd = open_device(device)
    try:
        reply = exchange(fd, request("r", "T"), 14)
        check(sound(reply, 7) and reply[3] == 7, "clock read without a clock: %r" % reply)
        reply = exchange(fd, request("y", "B"), 6)
        check(sound(reply, 6), "session close: %r" % reply)
        try:
            status = proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            proc.kill()
            status = None
        check(status == 0, "--exit-on-close: exit status %r" % status)
        log = proc.stderr.read().decode()
        check("#1 rT -> NAK 7" in log, "default log on standard error: %r" % log)
    finally:
        os.close(fd)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    sim, fixtures = sys.argv[1], sys.argv[2]
    refusals(sim, fixtures)
    conversation(sim, fixtures)
    exit_on_close(sim)
    print("%d failure(s)" % len(FAILURES))
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())

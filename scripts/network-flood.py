#!/usr/bin/env python3
"""Holds up a Skat host on this machine for a while, as strangers on the
network might: connections that send bytes which are no Skat frame, at a
fixed rate, and peers that say hello, are shown the seats, never ask for one
and connect again the moment the host closes them (or cut them off for
answering no heartbeat). Only 127.0.0.1, and only for the seconds given; the
last line sums up what the host did with them:
  network-flood: N garbage connections, M hello connections (A answered, B told the table is busy)
    scripts/network-flood.py PORT [SECONDS=60] [GARBAGE_PER_SECOND=30] [SQUATTERS=18]
A guest started meanwhile (SKAT_NETWORK_START=join:127.0.0.1, or through
"Netzwerkspiel teilnehmen") must still be seated."""
import os
import socket
import struct
import sys
import threading
import time

SERVER_CHANNEL_TAG = 0x0D


def frame(text):
    """A one-way game frame to the host: one part, the text with its zero."""
    part = text + b"\0"
    body = struct.pack(">II", 1, len(part)) + part
    return struct.pack(">IBBBBI", 12 + len(body), 1, SERVER_CHANNEL_TAG, 0, 0, 0) + body


def main():
    if len(sys.argv) < 2 or sys.argv[1] in ("-h", "--help"):
        print(__doc__)
        sys.exit(0 if len(sys.argv) > 1 else 2)
    try:
        port = int(sys.argv[1])
        seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 60
        rate = float(sys.argv[3]) if len(sys.argv) > 3 else 30
        squatters = int(sys.argv[4]) if len(sys.argv) > 4 else 18
    except ValueError as error:
        sys.exit(f"network-flood: {error}\n{__doc__}")
    end = time.monotonic() + min(seconds, 600)
    counts = {"garbage": 0, "hello": 0, "answered": 0, "busy": 0}
    lock = threading.Lock()

    def count(key):
        with lock:
            counts[key] += 1

    def garbage_once():
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=2) as s:
                s.sendall(os.urandom(64))
                s.settimeout(1)
                s.recv(4096)
        except OSError:
            pass

    def garbage():
        sent = 0
        start = time.monotonic()
        while time.monotonic() < end:
            threading.Thread(target=garbage_once, daemon=True).start()
            count("garbage")
            sent += 1
            time.sleep(max(0.0, start + sent / rate - time.monotonic()))

    def squat(number):
        hello = frame(('<SNM TYP="2"><VNM SUID="stranger-%d"/></SNM>' % number).encode())
        while time.monotonic() < end:
            try:
                s = socket.create_connection(("127.0.0.1", port), timeout=2)
            except OSError:
                time.sleep(0.05)
                continue
            count("hello")
            seen = b""
            with s:
                try:
                    s.sendall(hello)
                    s.settimeout(0.2)
                    while time.monotonic() < end:
                        try:
                            data = s.recv(65536)
                        except socket.timeout:
                            continue
                        if not data:
                            break
                        seen += data
                except OSError:
                    pass
            if b'REPLY="1"' in seen:
                count("answered")
            if b'REPLY="8"' in seen:
                count("busy")

    threads = [threading.Thread(target=squat, args=(n,)) for n in range(squatters)]
    if rate > 0:
        threads.append(threading.Thread(target=garbage))
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    print("network-flood: %(garbage)d garbage connections, %(hello)d hello connections "
          "(%(answered)d answered, %(busy)d told the table is busy)" % counts, flush=True)


if __name__ == "__main__":
    main()

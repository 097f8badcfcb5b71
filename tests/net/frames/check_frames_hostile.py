#!/usr/bin/env python3
"""scripts/check-frames.py on a host's frame logs with hostile peers. In the
first a guest sent control characters (in its join request and in a name
the host sends on): the checker reports those frames, reads them without
the characters and goes on checking, so that a hidden card sent later is
still found. In the second another connection asked to join with a seated
guest's id: the guest's frames are still checked as its own seat's, and
cards sent to a connection without a seat fail the check.

    python3 check_frames_hostile.py CHECK_FRAMES_PY
"""
import os
import subprocess
import sys
import tempfile


def frame(direction, connection, text):
    data = text.encode('utf-8')
    return b'%s %d 42 %d\n' % (direction.encode(), connection, len(data)) + data + b'\n'


def main(checker):
    join = '<SNM TYP="3"><VNM SUID="gast\x01\x07"/><PLAYER NAME="B\x1bse"/></SNM>'
    seating = ('<SNM TYP="1"><SPIELAUFBAU_REPLY><S0/><S1><CONNECTABLE PROXY_UID="gast\x01\x07"/></S1><S2/>'
               '</SPIELAUFBAU_REPLY></SNM>')
    # Connection 7 sits in slot 1, that is seat 2; its own hand is the third.
    own = ('<SNM TYP="8" ZI="7"><PARTIELLE_SPIELKARTEN><EINBLATT K=""/><EINBLATT K=""/>'
           '<EINBLATT K="K7 K8 P9"/></PARTIELLE_SPIELKARTEN><PLAYER NAME="B\x1bse"/></SNM>')
    leak = ('<SNM TYP="8" ZI="7"><PARTIELLE_SPIELKARTEN><EINBLATT K="HA"/><EINBLATT K=""/>'
            '<EINBLATT K="K7 K8"/></PARTIELLE_SPIELKARTEN></SNM>')
    garbage = '<SNM TYP="8" ZI="7"><PARTIELLE_SPIELKARTEN>'
    with tempfile.TemporaryDirectory() as folder:
        log = os.path.join(folder, 'frames')
        with open(log, 'wb') as out:
            for direction, text in (('in', join), ('out', seating), ('out', own), ('out', garbage),
                                    ('out', leak)):
                out.write(frame(direction, 7, text))
        run = subprocess.run([sys.executable, checker, log], capture_output=True, text=True)
    lines = run.stdout.splitlines()
    expected = [
        'frame 1 (in, connection 7): control characters 0x01 0x07 0x1b, read without them',
        'frame 2 (out, connection 7): control characters 0x01 0x07, read without them',
        'frame 3 (out, connection 7): control characters 0x1b, read without them',
        'frame to connection 7 (seat 2), state 7: shows HA',
        'connections seated 1, frames not checked 0, frames checked 2, hidden cards sent 1',
    ]
    problems = []
    if run.stderr:
        problems.append('the checker stopped:\n' + run.stderr)
    if run.returncode != 1:
        problems.append('exit status %d, expected 1 (a hidden card was sent)' % run.returncode)
    for line in expected:
        if line not in lines:
            problems.append('missing line: ' + line)
    if not any(line.startswith('frame 4 (out, connection 7): no XML') for line in lines):
        problems.append('the frame that is no XML is not reported')
    if problems:
        print('\n'.join(problems))
        print('--- output:\n' + run.stdout)
        return 1
    return impostor(checker)


def impostor(checker):
    join = '<SNM TYP="3"><VNM SUID="gast-a"/><PLAYER NAME="Anna"/></SNM>'
    seating = ('<SNM TYP="4"><SPIELAUFBAU_REPLY REPLY="1"><S0/><S1><CONNECTABLE PROXY_UID="gast-a"/></S1><S2/>'
               '</SPIELAUFBAU_REPLY></SNM>')
    refused = '<SNM TYP="4"><SPIELAUFBAU_REPLY REPLY="2"/></SNM>'
    # Connection 5 sits in slot 1 (seat 2): the first hand is another's.
    leak = ('<SNM TYP="8" ZI="7"><PARTIELLE_SPIELKARTEN><EINBLATT K="HA"/><EINBLATT K=""/>'
            '<EINBLATT K="K7 K8"/></PARTIELLE_SPIELKARTEN></SNM>')
    log_frames = (('in', 5, join), ('out', 5, seating), ('in', 9, join), ('out', 9, refused), ('out', 5, leak),
                  ('out', 9, leak))
    with tempfile.TemporaryDirectory() as folder:
        log = os.path.join(folder, 'frames')
        with open(log, 'wb') as out:
            for direction, connection, text in log_frames:
                out.write(frame(direction, connection, text))
        run = subprocess.run([sys.executable, checker, log], capture_output=True, text=True)
    lines = run.stdout.splitlines()
    expected = [
        'frame to connection 5 (seat 2), state 7: shows HA',
        'frame to connection 9, state 7: no seat known for it, not checked',
        'connections seated 1, frames not checked 1, frames checked 1, hidden cards sent 1',
    ]
    problems = ['missing line: ' + line for line in expected if line not in lines]
    if run.returncode != 1:
        problems.append('exit status %d, expected 1' % run.returncode)
    if problems:
        print('\n'.join(problems))
        print('--- output:\n' + run.stdout)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))

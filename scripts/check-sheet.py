#!/usr/bin/env python3
"""Checks that every row of a score sheet ("Aktuell.skt") is a whole game:
either passed in, or a game type with a declarer (none in Ramsch) and a
settled value. With --not-entered and a copy of a running game
("LfdSpiel.skt") taken during a game that must stay off the sheet, no row
may be that game (the same dealt skat and forehand); it may be given more
than once. Prints one line per fault and exits 1 when there is any.

    python3 scripts/check-sheet.py SHEET [--not-entered RUNNING_GAME]...
"""
import argparse
import sys
import xml.etree.ElementTree as ET


def running_deal(path):
    """The dealt skat and the forehand of a saved running game."""
    core = ET.parse(path).getroot().find('./Laufend/SPIELKARTEN_CORE')
    if core is None or core.find('SKAT') is None or core.find('STAPEL') is None:
        return None
    skat = core.find('SKAT')
    return frozenset((skat.get('s0'), skat.get('s1'))), core.find('STAPEL').get('VH')


def main(path, not_entered=None):
    root = ET.parse(path).getroot()
    rows = root.findall('./Spiele/Spiel')
    faults = []
    for n, row in enumerate(rows, 1):
        kind = int(row.get('TR', '0'))
        fields = [int(v) for v in row.get('STR', '-1 0 0 0').split()]
        declarer, value = fields[0], fields[3]
        given_up = row.get('ALSP_AUFGEGEBEN') == '1'
        if kind == 0:
            continue  # passed in
        if not 1 <= kind <= 8:
            faults.append('row %d: game type %d' % (n, kind))
        elif kind != 8 and not 0 <= declarer <= 2:
            faults.append('row %d: no declarer' % n)
        elif value == 0 and not given_up:
            faults.append('row %d: no value' % n)
    for game in not_entered or []:
        deal = running_deal(game)
        if deal is None:
            faults.append('%s: no dealt game' % game)
        for n, row in enumerate(rows, 1):
            # SG holds the skat as dealt (SKAT the two cards put away).
            if deal and (frozenset(row.get('SG', '').split()), row.get('VH')) == deal:
                faults.append('row %d: the game of %s is entered' % (n, game))
    for fault in faults:
        print(fault)
    print('%s: %d rows, %s' % (path, len(rows), 'all complete games' if not faults else '%d faulty' % len(faults)))
    return 1 if faults else 0


if __name__ == '__main__':
    parser = argparse.ArgumentParser(description='Checks the rows of a score sheet.')
    parser.add_argument('sheet')
    parser.add_argument('--not-entered', metavar='RUNNING_GAME', action='append')
    arguments = parser.parse_args()
    sys.exit(main(arguments.sheet, arguments.not_entered))

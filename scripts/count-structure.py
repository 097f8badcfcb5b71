#!/usr/bin/env python3
"""Counts the shape of the classes in skat/, vordix/ and setup/.

Prints the classes with the most member functions, the classes with public
data (a plain record, a struct whose members are all public, and the named
data records are listed apart), where the table lock is taken by name and how often the windows ask
for the current table, and whether the table snapshot's constructors are
explicit (a snapshot is taken only where it is written out).

    python3 scripts/count-structure.py [--top N] [--records] [--limit N]

With --limit N it fails (exit 1) when a class declares more than N member
functions or a class that is neither a plain record nor a named data record
has public data.
Universal Ctags reads the sources (Debian's universal-ctags).
"""

import argparse
import collections
import json
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDERS = ["skat", "vordix", "setup"]
FUNCTION_KINDS = {"prototype", "function", "slot", "signal"}
# A public constant is no state: `static constexpr` or `static const`.
CONSTANT = re.compile(r"\bstatic\b[^;(]*\b(constexpr|const)\b|\b(constexpr|const)\b[^;(]*\bstatic\b")
# The size a class should stay under, unless --limit says otherwise.
MEMBER_FUNCTION_LIMIT = 60
SNAPSHOT_HEADER = "skat/ui/TableSnapshot.h"
# Data records whose fields are the data they carry (messages, action and game records, value tables, fixed names).
# SPIELKARTEN is the card state that saved games and messages carry field by field, like its core; the game
# flow's states change it only under the table's lock.
NAMED_RECORDS = {
    "BUBEN_TABELLE", "EIN_SPIEL", "FARBKARTEN_TABELLE", "KARTENSET_BESCHREIBUNG", "KARTENVERTEILUNG",
    "MailMessage", "PLAYER_AKTION", "ReportAttachments", "SKAT_KONSTANTEN", "SKAT_NETWORKMESSAGE",
    "SKAT_PATHS", "SKAT_VERSION", "SPIELART", "SPIELKARTEN", "SPIELKARTEN_CORE", "TRUMPFKARTEN_TABELLE", "VORDIX_AREA",
    "VORDIX_GRAPHICS_OBJECT", "VORDIX_LINE", "VORDIX_NETWORKMESSAGE", "VORDIX_TEXT",
}


def read_tags():
    command = ["ctags", "--output-format=json", "--c++-kinds=+p", "--fields=*", "--extras=-q",
               "--languages=C++", "--langmap=C++:+.h", "-R", "-o", "-"] + FOLDERS
    output = subprocess.run(command, cwd=ROOT, check=True, capture_output=True, text=True).stdout
    return [json.loads(line) for line in output.splitlines() if line.startswith("{")]


def full_name(tag):
    scope = tag.get("scope")
    return f"{scope}::{tag['name']}" if scope else tag["name"]


class TypeShape:
    def __init__(self, tag):
        self.name = full_name(tag)
        self.keyword = tag["kind"]
        self.path = tag["path"]
        self.first = tag["line"]
        self.last = tag.get("end", tag["line"])
        self.functions = 0
        self.public_data = []
        self.hidden_members = 0

    def holds(self, tag):
        return tag["path"] == self.path and self.first <= tag["line"] <= self.last

    def is_plain_record(self):
        return self.keyword == "struct" and self.hidden_members == 0

    def is_named_record(self):
        return self.name in NAMED_RECORDS


def shapes_of(tags):
    types = {}
    for tag in tags:
        if tag["kind"] in ("class", "struct"):
            shape = TypeShape(tag)
            types[(shape.name, shape.path, shape.first)] = shape
    by_name = collections.defaultdict(list)
    for shape in types.values():
        by_name[shape.name].append(shape)
    for tag in tags:
        if tag.get("scopeKind") not in ("class", "struct"):
            continue
        owner = next((s for s in by_name.get(tag["scope"], []) if s.holds(tag)), None)
        if owner is None:
            continue  # a definition outside the body
        access = tag.get("access", "public")
        if tag["kind"] in FUNCTION_KINDS:
            owner.functions += 1
        elif tag["kind"] == "member":
            if access != "public":
                owner.hidden_members += 1
            elif not CONSTANT.search(tag.get("pattern", "")):
                owner.public_data.append(tag["name"])
        if tag["kind"] in FUNCTION_KINDS and access != "public":
            owner.hidden_members += 1
    return sorted(types.values(), key=lambda s: (-s.functions, s.name))


def grep_count(pattern, folders, exclude=()):
    hits = []
    regex = re.compile(pattern)
    for folder in folders:
        for base, _, files in os.walk(os.path.join(ROOT, folder)):
            for name in files:
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(base, name), ROOT)
                if path in exclude:
                    continue
                with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        if regex.search(line):
                            hits.append(f"{path}:{number}")
    return hits


def implicit_snapshot_constructors():
    """The TableSnapshot constructors that convert silently (copies and moves aside)."""
    constructor = re.compile(r"^\s*(explicit\s+)?TableSnapshot\s*\(([^)]*)\)")
    sites = []
    with open(os.path.join(ROOT, SNAPSHOT_HEADER), encoding="utf-8") as header:
        for number, line in enumerate(header, 1):
            match = constructor.match(line)
            if not match or match.group(1):
                continue
            parameter = match.group(2).strip()
            if parameter and not re.fullmatch(r"(const\s+)?TableSnapshot\s*&{1,2}\s*\w*", parameter):
                sites.append(f"{SNAPSHOT_HEADER}:{number}")
    return sites


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--top", type=int, default=10)
    parser.add_argument("--records", action="store_true", help="list the plain records with public data")
    parser.add_argument("--limit", type=int, help="fail above this many member functions or on public data")
    args = parser.parse_args()

    shapes = shapes_of(read_tags())
    print("largest classes (member functions declared in the body):")
    for shape in shapes[:args.top]:
        print(f"  {shape.functions:4d}  {shape.name}  ({shape.path}:{shape.first})")
    limit = MEMBER_FUNCTION_LIMIT if args.limit is None else args.limit
    too_large = [s for s in shapes if s.functions > limit]
    print(f"classes over {limit} member functions: {len(too_large)}"
          + "".join(f"\n  {s.functions:4d}  {s.name}" for s in too_large))

    with_data = [s for s in shapes if s.public_data]
    records = [s for s in with_data if s.is_plain_record()]
    named = [s for s in with_data if s.is_named_record() and not s.is_plain_record()]
    offenders = [s for s in with_data if not s.is_plain_record() and not s.is_named_record()]
    print(f"classes with public data (not plain records): {len(offenders)}")
    for shape in sorted(offenders, key=lambda s: -len(s.public_data)):
        names = ", ".join(shape.public_data[:8]) + (", ..." if len(shape.public_data) > 8 else "")
        print(f"  {len(shape.public_data):3d}  {shape.name}  ({shape.path}:{shape.first}): {names}")
    print(f"named data records with public data: {len(named)}"
          + "".join(f"\n  {len(s.public_data):3d}  {s.name}  ({s.path}:{s.first})" for s in sorted(named, key=lambda s: s.name)))
    print(f"plain records with public data: {len(records)}")
    if args.records:
        for shape in sorted(records, key=lambda s: s.name):
            print(f"  {shape.name}  ({shape.path}:{shape.first})")

    lock_sites = grep_count(r"\btableLock\b", ["skat"])
    print(f"tableLock named: {len(lock_sites)} lines")
    for folder, count in sorted(collections.Counter(site.split("/")[1] for site in lock_sites).items()):
        print(f"  skat/{folder}: {count}")
    table_files = {"skat/engine/Skattisch.h", "skat/engine/Skattisch.cpp"}
    outside = [site for site in lock_sites if site.split(":")[0] not in table_files]
    print(f"tableLock outside the table's own files: {len(outside)}")
    table_uses = grep_count(r"\bcurrentTable\(", ["skat/ui"])
    print(f"currentTable() in skat/ui: {len(table_uses)} lines")
    implicit = implicit_snapshot_constructors()
    print(f"TableSnapshot constructors not explicit: {len(implicit)}"
          + "".join(f"\n  {site}" for site in implicit))

    if args.limit is not None:
        if too_large or offenders or implicit:
            print(f"FAIL: {len(too_large)} classes over {args.limit} member functions, "
                  f"{len(offenders)} with public data")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

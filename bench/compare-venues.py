#!/usr/bin/python3
"""Compares two venues' files table by table, for two builds of the same days.

    bench/compare-venues.py A/tessaron.db B/tessaron.db

The event log is compared in its order and every other table's rows sorted. Ids are new in each build, so each is
named by where the log first mentions it, and one that the log never mentions stands for any such id. It prints each
table that differs, with its first row that does, and ends with the count of tables that are the same.
"""
import re
import sqlite3
import sys

ID = re.compile(r"[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")


def tables_of(path):
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    names = {}
    for row in db.execute("SELECT * FROM order_events ORDER BY epoch, seq"):
        for value in row:
            if isinstance(value, str):
                for found in ID.findall(value):
                    names.setdefault(found, f"#{len(names)}")

    def named(value):
        if not isinstance(value, str):
            return value
        return ID.sub(lambda found: names.get(found.group(0), "#?"), value)

    tables = {}
    for (table,) in db.execute("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"):
        rows = [tuple(named(value) for value in row) for row in db.execute(f'SELECT * FROM "{table}"')]
        tables[table] = rows if table == "order_events" else sorted(rows, key=repr)
    return tables


def main():
    one, other = tables_of(sys.argv[1]), tables_of(sys.argv[2])
    same = 0
    for table in sorted(set(one) | set(other)):
        if one.get(table) == other.get(table):
            same += 1
        elif table not in one or table not in other:
            print(f"{table}: in one file only")
        else:
            differ = [(a, b) for a, b in zip(one[table], other[table]) if a != b]
            print(f"{table}: {len(one[table])} and {len(other[table])} rows, {len(differ)} differ; the first: {differ[:1]}")
    print(f"{same} of {len(set(one) | set(other))} tables the same")


main()

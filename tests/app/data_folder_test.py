"""The data folder holds customers' details and the staff's PIN hashes: no other account of the computer may read
it. A host started under the usual umask keeps every file and folder it makes to its owner, and closes the folder
that an earlier build left open, saying so once in its log."""

import os
import stat
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "lan"))
from headless_host import expect, headless_host  # noqa: E402

CLOSED_LINE = "to other accounts of this computer"


def open_to_others(folder):
    """Every entry of the tree that the group or others may use, with its mode."""
    found = []
    for entry in [folder] + [os.path.join(root, name) for root, dirs, files in os.walk(folder)
                             for name in dirs + files]:
        mode = os.lstat(entry).st_mode
        if not stat.S_ISLNK(mode) and mode & 0o077:
            found.append((os.path.relpath(entry, folder), oct(mode & 0o777)))
    return found


def closed_lines(folder):
    with open(os.path.join(folder, "logs", "tessaron.log"), encoding="utf-8") as log:
        return sum(CLOSED_LINE in line for line in log)


def use_the_venue(invoke):
    """Enough of a venue that the database, its journal, a backup and the secrets are all on the disk."""
    invoke("setup_master")
    invoke("staff_create", name="Ana", role="owner")
    invoke("create_backup", reason="manual")
    expect("a backup was taken", len(invoke("list_backups")), 1)


def main(program):
    os.umask(0o022)
    with tempfile.TemporaryDirectory() as parent:
        # A folder as an earlier build left it: open to everyone, with its log and a file of its own.
        folder = os.path.join(parent, "data")
        os.makedirs(os.path.join(folder, "logs"), mode=0o755)
        os.chmod(folder, 0o755)
        with open(os.path.join(folder, "logs", "tessaron.log"), "w", encoding="utf-8") as log:
            log.write("an earlier build's line\n")
        with open(os.path.join(folder, "device.json.old"), "w", encoding="utf-8") as kept:
            kept.write("{}")
        expect("the earlier build's folder is open to others", len(open_to_others(folder)), 4)

        with headless_host(program, folder) as invoke:
            use_the_venue(invoke)
            names = {name for root, dirs, files in os.walk(folder) for name in files}
            expect("the database and its journal are there",
                   {"tessaron.db", "tessaron.db-wal", "tessaron.db-shm"} <= names, True)
            expect("nothing is open to others while it runs", open_to_others(folder), [])
        expect("nothing is open to others once it has stopped", open_to_others(folder), [])
        expect("the log says once that the folder was closed", closed_lines(folder), 1)

        with headless_host(program, folder) as invoke:
            invoke("app_version")
        expect("a folder already closed is not reported again", closed_lines(folder), 1)

    # A folder that a new device starts in is closed from the first file on.
    with tempfile.TemporaryDirectory() as parent:
        os.chmod(parent, 0o755)
        with headless_host(program, os.path.join(parent, "data")) as invoke:
            use_the_venue(invoke)
            expect("a new device's folder is its owner's alone", open_to_others(invoke.data_dir), [])


if __name__ == "__main__":
    main(sys.argv[1])

#!/usr/bin/env python3
"""Packs a folder into a zip that depends on the files' contents and names alone.

Usage: reproducible-zip.py FOLDER OUTPUT.zip

The folder itself is the archive's one top folder. Members are sorted by name; every
member carries the time SOURCE_DATE_EPOCH names (the last commit's, from the caller),
or 1980-01-01, the earliest a zip can hold, when it is not set; the modes are 755 for
folders and executables and 644 for the rest; no owner, no extra fields. Two builds
of one commit thus give the same bytes.
"""
import os
import stat
import sys
import time
import zipfile

ZIP_EARLIEST = (1980, 1, 1, 0, 0, 0)


def member_time():
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    if not epoch:
        return ZIP_EARLIEST
    stamp = time.gmtime(int(epoch))[:6]
    return max(stamp, ZIP_EARLIEST)


def member(name, mode):
    info = zipfile.ZipInfo(name, date_time=member_time())
    info.create_system = 3  # Unix, so that the modes below are read
    info.external_attr = mode << 16
    return info


def members(folder):
    """(name in the archive, path on disk) of the folder and everything in it, sorted."""
    top = os.path.basename(os.path.normpath(folder))
    found = [(top + "/", folder)]
    for directory, folders, files in os.walk(folder):
        relative = os.path.relpath(directory, os.path.dirname(os.path.normpath(folder)))
        found += [(f"{relative}/{name}/", os.path.join(directory, name)) for name in folders]
        found += [(f"{relative}/{name}", os.path.join(directory, name)) for name in files]
    return sorted(found)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: reproducible-zip.py FOLDER OUTPUT.zip")
    folder, output = sys.argv[1], sys.argv[2]
    partial = output + ".partial"
    with zipfile.ZipFile(partial, "w", compression=zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for name, path in members(folder):
            if name.endswith("/"):
                archive.writestr(member(name, stat.S_IFDIR | 0o755), b"")
                continue
            executable = os.stat(path).st_mode & stat.S_IXUSR
            info = member(name, stat.S_IFREG | (0o755 if executable else 0o644))
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as source:
                archive.writestr(info, source.read(), compresslevel=9)
    os.replace(partial, output)


if __name__ == "__main__":
    main()

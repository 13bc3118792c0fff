#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Makes FOLDER as an ext4 folder that once held thousands of entries and now holds a few:
# filled, emptied, and given the entries chosen by their hash so that, of RANGES ranges
# of hashes (the read-ahead's), the first holds one icon, the last one icon and three
# folders, and those between hold nothing. Prints "indexed" or "not indexed".
# Usage: shrunk_folder.py FOLDER RANGES
import ctypes
import os
import struct
import sys

FILL = 3000
POSITIONS_END = 1 << 63
libc = ctypes.CDLL(None, use_errno=True)
SYS_GETDENTS64 = 217  # x86-64


def places(folder):
    """Each entry's name and position as one pass reads it: the position reported before it."""
    fd = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
    buffer = ctypes.create_string_buffer(1 << 20)
    found, position = [], 0
    try:
        while True:
            got = libc.syscall(SYS_GETDENTS64, fd, buffer, len(buffer))
            if got < 0:
                raise OSError(ctypes.get_errno(), "getdents64")
            if got == 0:
                return found
            at = 0
            while at < got:
                _, offset, length = struct.unpack_from("<QqH", buffer, at)
                name = buffer.raw[at + 19:at + length].split(b"\0", 1)[0].decode()
                found.append((name, position))
                position = offset
                at += length
    finally:
        os.close(fd)


def range_of(position, ranges):
    step = POSITIONS_END // ranges
    return min(position // step, ranges - 1)


folder, ranges = sys.argv[1], int(sys.argv[2])
os.mkdir(folder)
for i in range(FILL):
    open(os.path.join(folder, f"icono{i}.ico" if i % 2 == 0 else f"carpeta{i}"), "w").close()
filled = [(n, p) for n, p in places(folder) if not n.startswith(".")]
wanted = {0: {"icon": 1}, ranges - 1: {"icon": 1, "folder": 3}}
if ranges == 1:
    wanted = {0: {"icon": 2, "folder": 3}}
chosen = []
for name, position in filled:
    kind = "icon" if name.endswith(".ico") else "folder"
    left = wanted.get(range_of(position, ranges), {})
    if left.get(kind, 0) > 0:
        left[kind] -= 1
        chosen.append((name, kind))
for name, _ in filled:
    os.unlink(os.path.join(folder, name))
for name, kind in chosen:
    path = os.path.join(folder, name)
    os.mkdir(path) if kind == "folder" else open(path, "w").close()
flags = os.popen(f"lsattr -d '{folder}'").read().split()[0]
print("indexed" if "I" in flags else "not indexed")

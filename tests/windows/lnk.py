#!/usr/bin/python3
"""Prints what a Windows shortcut (.lnk) starts: the target path, the working
folder, the arguments and the icon, one `key=value` line each. Reads the
fields of the Shell Link format that an installer's shortcut carries; the
target comes from the link's LinkInfo (the local path), not from its ID list.
    lnk.py FILE.lnk"""

import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH = 0x1, 0x2, 0x4, 0x8
HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION, IS_UNICODE = 0x10, 0x20, 0x40, 0x80
LINK_CLSID = bytes.fromhex("0114020000000000c000000000000046")


def c_string(data, at, wide):
    if wide:
        end = at
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[at:end].decode("utf-16-le")
    return data[at:data.index(b"\0", at)].decode("cp1252")


def parse(data):
    size, clsid, flags = struct.unpack_from("<I16sI", data, 0)
    if size != 0x4C or clsid != LINK_CLSID:
        raise ValueError("not a shell link")
    icon_index, = struct.unpack_from("<i", data, 56)
    at = 0x4C
    if flags & HAS_ID_LIST:
        id_size, = struct.unpack_from("<H", data, at)
        at += 2 + id_size
    fields = {"icon_index": str(icon_index)}
    if flags & HAS_LINK_INFO:
        info_size, header_size, info_flags, _, base_off, _, suffix_off = \
            struct.unpack_from("<7I", data, at)
        if info_flags & 1:  # VolumeIDAndLocalBasePath
            if header_size >= 0x24:
                base_u, suffix_u = struct.unpack_from("<2I", data, at + 28)
                target = c_string(data, at + base_u, True) + c_string(data, at + suffix_u, True)
            else:
                target = c_string(data, at + base_off, False) + c_string(data, at + suffix_off, False)
            fields["target"] = target
        at += info_size
    wide = bool(flags & IS_UNICODE)
    for bit, name in ((HAS_NAME, "name"), (HAS_RELATIVE_PATH, "relative_path"),
                      (HAS_WORKING_DIR, "working_dir"), (HAS_ARGUMENTS, "arguments"),
                      (HAS_ICON_LOCATION, "icon")):
        if flags & bit:
            count, = struct.unpack_from("<H", data, at)
            at += 2
            length = count * 2 if wide else count
            raw = data[at:at + length]
            # Some writers count the terminating zero as well.
            text = raw.decode("utf-16-le") if wide else raw.decode("cp1252")
            fields[name] = text.rstrip("\0")
            at += length
    return fields


def main():
    with open(sys.argv[1], "rb") as f:
        fields = parse(f.read())
    for key in sorted(fields):
        print(f"{key}={fields[key]}")


if __name__ == "__main__":
    main()

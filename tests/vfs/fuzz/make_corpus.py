#!/usr/bin/env python3
"""Writes the corpus of small archives, most of them broken, to tests/vfs/data/corpus.

The replay tests run every file there through the reader; the fuzz target starts from them.
The XOR key and scramble table below are the reader's built-in defaults (vfs/FilterSettings.cpp).
"""
import lzma
import os
import struct

KEY = b"Brine&Salt!"
TABLE = bytes([0x5a, 0xc3, 0x17, 0x8e, 0x2b, 0xf4, 0x69, 0xd0, 0x3c, 0xa5, 0x71, 0x0e, 0xb9, 0x46, 0xe2, 0x9d])
LZMA_ID = bytes.fromhex("dbef38096e3cde48913f875007b8411b")
XOR_ID = bytes.fromhex("d1c3d32160674646836c82b954d754e8")


def entry(name, is_dir, size, offset):
    return name.ljust(35, b"\0")[:35] + bytes([1 if is_dir else 0]) + b"\0" * 4 + struct.pack("<II", size, offset)


def tree(members):
    """Root, folder "menu" holding the members; returns (directory, data)."""
    data = b""
    files = []
    for name, body in members:
        files.append(entry(name, False, len(body), len(data)))
        data += body
    directory = entry(b"", True, 1, 1) + entry(b"menu", True, len(files), 2) + b"".join(files)
    return directory, data


def archive(directory, data, filter_id=None, params=b"", dir_size=None):
    block = filter_id + struct.pack("<I", len(params)) + params if filter_id else b""
    size = len(directory) if dir_size is None else dir_size
    header = b"MelkVFS\0" + struct.pack("<IIII", 24 + len(block), size, 1 if filter_id else 0, 0)
    return header + block + directory + data


def xor(body, key=KEY):
    return bytes(b ^ key[i % len(key)] for i, b in enumerate(body))


def lz(body, size=None):
    stream = bytearray(lzma.compress(body, format=lzma.FORMAT_ALONE, filters=[{"id": lzma.FILTER_LZMA1, "dict_size": 4096}]))
    stream[5:13] = struct.pack("<Q", len(body) if size is None else size)
    return bytes(stream)


def scrambled(plain):
    return bytes(b ^ TABLE[i % 16] for i, b in enumerate(plain))


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "corpus")
    os.makedirs(out, exist_ok=True)
    members = [(b"bg.dds", b"background " * 20), (b"shot.ogg", b"OggS" + bytes(range(60))), (b"empty.x", b"")]
    directory, data = tree(members)
    lz_members = [(n, lz(b)) if n.endswith(b".dds") else (n, b) for n, b in members]
    lz_dir, lz_data = tree(lz_members)
    ext_list = scrambled(b"sdd\0")  # "dds" with no final empty string
    cases = {
        "valid_plain": archive(directory, data),
        "valid_xor": archive(xor(directory), b"".join(xor(b) for _, b in members), XOR_ID),
        "valid_lzma": archive(lz(lz_dir), lz_data, LZMA_ID, scrambled(b"sdd\0\0")),
        "list_unterminated": archive(lz(lz_dir), lz_data, LZMA_ID, ext_list),
        "header_short": b"MelkVFS\0\x18\0\0",
        "magic_other": b"MelkVFs\0" + archive(directory, data)[8:],
        "dir_past_end": archive(directory, data, dir_size=len(directory) + len(data) + 1),
        "dir_offset_huge": b"MelkVFS\0" + struct.pack("<IIII", 0xFFFFFF00, 0x200, 0, 0) + directory,
        "member_past_end": archive(*tree([(b"bg.dds", b"abc")]))[:-1],
        "member_offset_wraps": archive(directory[:96] + entry(b"a", False, 0x20, 0xFFFFFFF0) + directory[144:], data),
        "child_run_past": archive(entry(b"", True, 5, 1) + directory[48:], data),
        "child_count_wraps": archive(entry(b"", True, 0xFFFFFFFF, 1) + directory[48:], data),
        "child_run_root": archive(entry(b"", True, 1, 0) + directory[48:], data),
        "child_run_loops": archive(directory[:48] + entry(b"menu", True, 2, 1) + directory[96:], data),
        "name_unterminated": archive(directory[:96] + b"n" * 35 + directory[131:], data),
        "root_is_file": archive(entry(b"", False, 1, 1) + directory[48:], data),
        "filter_unknown": archive(directory, data, bytes(16), b"\1\2"),
        "params_past_end": archive(directory, data, LZMA_ID)[:40] + struct.pack("<I", 0x7FFFFFFF) + directory,
        "xor_wrong_key": archive(xor(directory, b"wrong"), data, XOR_ID),
        "lzma_dir_short": archive(lz(directory)[:12], b"", LZMA_ID),
        "lzma_dir_huge": archive(lz(directory, 0xFFFFFFF0), data, LZMA_ID),
        "lzma_dir_unknown_size": archive(lz(directory, 0xFFFFFFFFFFFFFFFF), data, LZMA_ID),
        "lzma_dir_truncated": archive(lz(directory)[:30], b"", LZMA_ID),
        "lzma_dir_props_225": archive(b"\xe1" + lz(directory)[1:], data, LZMA_ID),
        "lzma_dir_dict_huge": archive(lz(directory)[:1] + b"\xff\xff\xff\xff" + lz(directory)[5:], data, LZMA_ID),
        "lzma_member_truncated": archive(lz(tree([(b"bg.dds", lz(b"x" * 5000)[:20])])[0]), tree([(b"bg.dds", lz(b"x" * 5000)[:20])])[1], LZMA_ID),
        "lzma_member_short": archive(lz(tree([(b"bg.dds", b"\x5d\0\0")])[0]), b"\x5d\0\0", LZMA_ID),
        "lzma_member_oversize": archive(lz(tree([(b"bg.dds", lz(b"y" * 100, 0x7FFFFFFF))])[0]),
                                        lz(b"y" * 100, 0x7FFFFFFF), LZMA_ID),
    }
    for name, body in cases.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(body)


if __name__ == "__main__":
    main()

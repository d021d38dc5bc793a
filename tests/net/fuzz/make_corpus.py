#!/usr/bin/env python3
"""Writes the seed corpora of a peer's bytes to tests/net/data/corpus/{wire,packet,message}.

The replay tests run every file there through its reader; the fuzz targets start from them.
The files named by a hash beside these seeds are inputs the fuzz targets found new paths with
(added by -merge=1); this script leaves them alone.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "corpus")

APP = bytes.fromhex("57684a98a78b574284a30f10de58ce78")
INSTANCE = bytes(range(16))
JOIN, JOIN_OK, REFUSED, CREATE, PLAYER_ID, DESTROY, DATA, KEEPALIVE = range(1, 9)


def frame(kind, body, length=None):
    return struct.pack("<IB", len(body) if length is None else length, kind) + body


def name(text, length=None):
    return bytes([len(text) if length is None else length]) + text


def player(request, pid, short, long=None):
    return struct.pack("<III", request, pid, 0) + name(short) + bytes([long is not None]) + name(long or b"")


def session(title):
    return INSTANCE + APP + struct.pack("<II", 0x40, 2) + name(title)


def reply(title, port=23451, length=None):
    return (struct.pack("<II", 0x31535742, 77) + INSTANCE + APP + struct.pack("<IIIH", 0x40, 2, 1, port)
            + name(title, length) + bytes(16))


def fleet_packet(player_name=b"Ann", nation=3, ships=None):
    ships = ships or [[0, 10, 20, 30], [2, 3, 4], [6, 7, 8], [22, 23], [25, 26], [28, 29], [42], [44], [46], [48]]
    body = player_name[:31].ljust(31, b"\0") + bytes([nation])
    for cells in ships:
        body += bytes([len(cells)]) + bytes(cells)
    return body


def user(hash_, payload):
    return bytes([0, 0xFF, 0xFF]) + struct.pack("<I", hash_) + payload + bytes(4)


def hash_name(text):
    h, s = 0, 0
    for c in reversed(text.encode()):
        v = c - 256 if c >= 0x80 else c
        h ^= (v << s) & 0xFFFFFFFF
        s = (s + 5) & 31
    return h


def create_player_message(short, long=None):
    # The 64-bit layout: type, player type, id, current players, data pointer, data size, the name
    # (size, flags, two pointers), parent, flags; the names behind it.
    block = struct.pack("<IIII", 3, 1, 0x101, 2) + bytes(8) + struct.pack("<II", 0, 0)
    block += struct.pack("<II", 16, 0) + bytes(16) + struct.pack("<II", 0, 0)
    names = short + b"\0" + ((long + b"\0") if long is not None else b"")
    long_at = 64 + len(short) + 1 if long is not None else 0xFF
    return bytes([1, 64, long_at]) + block + names


ships = [[0, 10, 20, 30], [2, 3, 4], [6, 7, 8], [22, 23], [25, 26], [28, 29], [42], [44], [46], [48]]
corpora = {
    "wire": {
        "join": frame(JOIN, INSTANCE),
        "join_ok": frame(JOIN_OK, session(b"Harbour")),
        "create_player": frame(CREATE, player(1, 0, b"Bert")),
        "create_player_long_name": frame(CREATE, player(0, 0x100, b"Anna", b"Anna Long")),
        "player_id": frame(PLAYER_ID, struct.pack("<II", 1, 0x101)),
        "destroy": frame(DESTROY, struct.pack("<I", 0x101)),
        "data": frame(DATA, struct.pack("<II", 0x101, 0x100) + struct.pack("<I", 0x976051E2) + bytes(4)),
        "keepalive_refused": frame(KEEPALIVE, b"") + frame(REFUSED, b""),
        "several": frame(JOIN, INSTANCE) + frame(CREATE, player(1, 0, b"B")) + frame(DATA, bytes(8)),
        "length_huge": frame(JOIN, b"", 0xFFFFFFF0),
        "cut_short": frame(JOIN_OK, session(b"Harbour"))[:-3],
        "name_past_end": frame(CREATE, struct.pack("<III", 1, 0, 0) + name(b"abc", 200)),
        "unknown_type": frame(99, b"xyz"),
        "enum_request": struct.pack("<I", 0x31455742) + APP + struct.pack("<I", 77),
        "enum_reply": reply(b"Harbour"),
        "enum_reply_name_long": reply(b"n" * 65),
        "enum_reply_no_port": reply(b"Harbour", port=0),
    },
    "packet": {
        "standard": fleet_packet(),
        "name_30": fleet_packet(b"N" * 30),
        "name_unterminated": fleet_packet(b"N" * 31),
        "name_odd_bytes": fleet_packet(b"\x01A\xffB"),
        "nation_6": fleet_packet(nation=6),
        "length_0": fleet_packet(ships=[[]] + ships[1:]),
        "length_5": fleet_packet(ships=[[0, 10, 20, 30, 40]] + ships[1:]),
        "cell_100": fleet_packet(ships=ships[:9] + [[100]]),
        "touching": fleet_packet(ships=ships[:9] + [[31]]),
        "diagonal": fleet_packet(ships=[[0, 11, 22, 33]] + ships[1:]),
        "short": fleet_packet()[:61],
        "long": fleet_packet() + b"\0",
    },
    "message": {
        "accepted_by_server": user(0x976051E2, b""),
        "before_game_info": user(0x3F10A69C, fleet_packet()),
        "too_short": bytes([0, 0xFF, 0xFF]) + struct.pack("<I", 0x976051E2) + bytes(3),
        "unknown_name": user(hash_name("Harbour.Unknown"), b"\1\2"),
        "create_player": create_player_message(b"Bert"),
        "create_player_long_name": create_player_message(b"Anna", b"Anna Long"),
        "create_player_cut": create_player_message(b"Bert")[:40],
        "destroy_player": bytes([1, 0xFF, 0xFF]) + struct.pack("<III", 5, 1, 0x101),
        "session_lost": bytes([1, 0xFF, 0xFF]) + struct.pack("<I", 0x31),
    },
}

for reader, files in corpora.items():
    folder = os.path.join(OUT, reader)
    os.makedirs(folder, exist_ok=True)
    for file_name, data in files.items():
        with open(os.path.join(folder, file_name), "wb") as f:
            f.write(data)

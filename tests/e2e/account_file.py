"""An account file's bytes as the program writes them, for the end-to-end runs to hold the
files they leave against: the 128-byte header and 128-byte entries, numbers little-endian."""
import datetime
import struct


def dated(record, text):
    """Puts the day text (YYYYMMDD), its year and its day of year into an entry's fields."""
    d = datetime.date(int(text[:4]), int(text[4:6]), int(text[6:]))
    record[2:10] = text.encode()
    record[11:13] = d.year.to_bytes(2, "little")
    record[13:15] = d.timetuple().tm_yday.to_bytes(2, "little")


def entry(mark, day, number, description, payment, deposit):
    r = bytearray(128)
    r[0:1] = mark.encode()
    dated(r, day)
    r[15:15 + len(number)] = number.encode()
    r[20:22] = (int(number) if number else 0).to_bytes(2, "little")
    r[22:22 + len(description)] = description.encode()
    r[112:120] = struct.pack("<d", payment)
    r[120:128] = struct.pack("<d", deposit)
    return r


def header(name, balance, statement_day):
    """The header of an account made from a statement of balance on statement_day."""
    h = bytearray(128)
    h[0] = 0xFE
    h[2:2 + len(name) + 1] = name.encode() + b"\0"
    h[91:99] = struct.pack("<d", balance)
    # The header's date, year and day of year are laid out as an entry's, from byte 99 on.
    d = bytearray(128)
    dated(d, statement_day)
    h[99:112] = d[2:15]
    return h

#!/usr/bin/env python3
"""Writes account files byte for byte from the layout of the format, independently of the
program's code: a 128-byte header (254, 0, the name, the statement balance as a double at
byte 91, its date text, year and day of year), then one 128-byte record per entry.

Usage: make_account.py fixture OUT      the small account the export tests compare
       make_account.py large N OUT      N entries for the benchmark (one a day from 1980)
"""
import datetime
import struct
import sys


def header(name, balance, date):
    day = datetime.date(int(date[:4]), int(date[4:6]), int(date[6:]))
    data = b"\xfe\x00" + name.ljust(89, b"\0") + struct.pack("<d", balance)
    data += date.encode() + b"\0" + struct.pack("<HH", day.year, day.timetuple().tm_yday)
    return data + bytes(16)


def record(mark=b"", date="", number=b"", description=b"", payment=0.0, deposit=0.0):
    if date:
        try:
            day = datetime.date(int(date[:4]), int(date[4:6]), int(date[6:]))
            year, yday = day.year, day.timetuple().tm_yday
        except ValueError:  # a damaged date for the tests: its year, no day
            year, yday = int(date[:4]), 0
    else:
        year = yday = 0
    value = int(number) if number.strip(b"-").isdigit() else 0
    data = mark.ljust(2, b"\0") + date.encode().ljust(9, b"\0") + struct.pack("<HH", year, yday)
    data += number.ljust(5, b"\0") + struct.pack("<H", value & 0xFFFF) + description.ljust(90, b"\0")
    data += struct.pack("<dd", payment, deposit)
    assert len(data) == 128
    return data


# Windows-1252 texts: 0xE9 is e with an acute accent, 0x96 an en dash, 0x80 the euro sign.
FIXTURE = [
    record(b"R", "20040101", b"", b"OPENING BALANCE", deposit=1234.56),
    record(b"R", "20040105", b"101", b'Grocer\'s, "Fine" Foods', payment=45.10),
    record(b"", "20040110", b"", b"ATM <cash> & fees", payment=60.00),
    record(b"", "20040115", b"", b"Salary \x96 January \x80", deposit=2000.00),
    record(b"", "20040120", b"102", b"A description that is much longer than thirty-two characters",
           payment=120.25),
    record(b"", "20040121", b"", b"Coffee", payment=3.50),
    record(b"", "20040121", b"", b"Coffee", payment=3.50),
    record(),  # the empty entry the register adds at the end
]


def large(count):
    out = [header(b"Large", 1000.0, "19800101")]
    start = datetime.date(1980, 1, 1)
    for i in range(count):
        day = (start + datetime.timedelta(days=i // 3)).strftime("%Y%m%d")
        if i % 5 == 0:
            out.append(record(b"R" if i % 2 else b"", day, b"%d" % (1000 + i % 9000), b"Check %d" % i,
                              payment=(i % 997) + 0.25))
        else:
            out.append(record(b"", day, b"", b"Deposit %d" % i, deposit=(i % 89) + 0.5))
    return b"".join(out)


def main(argv):
    if argv[1] == "fixture":
        data = header(b"Household caf\xe9", 1234.56, "20040101") + b"".join(FIXTURE)
        target = argv[2]
    else:
        data = large(int(argv[2]))
        target = argv[3]
    with open(target, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main(sys.argv)

#!/usr/bin/env python3
"""Point-of-sale stand-in: writes POLE.DAT the way the till does, for the demo folder and tests.

POLE.DAT is four records of 20 bytes (record n at byte (n - 1) * 20), numbers little-endian:
  record 1  bytes 1-20   first text of the sale line
  record 2  bytes 1-20   second text; its byte 16 is also the kind of line
                         (0 clears the label, 1 discount, 2 price change, other keeps it)
  record 3  bytes 19-20  change counter, signed 16-bit: the display redraws the line when it moves
  record 4  bytes 1-2    scale, signed 16-bit (1: amounts in hundredths, 100: whole units)
            bytes 3-14   net sales, tax, total sales, signed 32-bit each
            byte 15      show flag: "1" draws the totals row

The display holds the file open, so the file is written in place and never truncated, each record
with one write, and the counter last so that the display never sees a new counter before the
texts it belongs to.

  pos-standin.py set --file POLE.DAT --text1 "BREAD" --text2 "2.49" --kind 0 \
      --scale 1 --net 249 --tax 0 --total 249 --show 1
  pos-standin.py demo --file POLE.DAT --interval 2 [--count N]
"""

import argparse
import os
import struct
import sys
import time

RECORD = 20
RECORDS = 4


def read_records(fd):
    data = os.pread(fd, RECORD * RECORDS, 0)
    data = data + bytes(RECORD * RECORDS - len(data))
    return [bytearray(data[i * RECORD:(i + 1) * RECORD]) for i in range(RECORDS)]


def write_record(fd, number, record):
    assert len(record) == RECORD
    if os.pwrite(fd, bytes(record), (number - 1) * RECORD) != RECORD:
        raise OSError("short write of record %d" % number)


def text_bytes(text):
    raw = text.encode("cp437", errors="replace")
    return bytearray(raw[:RECORD].ljust(RECORD, b" "))


def int16(value, name):
    if not -32768 <= value <= 32767:
        raise ValueError("%s %d does not fit in 16 bits" % (name, value))
    return value


def int32(value, name):
    if not -2147483648 <= value <= 2147483647:
        raise ValueError("%s %d does not fit in 32 bits" % (name, value))
    return value


class PoleFile:
    """POLE.DAT opened for reading and writing, created when missing, never shortened."""

    def __init__(self, path):
        self.fd = os.open(path, os.O_RDWR | os.O_CREAT, 0o666)

    def close(self):
        os.close(self.fd)

    def change(self, text1=None, text2=None, kind=None, scale=None, net=None, tax=None,
               total=None, show=None, counter=None, bump=True):
        """One change of the sale: the given fields are written, the rest kept."""
        records = read_records(self.fd)
        if text1 is not None:
            records[0] = text_bytes(text1)
            write_record(self.fd, 1, records[0])
        if text2 is not None or kind is not None:
            if text2 is not None:
                records[1] = text_bytes(text2)
            if kind is not None:
                if not 0 <= kind <= 255:
                    raise ValueError("kind %d is not a byte" % kind)
                records[1][15] = kind
            write_record(self.fd, 2, records[1])
        if any(v is not None for v in (scale, net, tax, total, show)):
            rec = records[3]
            if scale is not None:
                rec[0:2] = struct.pack("<h", int16(scale, "scale"))
            for first, value, name in ((2, net, "net"), (6, tax, "tax"), (10, total, "total")):
                if value is not None:
                    rec[first:first + 4] = struct.pack("<i", int32(value, name))
            if show is not None:
                flag = show.encode("latin-1")
                if len(flag) != 1:
                    raise ValueError("the show flag is one character")
                rec[14] = flag[0]
            write_record(self.fd, 4, rec)
        if counter is not None or bump:
            rec = records[2]
            if counter is None:
                old = struct.unpack("<h", bytes(rec[18:20]))[0]
                counter = (old + 1 + 32768) % 65536 - 32768
            rec[18:20] = struct.pack("<h", int16(counter, "counter"))
            write_record(self.fd, 3, rec)
        return counter


def price_text(cents, kind):
    """Second text: the price right-aligned in 14 places and a space, then the kind byte (the
    display prints it as a character too), then 4 spaces."""
    amount = "%.2f" % (cents / 100.0)
    return amount.rjust(14)[:14] + " " + chr(kind) + "    "


# Second texts stay within 15 characters: byte 16 is the kind. First texts stay within 16: the
# till starts them with four blanks, since the display's label row covers the top of the first
# four characters of the enlarged line.
# One shop's afternoon: (description, cents, kind). A kind-1 line is a discount on the sale, a
# kind-2 line a price change of the item before it.
SALES = [
    [("MILK 2L", 219, 0), ("WHOLEMEAL BREAD", 289, 0), ("FREE RANGE EGGS", 450, 0),
     ("CHEDDAR 400G", 525, 0), ("MEMBER DISC 5%", -74, 1)],
    [("COFFEE BEANS 1KG", 1899, 0), ("PRICE MATCH", -300, 2), ("BANANAS 1.2KG", 238, 0),
     ("DISH SOAP", 349, 0)],
    [("NEWSPAPER", 250, 0), ("CHOCOLATE BAR", 199, 0), ("2 FOR 1 CHOC", -199, 1),
     ("ORANGE JUICE 1L", 375, 0), ("RICE 2KG", 599, 0), ("TOMATOES 500G", 279, 0)],
]
TAX_RATE = 0.07


def demo(pole, interval, count, scale):
    """Rings up the sales in turn, one change per interval, forever or for count changes."""
    written = 0

    def step(**fields):
        nonlocal written
        if count is not None and written >= count:
            raise StopIteration
        if "text1" in fields:
            fields["text1"] = "    " + fields["text1"]
        pole.change(**fields)
        written += 1
        time.sleep(interval)

    def stored(cents):
        # The display shows stored / 100 * scale, so the file holds cents / scale.
        return int(round(cents / scale)) if scale else cents

    try:
        while True:
            for sale in SALES:
                net = 0
                step(text1="WELCOME", text2="NEXT CUSTOMER", kind=0, scale=scale, net=0,
                     tax=0, total=0, show="1")
                for name, cents, kind in sale:
                    net += cents
                    tax = int(round(net * TAX_RATE))
                    step(text1=name, text2=price_text(cents, kind), kind=kind, scale=scale,
                         net=stored(net), tax=stored(tax), total=stored(net + tax), show="1")
                tax = int(round(net * TAX_RATE))
                step(text1="TOTAL TO PAY", text2=price_text(net + tax, 0), kind=0)
                step(text1="THANK YOU", text2="COME AGAIN", kind=0, show="0")
    except StopIteration:
        pass
    except KeyboardInterrupt:
        pass


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = parser.add_subparsers(dest="command", required=True)

    s = sub.add_parser("set", help="write one change (bumps the counter)")
    s.add_argument("--file", default="POLE.DAT")
    s.add_argument("--text1")
    s.add_argument("--text2")
    s.add_argument("--kind", type=int, help="byte 16 of record 2")
    s.add_argument("--scale", type=int)
    s.add_argument("--net", type=int)
    s.add_argument("--tax", type=int)
    s.add_argument("--total", type=int)
    s.add_argument("--show", help='show flag character ("1" shows the totals)')
    s.add_argument("--counter", type=int, help="write this counter instead of bumping it")
    s.add_argument("--keep-counter", action="store_true", help="leave the counter as it is")

    d = sub.add_parser("demo", help="ring up a timed sequence of sales")
    d.add_argument("--file", default="POLE.DAT")
    d.add_argument("--interval", type=float, default=2.0)
    d.add_argument("--count", type=int, help="stop after this many changes")
    d.add_argument("--scale", type=int, default=1)

    args = parser.parse_args(argv)
    pole = PoleFile(args.file)
    try:
        if args.command == "set":
            counter = pole.change(text1=args.text1, text2=args.text2, kind=args.kind,
                                  scale=args.scale, net=args.net, tax=args.tax, total=args.total,
                                  show=args.show, counter=args.counter,
                                  bump=not args.keep_counter)
            if counter is not None:
                print("counter %d" % counter)
        else:
            demo(pole, args.interval, args.count, args.scale)
    except ValueError as e:
        print("pos-standin.py: %s" % e, file=sys.stderr)
        return 2
    finally:
        pole.close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/python3
"""Cases for the UTF conversions, judged by Python's strict codecs.

  utf_cases.py utf8    lines "<UTF-8 bytes> : <UTF-16 units>" or "<UTF-8 bytes> : -" when invalid
  utf_cases.py utf16   lines "<UTF-16 units> : <UTF-8 bytes>" or "<UTF-16 units> : -" when invalid
"""
import itertools
import sys

FOLLOWERS = [0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xF0]
UNITS = [0x41, 0x7F, 0x80, 0x7FF, 0x800, 0xD7FF, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xE000, 0xFFFD,
         0xFFFF]


def hexes(values):
    return " ".join("%X" % v for v in values)


def utf8_cases():
    for lead in range(0x80, 0x100):
        for count in range(0, 4):
            for followers in itertools.product(FOLLOWERS, repeat=count):
                data = bytes([0x61, lead, *followers])
                try:
                    units = data.decode("utf-8").encode("utf-16-le")
                    result = hexes(int.from_bytes(units[i:i + 2], "little")
                                   for i in range(0, len(units), 2))
                except UnicodeDecodeError:
                    result = "-"
                print("%s : %s" % (hexes(data), result))


def utf16_cases():
    for count in range(1, 4):
        for units in itertools.product(UNITS, repeat=count):
            data = b"".join(u.to_bytes(2, "little") for u in units)
            try:
                result = hexes(data.decode("utf-16-le").encode("utf-8"))
            except UnicodeDecodeError:
                result = "-"
            print("%s : %s" % (hexes(units), result))


if __name__ == "__main__":
    {"utf8": utf8_cases, "utf16": utf16_cases}[sys.argv[1]]()

#!/usr/bin/env python3
"""Writes the seed corpora of the filter fuzz targets into filters/fuzz/corpus/TARGET/.

Each seed is the target's parameter bytes followed by real stream data: zlib's deflate, cjpeg's
JPEG files, libtiff's fax strips (ppm2tiff, tiffcp) and Python's base64 and binascii encodings.
Deterministic: running it again writes the same files."""

import base64
import binascii
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "filters", "fuzz", "corpus")


def samples():
    rng = random.Random(19)
    text = b"BT /F1 12 Tf 72 712 Td (A line of page text) Tj ET\n" * 6
    return [
        b"",
        b"x",
        b"%PDF stream data\r\n",
        bytes(range(256)),
        text,
        bytes(rng.randrange(256) for _ in range(300)),
        b"\0" * 200 + b"\xff" * 90 + b"ab" * 40,
    ]


def write(target, seeds):
    folder = os.path.join(ROOT, target)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for i, seed in enumerate(seeds):
        with open(os.path.join(folder, "seed-%02d" % i), "wb") as f:
            f.write(seed)


def sizes(i):
    # The in and out buffer size bytes in front of a seed: small, odd and large buffers.
    return bytes([(1, 7, 63, 255, 0)[i % 5], (0, 3, 64, 200, 9)[i % 5]])


def run_length(data):
    out = bytearray()
    i = 0
    while i < len(data):
        run = 1
        while i + run < len(data) and run < 128 and data[i + run] == data[i]:
            run += 1
        if run > 1:
            out += bytes([257 - run, data[i]])
            i += run
            continue
        literal = data[i : i + 128]
        out += bytes([len(literal) - 1]) + literal
        i += len(literal)
    return bytes(out) + b"\x80"


def png_predicted(data, columns, colors):
    row = columns * colors
    out = bytearray()
    previous = bytes(row)
    for start in range(0, len(data) - row + 1, row):
        line = data[start : start + row]
        tag = (start // row) % 5
        coded = bytearray()
        for x in range(row):
            left = line[x - colors] if x >= colors else 0
            up = previous[x]
            upleft = previous[x - colors] if x >= colors else 0
            guess = (0, left, up, (left + up) // 2)[tag] if tag < 4 else paeth(left, up, upleft)
            coded.append((line[x] - guess) & 0xFF)
        out += bytes([tag]) + coded
        previous = line
    return bytes(out)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def bilevel(width, height, seed):
    rng = random.Random(seed)
    rows = bytearray()
    for y in range(height):
        for x in range((width + 7) // 8):
            kind = y % 4
            rows.append((0, 0xFF, rng.randrange(256), 0x0F if x % 3 else 0xF0)[kind])
    return bytes(rows)


def tiff_strip(path):
    with open(path, "rb") as f:
        data = f.read()
    order = "<" if data[:2] == b"II" else ">"
    (ifd,) = struct.unpack(order + "I", data[4:8])
    (count,) = struct.unpack(order + "H", data[ifd : ifd + 2])
    fields = {}
    for i in range(count):
        entry = data[ifd + 2 + 12 * i : ifd + 14 + 12 * i]
        tag, kind, n = struct.unpack(order + "HHI", entry[:8])
        value = struct.unpack(order + ("H" if kind == 3 else "I"), entry[8 : 10 if kind == 3 else 12])[0]
        fields[tag] = value
    offset, size = fields[273], fields[279]
    return data[offset : offset + size]


def fax_strips(folder):
    """libtiff's fax codings of a few images: (K, EndOfLine, EncodedByteAlign, width, height, data)."""
    codings = [
        ("g4", -1, False, False),
        ("g3", 0, True, False),
        ("g3:fill", 0, True, True),
        ("g3:2d", 2, True, False),
        ("g3:2d:fill", 2, True, True),
    ]
    strips = []
    for width, height, seed in ((40, 16, 1), (1728, 6, 2), (13, 9, 3), (300, 12, 4), (2481, 3, 5)):
        pbm = os.path.join(folder, "image.pbm")
        with open(pbm, "wb") as f:
            f.write(b"P4\n%d %d\n" % (width, height) + bilevel(width, height, seed))
        plain = os.path.join(folder, "plain.tif")
        subprocess.run(["ppm2tiff", pbm, plain], check=True)
        for name, k, eol, align in codings:
            coded = os.path.join(folder, "coded.tif")
            subprocess.run(["tiffcp", "-c", name, "-r", "100000", plain, coded], check=True)
            strips.append((k, eol, align, width, height, tiff_strip(coded)))
    return strips


def jpegs(folder):
    ppm = os.path.join(folder, "image.ppm")
    pgm = os.path.join(folder, "image.pgm")
    width, height = 24, 16
    pixels = bytes((x * 9 + y * 5 + c * 80) % 256 for y in range(height) for x in range(width) for c in range(3))
    with open(ppm, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height) + pixels)
    with open(pgm, "wb") as f:
        f.write(b"P5\n%d %d\n255\n" % (width, height) + pixels[::3])
    options = [
        (ppm, []),
        (ppm, ["-progressive"]),
        (ppm, ["-sample", "1x1", "-quality", "95"]),
        (ppm, ["-restart", "1", "-optimize"]),
        (ppm, ["-rgb"]),
        (ppm, ["-arithmetic"]),
        (pgm, ["-grayscale"]),
        (pgm, ["-grayscale", "-progressive"]),
    ]
    files = []
    for source, extra in options + [(ppm, ["-quality", "20"]), (ppm, ["-sample", "2x1", "-restart", "2"])]:
        files.append(subprocess.run(["cjpeg"] + extra + [source], check=True, capture_output=True).stdout)
    # A progressive header that declares 40000 x 40000: a few hundred bytes asking for gigabytes.
    huge = bytearray(files[1])
    at = huge.index(b"\xff\xc2")
    huge[at + 5 : at + 9] = struct.pack(">HH", 40000, 40000)
    files.append(bytes(huge))
    return files


def main():
    data = samples() * 3  # each sample with three buffer sizes
    write("FILT_ASCII85Decode_fuzz",
          [sizes(i) + base64.a85encode(d, wrapcol=i * 13 % 80) + b"~>" for i, d in enumerate(data)]
          + [sizes(1) + b"<~87cURD]i,\"Ebo80~>", sizes(2) + b"zzz!!~>"])
    write("FILT_ASCIIHexDecode_fuzz",
          [sizes(i) + binascii.hexlify(d) + b">" for i, d in enumerate(data)]
          + [sizes(i) + b"\r\n".join(binascii.hexlify(d[j : j + 32]) for j in range(0, len(d), 32)) + b">"
             for i, d in enumerate(data)] + [sizes(3) + b"4 8 6 5 6c6C6f 7>"])
    write("FILT_RunLengthDecode_fuzz", [sizes(i) + run_length(d) for i, d in enumerate(data)])
    write("FILT_FlateDecode_fuzz",
          [sizes(i) + zlib.compress(d, (1, 6, 9)[i % 3]) for i, d in enumerate(data)]
          + [sizes(i) + (lambda c: c.compress(d) + c.flush(zlib.Z_SYNC_FLUSH))(zlib.compressobj())
             for i, d in enumerate(data)]
          + [sizes(2) + zlib.compress(data[3])[:-4], sizes(3) + zlib.compress(data[4])[:-2]])
    predict = []
    # Parameter bytes: predictor index (2 is 10, PNG; 1 is 2, TIFF), Columns + 1, Colors, bits index.
    for i, (columns, colors) in enumerate(((10, 1), (5, 3), (8, 4), (33, 1), (1, 1), (7, 2), (16, 3), (3, 4))):
        predict.append(sizes(i) + bytes([2 + i % 6, columns + 1, colors, 3]) + png_predicted(data[4], columns, colors))
        predict.append(sizes(i) + bytes([1, columns + 1, colors, 3]) + data[i + 2][: columns * colors * 4])
    predict.append(sizes(0) + bytes([0, 9, 1, 3]) + data[3])
    write("FILT_PredictDecode_fuzz", predict)

    with tempfile.TemporaryDirectory() as folder:
        strips = fax_strips(folder)
        jpeg_files = jpegs(folder)
    fax = []
    for i, (k, eol, align, width, height, strip) in enumerate(strips):
        for end_of_block in (True, False):
            flags = (1 if eol else 0) | (2 if align else 0) | (4 if end_of_block else 0) | 8 | ((i % 4) << 5)
            fax.append(bytes([(k + 1) % 6, flags, width >> 8, width & 0xFF, height, 1 + i * 7 % 64]) + strip)
    write("FILT_CCITTFaxDecode_fuzz", fax)
    fax_encode = []
    for i, (k, eol, align, width, height, _) in enumerate(strips):
        flags = (1 if eol else 0) | (2 if align else 0) | (4 if i % 2 else 0) | (8 if i % 3 else 0)
        fax_encode.append(bytes([(k + 1) % 6, flags, width >> 8, width & 0xFF, i * 17 % 256, 3 + i])
                          + bilevel(width, height, i))
    fax_encode.append(bytes([3, 0, 0, 10, 5, 7]) + bilevel(10, 8, 9))  # K = 2 without EOLs: tag bits
    write("FILT_CCITTFaxEncode_fuzz", fax_encode)
    write("FILT_DCTDecode_fuzz", [bytes([(0, 1, 67, 255)[i % 4], i * 31 % 256]) + j for i, j in enumerate(jpeg_files * 2)])
    dct_encode = []
    for i, (colors_index, columns) in enumerate(((0, 7), (1, 16), (2, 9), (1, 1), (0, 64)) * 4):
        colors = (1, 3, 4)[colors_index]
        rows = 1 + i * 3
        dct_encode.append(bytes([colors_index, columns - 1, (0, 1, 5, 255)[i % 4], i * 9])
                          + bytes((x * 7 + i * 50) % 256 for x in range(columns * colors * rows)))
    write("FILT_DCTEncode_fuzz", dct_encode)
    return 0


if __name__ == "__main__":
    sys.exit(main())

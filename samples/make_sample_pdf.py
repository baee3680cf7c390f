#!/usr/bin/env python3
"""Writes samples/boxes.pdf, the small document that the example scripts edit.

Four pages under one page-tree node that gives them a US Letter MediaBox:
  1. its own CropBox and TrimBox;
  2. no boxes of its own (everything falls back to the inherited MediaBox);
  3. rotated by 90 degrees, with a BleedBox;
  4. an A4 MediaBox and an ArtBox of its own.
Each page shows its number and a frame, so that a reader can see which page it is.

Usage: make_sample_pdf.py [OUTPUT]   (default: boxes.pdf beside this script)
"""
import os
import sys

PAGES = [
    "/CropBox [18 18 594 774] /TrimBox [36 36 576 756]",
    "",
    "/Rotate 90 /BleedBox [9 9 603 783]",
    "/MediaBox [0 0 595.28 841.89] /ArtBox [72 72 523.28 769.89]",
]


def content(number):
    return ("0.8 g 40 40 200 60 re f 0 g 2 w 30 30 m 250 30 l 250 110 l 30 110 l h S "
            "BT /F1 36 Tf 60 55 Td (Page %d) Tj ET" % number).encode("ascii")


def build():
    objects = []  # bodies, object n is objects[n - 1]

    def add(body):
        objects.append(body)
        return len(objects)

    catalog = add(None)
    tree = add(None)
    font = add(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
    kids = []
    for number, entries in enumerate(PAGES, start=1):
        data = content(number)
        stream = add(b"<< /Length %d >>\nstream\n" % len(data) + data + b"\nendstream")
        page = add(("<< /Type /Page /Parent %d 0 R /Contents %d 0 R "
                    "/Resources << /Font << /F1 %d 0 R >> >> %s >>"
                    % (tree, stream, font, entries)).encode("ascii"))
        kids.append(page)
    objects[catalog - 1] = b"<< /Type /Catalog /Pages %d 0 R >>" % tree
    objects[tree - 1] = ("<< /Type /Pages /MediaBox [0 0 612 792] /Count %d /Kids [%s] >>"
                         % (len(kids), " ".join("%d 0 R" % k for k in kids))).encode("ascii")

    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root %d 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1, catalog, xref)
    return bytes(out)


def main():
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "boxes.pdf")
    with open(target, "wb") as f:
        f.write(build())


if __name__ == "__main__":
    main()

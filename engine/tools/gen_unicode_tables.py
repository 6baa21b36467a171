#!/usr/bin/env python3
"""Writes engine/src/lexical/unicode_tables.cpp from the Unicode Character Database.

The tables are sorted code point ranges behind identifier validation and the
debug form of strings.

Reads the Unicode Character Database as installed by Debian's `unicode-data`
package. Run from anywhere:

    python3 engine/tools/gen_unicode_tables.py [--ucd /usr/share/unicode] [--out FILE]

Tables:
  XID_Start, XID_Continue  identifier characters (DerivedCoreProperties)
  Grapheme_Extend          escaped in a string's debug form (DerivedCoreProperties)
  NotPrintable             escaped in a string's debug form: general categories
                           Cc Cf Cs Co Cn Zl Zp, and Zs except U+0020 (UnicodeData)
"""

import argparse
import os
import re

MAX_CODE_POINT = 0x10FFFF
NON_PRINTABLE_CATEGORIES = {"Cc", "Cf", "Cs", "Co", "Zl", "Zp", "Zs"}

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.join(HERE, "..", "src", "lexical", "unicode_tables.cpp")


def read_version(path):
    with open(path, encoding="utf-8") as f:
        match = re.match(r"# \w+-(\d+\.\d+\.\d+)\.txt", f.readline())
    if not match:
        raise SystemExit(f"{path}: no version line")
    return match.group(1)


def read_derived_property(path, name):
    """The code points that a property file lists for `name`."""
    points = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.split("#", 1)[0].split(";")
            if len(fields) < 2 or fields[1].strip() != name:
                continue
            span = fields[0].strip().split("..")
            first = int(span[0], 16)
            last = int(span[-1], 16)
            points.update(range(first, last + 1))
    if not points:
        raise SystemExit(f"{path}: property {name} not found")
    return points


def read_general_categories(path):
    """Code point -> general category for every assigned code point, with the
    `<..., First>` / `<..., Last>` pairs expanded."""
    categories = {}
    range_start = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split(";")
            point, name, category = int(fields[0], 16), fields[1], fields[2]
            if name.endswith(", First>"):
                range_start = point
            elif name.endswith(", Last>"):
                for p in range(range_start, point + 1):
                    categories[p] = category
                range_start = None
            else:
                categories[point] = category
    return categories


def not_printable(categories):
    points = set()
    for p in range(MAX_CODE_POINT + 1):
        category = categories.get(p, "Cn")
        if category == "Cn" or (category in NON_PRINTABLE_CATEGORIES and p != 0x20):
            points.add(p)
    return points


def to_ranges(points):
    ranges = []
    for p in sorted(points):
        if ranges and ranges[-1][1] + 1 == p:
            ranges[-1][1] = p
        else:
            ranges.append([p, p])
    return ranges


def format_table(name, ranges):
    lines = [f"const CodepointRange k{name}Ranges[] = {{"]
    row = []
    for first, last in ranges:
        row.append(f"{{0x{first:X}, 0x{last:X}}},")
        if len(row) == 4:
            lines.append("    " + " ".join(row))
            row = []
    if row:
        lines.append("    " + " ".join(row))
    lines.append("};")
    lines.append(f"const RangeTable k{name} = {{k{name}Ranges,\n"
                 f"    sizeof(k{name}Ranges) / sizeof(k{name}Ranges[0])}};")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ucd", default="/usr/share/unicode")
    parser.add_argument("--out", default=DEFAULT_OUT)
    args = parser.parse_args()

    derived = os.path.join(args.ucd, "DerivedCoreProperties.txt")
    version = read_version(derived)
    tables = [
        ("XidStart", to_ranges(read_derived_property(derived, "XID_Start"))),
        ("XidContinue", to_ranges(read_derived_property(derived, "XID_Continue"))),
        ("GraphemeExtend", to_ranges(read_derived_property(derived, "Grapheme_Extend"))),
        ("NotPrintable", to_ranges(
            not_printable(read_general_categories(os.path.join(args.ucd, "UnicodeData.txt"))))),
    ]

    parts = [
        f"// Generated from the Unicode {version} character database; do not edit.",
        "// Regenerate with: python3 engine/tools/gen_unicode_tables.py",
        "",
        '#include "lexical/unicode_tables.h"',
        "",
        "namespace vexa {",
        "",
    ]
    for name, ranges in tables:
        parts.append(format_table(name, ranges))
        parts.append("")
    parts.append("}  // namespace vexa")
    with open(args.out, "w", encoding="utf-8") as f:
        f.write("\n".join(parts) + "\n")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the user crate of the expansion benchmark: N items in a fixed mix.

Outputs, in the given folder:
  derived.rs  the crate with every derive and helper attribute
  plain.rs    the same items without derives or helper attributes
  items.txt   one record per item for the recorder and the engine benchmark:
              `item <index> <derive>,<derive>,...`, the item as the derive
              sees it (no #[derive] attribute), then `end`

Every item's name ends in its index, which is how the replay derive finds
the recorded output of an invocation.
"""
import os
import sys

FLOAT_DERIVES = ["Zero", "One", "Vexa", "VexaCast", "VexaOps", "Float", "Signed",
                 "FromPrimitive", "ToPrimitive"]
SIGNED_DERIVES = ["Zero", "One", "Vexa", "VexaCast", "VexaOps", "Signed",
                  "FromPrimitive", "ToPrimitive"]
UNSIGNED_DERIVES = ["Zero", "One", "Vexa", "VexaCast", "VexaOps", "Unsigned",
                    "FromPrimitive", "ToPrimitive"]
ENUM_DERIVES = ["FromPrimitive", "ToPrimitive"]
MARKER_DERIVES = ["Unsigned"]

WORDS = ["North", "East", "South", "West", "Red", "Green", "Blue", "Low", "High",
         "Idle", "Busy", "Done", "Alpha", "Beta", "Gamma", "Delta", "Small",
         "Medium", "Large", "Huge"]


def item(index):
    """(derives, helper attribute value or None, item source)."""
    kind = index % 10
    helper = None
    if index % 7 == 3:
        helper = "vexa_traits"
    elif index % 7 == 5:
        helper = "vt"
    if kind in (0, 1, 2):
        return FLOAT_DERIVES, helper, f"pub struct Meters{index}(pub f64);"
    if kind == 3:
        return FLOAT_DERIVES, helper, f"pub struct Ratio{index}(f32);"
    if kind == 4:
        inner = ["i32", "i64", "i16", "isize"][index // 10 % 4]
        return SIGNED_DERIVES, helper, f"pub struct Count{index}(pub {inner});"
    if kind == 5:
        inner = ["u32", "u64", "u8", "usize"][index // 10 % 4]
        return UNSIGNED_DERIVES, helper, f"pub struct Size{index}({inner});"
    if kind in (6, 7, 8):
        variants = 3 + (index * 7) % 18  # 3 to 20
        lines = []
        for v in range(variants):
            name = WORDS[v] if v < len(WORDS) else f"Other{v}"
            if index % 3 == 0 and v == 1:
                name += " = 10"
            lines.append(f"    {name},")
        body = "\n".join(lines)
        return ENUM_DERIVES, helper, f"pub enum Mode{index} {{\n{body}\n}}"
    return MARKER_DERIVES, helper, f"pub struct Marker{index} {{\n    pub width: u32,\n    pub height: u32,\n}}"


def helper_line(helper):
    return f'#[vexa_traits = "{helper}"]\n' if helper else ""


def write(folder, count):
    os.makedirs(folder, exist_ok=True)
    header = ("#![allow(dead_code, non_camel_case_types)]\n"
              "use vexa_traits as vt;\n")
    derived = [header, "use vexa_derive::*;\n\n"]
    plain = [header, "\n"]
    records = []
    for index in range(count):
        derives, helper, source = item(index)
        derived.append(f"#[derive({', '.join(derives)})]\n{helper_line(helper)}{source}\n\n")
        plain.append(f"{source}\n\n")
        records.append(f"item {index} {','.join(derives)}\n{helper_line(helper)}{source}\nend\n")
    for name, parts in (("derived.rs", derived), ("plain.rs", plain), ("items.txt", records)):
        with open(os.path.join(folder, name), "w") as f:
            f.write("".join(parts))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: gen_user_crate.py FOLDER N")
    write(sys.argv[1], int(sys.argv[2]))

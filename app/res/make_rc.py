#!/usr/bin/env python3
"""Writes the Windows build's resource script, and its manifest, from the resources the Qt
build reads, so that both programs show the same menus, keys, strings, toolbar, icons,
About box and settings dialog from one set of files:

    make_rc.py RESDIR OUTDIR VERSION ARCH

RESDIR holds strings.json, menu128.json, accel128.json, dialog100.json, dialog101.json,
toolbar128.bin, toolbar128.bmp, zarvex.ico and document.ico; OUTDIR receives zarvex.rc and
zarvex.manifest; VERSION is a.b.c.d; ARCH is the manifest's processor (x86 or amd64). The
build runs it whenever one of those files changes. Standard library only.
"""

import json
import os
import sys

RT_TOOLBAR = 241


def rc_string(text):
    """A resource-script string literal: quotes doubled, control characters escaped, and
    anything outside ASCII as a wide escape (the script is read as UTF-16 units)."""
    out = []
    for ch in text:
        code = ord(ch)
        if ch == '"':
            out.append('""')
        elif ch == "\\":
            out.append("\\\\")
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\t":
            out.append("\\t")
        elif 32 <= code < 127:
            out.append(ch)
        elif code <= 0xFFFF:
            out.append("\\x%04x" % code)
        else:
            raise SystemExit("make_rc.py: character outside the basic plane: %r" % ch)
    return 'L"' + "".join(out) + '"'


def rc_path(path):
    return '"' + path.replace("\\", "/") + '"'


# Virtual-key codes of the keys accelerator tables name.
NAMED_KEYS = {
    "Backspace": 0x08, "Tab": 0x09, "Enter": 0x0D, "Esc": 0x1B, "Space": 0x20,
    "PgUp": 0x21, "PgDown": 0x22, "End": 0x23, "Home": 0x24,
    "Left": 0x25, "Up": 0x26, "Right": 0x27, "Down": 0x28,
    "Ins": 0x2D, "Del": 0x2E,
}
NAMED_KEYS.update({"F%d" % n: 0x6F + n for n in range(1, 25)})


def accelerator(keys):
    """'Ctrl+Shift+X' as (virtual key, ['CONTROL', 'SHIFT'])."""
    *mods, key = keys.split("+")
    flags = []
    for mod in mods:
        flags.append({"Ctrl": "CONTROL", "Shift": "SHIFT", "Alt": "ALT"}[mod])
    if len(key) == 1 and (key.isupper() or key.isdigit()):
        vk = ord(key)
    elif key in NAMED_KEYS:
        vk = NAMED_KEYS[key]
    else:
        raise SystemExit("make_rc.py: no virtual key for %r" % keys)
    return vk, flags


def menu(items, depth):
    pad = "    " * depth
    lines = [pad[4:] + "BEGIN"]
    for item in items:
        if "items" in item:
            lines.append(pad + "POPUP " + rc_string(item["text"]))
            lines.extend(menu(item["items"], depth + 1))
        elif item.get("separator"):
            lines.append(pad + "MENUITEM SEPARATOR")
        else:
            lines.append(pad + "MENUITEM %s, %d" % (rc_string(item["text"]), item["id"]))
    lines.append(pad[4:] + "END")
    return lines


def dialog(number, layout):
    lines = [
        "%d DIALOGEX %d, %d, %d, %d" % (number, layout["x"], layout["y"], layout["cx"], layout["cy"]),
        "STYLE DS_SETFONT | DS_MODALFRAME | DS_FIXEDSYS | WS_POPUP | WS_CAPTION | WS_SYSMENU",
        "CAPTION " + rc_string(layout["caption"]),
        "FONT %d, %s, 0, 0, 0x1" % (layout["font"]["points"], rc_string(layout["font"]["face"])),
        "BEGIN",
    ]
    for c in layout["controls"]:
        where = "%d, %d, %d, %d" % (c["x"], c["y"], c["cx"], c["cy"])
        kind = c["kind"]
        if kind == "icon":
            lines.append("    ICON %d, %d, %s" % (c["icon"], c["id"], where))
        elif kind in ("ltext", "ctext", "rtext"):
            style = ", SS_NOPREFIX" if c.get("noprefix") else ""
            lines.append("    %s %s, %d, %s%s" % (kind.upper(), rc_string(c["text"]), c["id"], where, style))
        elif kind in ("defpushbutton", "pushbutton"):
            lines.append("    %s %s, %d, %s, WS_GROUP" % (kind.upper(), rc_string(c["text"]), c["id"], where))
        elif kind == "edittext":
            lines.append("    EDITTEXT %d, %s, ES_AUTOHSCROLL" % (c["id"], where))
        elif kind == "groupbox":
            lines.append("    GROUPBOX %s, %d, %s" % (rc_string(c["text"]), c["id"], where))
        else:
            raise SystemExit("make_rc.py: unknown control kind %r" % kind)
    lines.append("END")
    return lines


def version_block(version):
    parts = [int(p) for p in version.split(".")]
    parts += [0] * (4 - len(parts))
    commas = ",".join(str(p) for p in parts[:4])
    dotted = ".".join(str(p) for p in parts[:4])
    values = [
        ("CompanyName", "Zarvex"),
        ("FileDescription", "Zarvex: particle swarm optimisation in 3-D"),
        ("FileVersion", dotted),
        ("InternalName", "Zarvex.exe"),
        ("LegalCopyright", "Copyright (C) 2026"),
        ("OriginalFilename", "Zarvex.exe"),
        ("ProductName", "Zarvex"),
        ("ProductVersion", dotted),
    ]
    lines = [
        "1 VERSIONINFO",
        "FILEVERSION " + commas,
        "PRODUCTVERSION " + commas,
        "FILEFLAGSMASK 0x3fL",
        "FILEFLAGS 0x0L",
        "FILEOS VOS__WINDOWS32",
        "FILETYPE VFT_APP",
        "FILESUBTYPE VFT2_UNKNOWN",
        "BEGIN",
        '    BLOCK "StringFileInfo"',
        "    BEGIN",
        '        BLOCK "040904e4"',
        "        BEGIN",
    ]
    for key, value in values:
        lines.append('            VALUE "%s", "%s\\0"' % (key, value))
    lines += [
        "        END",
        "    END",
        '    BLOCK "VarFileInfo"',
        "    BEGIN",
        '        VALUE "Translation", 0x409, 1252',
        "    END",
        "END",
    ]
    return lines


def manifest(arch):
    return """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">
  <assemblyIdentity version="1.0.0.0" processorArchitecture="{arch}" name="Zarvex" type="win32"/>
  <dependency>
    <dependentAssembly>
      <assemblyIdentity type="win32" name="Microsoft.Windows.Common-Controls" version="6.0.0.0"
                        processorArchitecture="{arch}" publicKeyToken="6595b64144ccf1df" language="*"/>
    </dependentAssembly>
  </dependency>
</assembly>
""".format(arch=arch)


def main(argv):
    if len(argv) != 5:
        raise SystemExit(__doc__)
    resdir, outdir, version, arch = argv[1:]
    if arch not in ("x86", "amd64"):
        raise SystemExit("make_rc.py: ARCH is x86 or amd64, not %r" % arch)

    def load(name):
        with open(os.path.join(resdir, name), encoding="utf-8") as f:
            return json.load(f)

    def res(name):
        return rc_path(os.path.abspath(os.path.join(resdir, name)))

    strings = load("strings.json")
    lines = [
        "// Written by app/res/make_rc.py from the files beside it; edit those, not this.",
        "#include <windows.h>",
        "",
        "1 RT_MANIFEST " + rc_path(os.path.abspath(os.path.join(outdir, "zarvex.manifest"))),
        "128 ICON " + res("zarvex.ico"),
        "129 ICON " + res("document.ico"),
        "128 BITMAP " + res("toolbar128.bmp"),
        "128 %d %s" % (RT_TOOLBAR, res("toolbar128.bin")),
        "",
        "128 MENU",
    ]
    lines += menu(load("menu128.json"), 1)
    lines += ["", "128 ACCELERATORS", "BEGIN"]
    for entry in load("accel128.json"):
        vk, flags = accelerator(entry["keys"])
        lines.append("    0x%02X, %d, VIRTKEY%s" % (vk, entry["id"], "".join(", " + f for f in flags)))
    lines += ["END", ""]
    lines += dialog(100, load("dialog100.json"))
    lines += [""]
    lines += dialog(101, load("dialog101.json"))
    lines += ["", "STRINGTABLE", "BEGIN"]
    for key in sorted(strings, key=int):
        lines.append("    %s, %s" % (key, rc_string(strings[key])))
    lines += ["END", ""]
    lines += version_block(version)

    os.makedirs(outdir, exist_ok=True)

    def write(name, text):
        path = os.path.join(outdir, name)
        # Unchanged files keep their time, so that nothing is rebuilt for nothing.
        try:
            with open(path, encoding="utf-8") as f:
                if f.read() == text:
                    return
        except OSError:
            pass
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)

    write("zarvex.manifest", manifest(arch))
    write("zarvex.rc", "\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv)

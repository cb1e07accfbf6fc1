#!/usr/bin/env python3
"""Checks that Windows programs import only DLLs that every Windows 10 and 11 has, so that
each .exe runs alone, with nothing installed beside it.

Usage: check_imports.py OBJDUMP PROGRAM.exe...
"""

import re
import subprocess
import sys

# The system's own DLLs the programs may use: the C run-time that ships with Windows, the
# kernel, the window system, GDI, OpenGL 1.1 and GLU, and what those need.
SYSTEM_DLLS = {
    'kernel32.dll', 'user32.dll', 'gdi32.dll', 'advapi32.dll', 'shell32.dll',
    'comctl32.dll', 'comdlg32.dll', 'version.dll', 'opengl32.dll', 'glu32.dll',
    'msvcrt.dll', 'ole32.dll', 'oleaut32.dll', 'shlwapi.dll', 'ws2_32.dll',
}


def imports(objdump, program):
    run = subprocess.run([objdump, '-p', program], capture_output=True, text=True, check=False)
    if run.returncode != 0:
        raise RuntimeError('%s -p %s failed: %s' % (objdump, program, run.stderr.strip()))
    return [m.group(1).lower() for m in re.finditer(r'^\s*DLL Name: (\S+)', run.stdout, re.M)]


def main(argv):
    objdump, programs = argv[0], argv[1:]
    problems = 0
    for program in programs:
        dlls = imports(objdump, program)
        if not dlls:
            print('%s: no imports found; is it a Windows program?' % program)
            problems += 1
            continue
        foreign = sorted(set(dlls) - SYSTEM_DLLS)
        if foreign:
            print('%s imports DLLs a stock Windows lacks: %s' % (program, ', '.join(foreign)))
            problems += 1
        else:
            print('%s imports only system DLLs: %s' % (program, ', '.join(sorted(set(dlls)))))
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""zarvex.exe under Wine, driven from outside as a person would: xdotool for the pointer and
keys, ImageMagick's import for what is on the screen, the registry read with `wine reg`.

    zarvex_e2e.py ZARVEX_EXE SCRATCH_DIR

Needs a display (the test script gives one) and the Wine prefix of the Windows tests. The
view is a GL child window, whose picture does not reach the screen under Wine: the program
prints a digest of every frame it reads back (ZARVEX_REPORT_FRAME_DIGESTS; ZARVEX_EXE is the
reporting build of app/reporting/, which can), and that is how
the test sees the animation move or stand still.

There is no window manager: every key goes after `xdotool windowfocus --sync`, and every
wait has a deadline.
"""

import os
import re
import subprocess
import sys
import time

EXE, SCRATCH = sys.argv[1], os.path.abspath(sys.argv[2])
KEY = r"HKCU\Software\Local AppWizard-Generated Applications\Zarvex"
problems = []


def check(ok, what):
    print(("ok      " if ok else "PROBLEM ") + what, flush=True)
    if not ok:
        problems.append(what)
    return ok


def run(cmd, timeout=60):
    # Latin-1 takes any byte: reg prints names in the terminal's character set.
    return subprocess.run(cmd, timeout=timeout, capture_output=True, encoding="latin-1")


def xdo(*args):
    return run(["xdotool", *args], timeout=15)


def wait_for(condition, timeout, step=0.2):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(step)
    return None


def windows_named(pattern):
    return xdo("search", "--onlyvisible", "--name", pattern).stdout.split()


def visible_windows(pid_name="zarvex.exe"):
    """Top-level X windows of the program larger than 1x1, as (id, name, w, h)."""
    out = run(["xwininfo", "-root", "-children"]).stdout
    found = []
    for line in out.splitlines():
        m = re.match(r'\s*(0x[0-9a-f]+) (?:"(.*)"|\(has no name\)): \("%s"' % re.escape(pid_name), line)
        size = re.search(r"\)\s+(\d+)x(\d+)\+", line)
        if m and size and int(size.group(1)) > 1 and int(size.group(2)) > 1:
            found.append((m.group(1), m.group(2) or "", int(size.group(1)), int(size.group(2))))
    return found


def key(window, *keys, clear_modifiers=True):
    xdo("windowfocus", "--sync", window)
    # Clearing the modifiers first would toggle a lock key that is on, behind the test's back.
    xdo("key", *(["--clearmodifiers"] if clear_modifiers else []), *keys)


def point(x, y):
    # Not --sync: it waits for ever when the pointer is there already.
    xdo("mousemove", str(x), str(y))
    time.sleep(0.3)


def click(x, y):
    point(x, y)
    time.sleep(0.2)
    xdo("click", "1")


def geometry(window):
    out = xdo("getwindowgeometry", "--shell", window).stdout
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def pixels(x, y, w, h):
    """The screen's pixels in a rectangle, as {(x, y): '#RRGGBB'}."""
    out = run(["import", "-silent", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y),
               "+repage", "-depth", "8", "txt:-"], timeout=30).stdout
    found = {}
    for line in out.splitlines():
        m = re.match(r"(\d+),(\d+):.*(#[0-9A-Fa-f]{6})", line)
        if m:
            found[(x + int(m.group(1)), y + int(m.group(2)))] = m.group(3).upper()
    return found


class Program:
    def __init__(self, *args, env=None):
        self.out_path = os.path.join(SCRATCH, "frames-%d.txt" % time.monotonic_ns())
        self.out = open(self.out_path, "w")
        environment = dict(os.environ, ZARVEX_REPORT_FRAME_DIGESTS="1", **(env or {}))
        self.process = subprocess.Popen(["wine", EXE, *args], stdout=self.out,
                                        stderr=subprocess.DEVNULL, env=environment)

    def frames(self):
        with open(self.out_path) as f:
            return [line.split() for line in f if line.startswith("frame ")]

    def frame_count(self):
        return len(self.frames())

    def swarms(self):
        """The swarms the view has shown, as the "swarm" lines give them."""
        with open(self.out_path) as f:
            return [line.split()[1:] for line in f if line.startswith("swarm ")]

    def trails(self):
        """Whether the view has shown its trails, frame by frame as the "trails" lines say."""
        with open(self.out_path) as f:
            return [line.split()[1] == "shown" for line in f if line.startswith("trails ")]

    def wait(self, timeout):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=10)
        self.out.close()

    # A program a step of the test started goes when the step ends, however it ends.
    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.kill()


def moving(program, seconds=3):
    """Whether new frames came in `seconds`, and whether their pictures differ."""
    before = program.frame_count()
    time.sleep(seconds)
    frames = program.frames()[before:]
    return len(frames), len({digest for _, _, _, digest in frames})


def view_height(program):
    """The height of the view's latest frame, once one has come after this call."""
    before = program.frame_count()
    frames = wait_for(lambda: program.frames()[before:], 10)
    return int(frames[-1][2].split("x")[1]) if frames else None


def reg_query():
    out = run(["wine", "reg", "query", KEY, "/s"], timeout=60).stdout
    return out.replace("\r", "")


def main():
    os.makedirs(SCRATCH, exist_ok=True)
    saved = os.path.join(SCRATCH, "saved.zvx")
    if os.path.exists(saved):
        os.remove(saved)
    # A start from known settings: a PreviewPages to keep, and a damaged recent-file entry
    # (a number where a name belongs) that must read as nothing.
    run(["wine", "reg", "delete", KEY, "/f"])
    run(["wine", "reg", "add", KEY + r"\Settings", "/v", "PreviewPages", "/t", "REG_DWORD", "/d", "3", "/f"])
    run(["wine", "reg", "add", KEY + r"\Recent File List", "/v", "File1", "/t", "REG_DWORD", "/d", "7", "/f"])

    program = Program()
    with program:
        main_window = wait_for(lambda: (windows_named("^Zarvex - Untitled$") or [None])[-1], 60)
        if not check(main_window is not None, "the caption is Zarvex - Untitled"):
            return
        wait_for(lambda: program.frame_count() > 0, 30)
        x, y, w, h = geometry(main_window)

        # The toolbar: six buttons found by their images (green play, yellow About).
        top = pixels(x, y, min(w, 300), 80)
        lime = [p for p, c in top.items() if c == "#00FF00"]
        yellow = [p for p, c in top.items() if c == "#FFFF00"]
        if not check(bool(lime) and bool(yellow), "the toolbar shows the play and About images"):
            return
        row = (min(p[1] for p in lime) + max(p[1] for p in lime)) // 2
        play_x = (min(p[0] for p in lime) + max(p[0] for p in lime)) // 2
        about_x = (min(p[0] for p in yellow) + max(p[0] for p in yellow)) // 2
        button = {"play": play_x, "pause": play_x + 23, "stop": play_x + 46,
                  "reset": play_x + 69, "rotate": play_x + 92, "about": about_x}
        check(about_x - button["rotate"] > 23, "a gap separates About from the animation buttons")

        # Tooltips: About has one, the animation buttons none; the status bar shows prompts.
        status_strip = (x + 2, y + h - 18, 300, 14)
        idle_status = pixels(*status_strip)
        point(button["about"], row)
        tip = wait_for(lambda: [v for v in visible_windows() if v[1] == ""], 10)
        check(bool(tip), "pointing at About shows a tooltip")
        check(wait_for(lambda: pixels(*status_strip) != idle_status, 5) is not None,
              "pointing at About puts its prompt in the status bar")
        point(x + w // 2, y + h // 2)
        point(button["play"], row)
        time.sleep(2)
        check(not [v for v in visible_windows() if v[1] == ""], "pointing at play shows no tooltip")
        check(pixels(*status_strip) != idle_status, "pointing at play puts its prompt in the status bar")

        # The animation: playing from the start; rotation makes each frame differ.
        click(button["rotate"], row)
        count, distinct = moving(program)
        check(count >= 2 and distinct >= count - 1, "the view animates: %d frames, %d different" % (count, distinct))
        click(button["pause"], row)
        time.sleep(1)
        count, _ = moving(program)
        check(count == 0, "pause stops the picture (%d frames in 3 s)" % count)
        click(button["play"], row)
        count, distinct = moving(program)
        check(count >= 2 and distinct >= 2, "play moves it again (%d frames)" % count)

        # About from the toolbar and from Help > About: the animation stands still while the
        # box is open, Esc closes it, and the animation plays after it.
        for how in ("toolbar", "Help menu"):
            if how == "toolbar":
                click(button["about"], row)
            else:
                key(main_window, "alt+h")
                time.sleep(0.5)
                key(main_window, "a")
            box = wait_for(lambda: (windows_named("^About Zarvex$") or [None])[-1], 15)
            if not check(box is not None, "About opens from the " + how):
                continue
            time.sleep(1)
            count, _ = moving(program)
            check(count == 0, "the animation stands still while About is open (%s)" % how)
            key(box, "Escape")
            check(wait_for(lambda: not windows_named("^About Zarvex$"), 10) is not None,
                  "Esc closes About (%s)" % how)
            count, _ = moving(program)
            check(count >= 2, "the animation plays after About (%s)" % how)
            point(x + w // 2, y + h // 2)

        # The key-state indicators follow their keys.
        indicators = (x + w - 170, y + h - 17, 150, 14)
        for lock in ("Caps_Lock", "Num_Lock", "Scroll_Lock"):
            off = pixels(*indicators)
            key(main_window, lock, clear_modifiers=False)
            check(wait_for(lambda: pixels(*indicators) != off, 5) is not None,
                  "%s on shows its indicator" % lock)
            key(main_window, lock, clear_modifiers=False)
            check(wait_for(lambda: pixels(*indicators) == off, 5) is not None,
                  "%s off hides it again" % lock)

        # View > Toolbar and View > Status Bar hide and show their bars: the view takes the
        # space a hidden bar leaves, as its frames' size shows.
        full = view_height(program)
        for name, keys in (("Toolbar", "t"), ("Status Bar", "s")):
            key(main_window, "alt+v")
            time.sleep(0.5)
            key(main_window, keys)
            time.sleep(0.5)
            taller = view_height(program)
            check(full and taller and taller > full, "View > %s hides it (view %s, then %s high)" % (name, full, taller))
            key(main_window, "alt+v")
            time.sleep(0.5)
            key(main_window, keys)
            time.sleep(0.5)
            back = view_height(program)
            check(back == full, "View > %s shows it again (view %s high)" % (name, back))

        # Ctrl+S: the Save As dialog, a name, an empty file, the caption.
        key(main_window, "ctrl+s")
        dialog = wait_for(lambda: (windows_named("^Save As$") or [None])[-1], 20)
        if check(dialog is not None, "Ctrl+S opens Save As"):
            time.sleep(1)
            key(dialog, "End")
            key(dialog, *(["BackSpace"] * 12))
            xdo("windowfocus", "--sync", dialog)
            xdo("type", "--delay", "20", "Z:" + saved.replace("/", "\\"))
            key(dialog, "Return")
            check(wait_for(lambda: os.path.exists(saved), 15) is not None and os.path.getsize(saved) == 0,
                  "the file is saved, empty")
            check(wait_for(lambda: windows_named("^Zarvex - saved.zvx$"), 10) is not None,
                  "the caption shows the file's name")

        # File > Exit.
        key(main_window, "alt+f")
        time.sleep(0.5)
        key(main_window, "x")
        status = program.wait(30)
        check(status == 0, "File > Exit ends the program with status 0 (%s)" % status)

    settings = reg_query()
    check("Recent File List" in settings, "the key holds the recent-file list")
    check(re.search(r"File1\s+REG_SZ\s+.*saved\.zvx", settings) is not None, "File1 names the saved file")
    check(re.search(r"PreviewPages\s+REG_DWORD\s+0x3", settings) is not None, "PreviewPages is kept")

    # A name with letters outside ASCII, on the command line: the caption shows it, and a
    # run that saves nothing leaves no recent-file list... except the file it was given.
    unicode_name = os.path.join(SCRATCH, "r\u00e9sum\u00e9-\u0416.zvx")
    with open(unicode_name, "w") as f:
        f.write("kept")
    program = Program("Z:" + unicode_name.replace("/", "\\"))
    with program:
        window = wait_for(lambda: (windows_named("^Zarvex - r\u00e9sum\u00e9-\u0416\\.zvx$") or [None])[-1], 60)
        check(window is not None, "a file named on the command line in any script gives the caption")
        if window:
            # Ctrl+S would empty a file that holds something: it asks, and No keeps it.
            for answer, size in (("n", 4), ("y", 0)):
                key(window, "ctrl+s")
                box = wait_for(lambda: (windows_named("^Zarvex$") or [None])[-1], 15)
                if check(box is not None, "Ctrl+S asks before it empties the file"):
                    time.sleep(1)
                    key(box, answer)
                    check(wait_for(lambda: os.path.getsize(unicode_name) == size, 10) is not None,
                          "answered %s, the file holds %d bytes" % (answer, size))
                    wait_for(lambda: not windows_named("^Zarvex$"), 10)
            key(window, "alt+F4")
            check(program.wait(30) == 0, "closing the window ends the program")
    settings = reg_query()
    # reg prints names in the terminal's character set: the letters outside ASCII may come
    # out as other bytes, so only the ASCII parts are compared.
    check(re.search(r"File1\s+REG_SZ\s+.*r\S{1,3}sum\S{1,3}-\S{1,3}\.zvx", settings) is not None
          and re.search(r"File2\s+REG_SZ\s+.*saved\.zvx", settings) is not None,
          "the opened file comes first in the recent-file list, the saved one second")

    # A run that opens and saves nothing: the key stays, with no recent-file list.
    run(["wine", "reg", "delete", KEY + r"\Recent File List", "/f"])
    program = Program()
    with program:
        window = wait_for(lambda: (windows_named("^Zarvex - Untitled$") or [None])[-1], 60)
        if window:
            key(window, "alt+F4")
            program.wait(30)
    settings = reg_query()
    check(KEY.split("\\")[-1] in settings and "Recent File List" not in settings,
          "a run that saved nothing leaves the key and no recent-file list")

    # A folder is not a document: the message box, then a non-zero exit.
    program = Program("Z:" + SCRATCH.replace("/", "\\"))
    with program:
        box = wait_for(lambda: (windows_named("^Zarvex$") or [None])[-1], 60)
        if check(box is not None, "a folder on the command line is refused with a message box"):
            time.sleep(1)  # named before it is ready for keys
            key(box, "Return")
        status = program.wait(30)
        check(status not in (0, None), "and the program ends with a non-zero status (%s)" % status)


DEFAULT_SWARM = ["200", "30", "2", "1", "0", "2", "2", "-"]
CHOSEN_SWARM = ["50", "7", "3.5", "42", "0.7", "1.5", "1.25", "0.2"]


def swarm_settings():
    """Swarm > Settings: refusals keep the dialog open with the bad field's text selected, OK
    restarts the swarm and keeps it in the registry, the next start shows it, damaged values
    give way to their defaults, Cancel changes nothing, Defaults fills in the program's own."""
    run(["wine", "reg", "delete", KEY + r"\Swarm", "/f"])

    def start():
        program = Program()
        window = wait_for(lambda: (windows_named("^Zarvex - Untitled$") or [None])[-1], 60)
        wait_for(lambda: program.swarms(), 30)
        return program, window

    def open_settings(window):
        key(window, "alt+s")
        time.sleep(0.5)
        key(window, "s")
        box = wait_for(lambda: (windows_named("^Swarm Settings$") or [None])[-1], 15)
        time.sleep(1)  # named before it is ready for keys
        return box

    def closed():
        return wait_for(lambda: not windows_named("^Swarm Settings$"), 10) is not None

    def accepted(box, swarm, closes, shows):
        """Return is OK: the dialog closes, and the view starts `swarm` afresh."""
        key(box, "Return")
        check(closed(), closes)
        check(wait_for(lambda: program.swarms()[-1] == swarm, 10) is not None,
              "%s: %s" % (shows, program.swarms()[-1]))

    def typed(box, *fields):
        """Each field's text, the first replacing the selected text of the focused field, the
        others after a Tab, which selects the next field's text."""
        for i, text in enumerate(fields):
            if i:
                key(box, "Tab")
            xdo("windowfocus", "--sync", box)
            xdo("type", "--delay", "20", text)

    program, window = start()
    with program:
        if not check(window is not None, "the program starts for the settings"):
            return
        check(program.swarms()[:1] == [DEFAULT_SWARM], "no stored settings: the program's own swarm %s" % program.swarms()[:1])
        # Swarm > Trails and Ctrl+T show and hide the trails.
        check(program.trails() == [False], "the trails are hidden at the start")
        key(window, "alt+s")
        time.sleep(0.5)
        key(window, "t")
        check(wait_for(lambda: program.trails()[-1:] == [True], 10) is not None, "Swarm > Trails shows them")
        key(window, "ctrl+t")
        check(wait_for(lambda: program.trails()[-1:] == [False], 10) is not None, "Ctrl+T hides them again")
        box = open_settings(window)
        if not check(box is not None, "Swarm > Settings opens the dialog"):
            return
        x, y, w, h = geometry(box)
        problem_line = (x + 10, y + h * 70 // 100, w - 20, h * 12 // 100)
        blank = pixels(*problem_line)
        # The focus starts in Particles, its text selected.
        typed(box, "nan")
        key(box, "Return")
        time.sleep(1)
        check(bool(windows_named("^Swarm Settings$")), "particles nan is refused: the dialog stays open")
        check(pixels(*problem_line) != blank, "and a line under the fields names it")
        # The focus is back in Particles with its text selected: typing replaces it.
        typed(box, "50", "7", "3.5", "42", "1.5", "1.5", "1.25", "0.2")
        key(box, "Return")
        time.sleep(1)
        check(bool(windows_named("^Swarm Settings$")), "inertia 1.5 is refused: the dialog stays open")
        typed(box, "0.7")
        accepted(box, CHOSEN_SWARM, "good values: OK closes the dialog", "OK restarts the swarm with the values")
        key(window, "alt+f")
        time.sleep(0.5)
        key(window, "x")
        check(program.wait(30) == 0, "File > Exit ends the program")
    settings = reg_query()
    for name, value in zip(("Particles", "Targets", "Space", "Seed", "Inertia", "Cognitive", "Social", "MaxSpeed"),
                           CHOSEN_SWARM):
        check(re.search(r"\n\s+%s\s+REG_SZ\s+%s\n" % (name, re.escape(value)), settings) is not None,
              "the registry keeps %s %s" % (name, value))

    # The next start shows the kept swarm; damaged values give way to their defaults alone.
    for damage, expected in (({}, CHOSEN_SWARM),
                             ({"Particles": "lots", "Inertia": "nan", "MaxSpeed": "0"},
                              ["200"] + CHOSEN_SWARM[1:4] + ["0"] + CHOSEN_SWARM[5:7] + ["-"])):
        for name, value in damage.items():
            run(["wine", "reg", "add", KEY + r"\Swarm", "/v", name, "/t", "REG_SZ", "/d", value, "/f"])
        program, window = start()
        with program:
            check(program.swarms()[:1] == [expected],
                  "the next start shows the kept swarm%s: %s" % (" with defaults for the damaged values" if damage else "",
                                                                 program.swarms()[:1]))
            if window is None:
                continue
            if not damage:
                key(window, "alt+F4")
                program.wait(30)
                continue
            # Cancel changes nothing, whatever was typed.
            box = open_settings(window)
            if check(box is not None, "the dialog opens again"):
                typed(box, "1", "1")
                key(box, "Escape")
                check(closed(), "Esc closes the dialog")
                time.sleep(1)
                check(program.swarms()[-1] == expected, "Cancel leaves the swarm as it was")
            # Defaults fills in the program's own swarm, which OK then shows.
            box = open_settings(window)
            if check(box is not None, "the dialog opens once more"):
                key(box, "alt+d")
                time.sleep(0.5)
                accepted(box, DEFAULT_SWARM, "OK after Defaults closes the dialog",
                         "Defaults then OK shows the program's own swarm")
            key(window, "alt+F4")
            program.wait(30)
    settings = reg_query()
    check(re.search(r"\n\s+Particles\s+REG_SZ\s+200\n", settings) is not None
          and re.search(r"\n\s+MaxSpeed\s+REG_SZ\s*\n", settings) is not None,
          "the registry keeps the defaults chosen last")
    run(["wine", "reg", "delete", KEY + r"\Swarm", "/f"])


if __name__ == "__main__":
    try:
        main()
        swarm_settings()
    except subprocess.TimeoutExpired as e:
        check(False, "a step took too long: %s" % e)
    print("%d problem(s)" % len(problems))
    sys.exit(1 if problems else 0)

#!/usr/bin/env python3
"""Every verb of zeldrive, as its own usage lists them, on names that a file system allows and a
program trips over: no extension, a trailing dot, names of 250 to 255 bytes, a multi-page picture
whose page suffix passes 255 bytes, bytes that are no UTF-8, a leading dash, "%d", colons, a
line break, a folder, a FIFO, a dangling link and a file that is gone. No run may end by a signal
(an abort, a crash) or hang; each ends with 0 or a failure that it says; nothing is written
outside the folder of the run.

Usage: hostile-names.py ZELDRIVE"""

import concurrent.futures
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

ZELDRIVE = sys.argv[1]
LIMIT = 60  # seconds a run may take
SHOWN = 10  # seconds after which a window that opened is taken as shown
# A verb that opens a window runs until it is closed: it may be ended at the limit, shown.
UNTIL_CLOSED = {"view"}


def run(arguments, cwd, limit=LIMIT):
    try:
        done = subprocess.run([ZELDRIVE] + arguments, cwd=cwd, capture_output=True, timeout=limit)
        return done.returncode, done.stdout + done.stderr
    except subprocess.TimeoutExpired:
        return None, b""


def verb_table():
    """The verbs and their argument words, from the usage that zeldrive prints without a verb."""
    _, usage = run([], cwd="/")
    verbs = []
    for line in usage.decode("utf-8", "replace").splitlines()[1:]:
        words = line.split()
        if not words:
            continue
        arguments = []
        for word in words[1:]:
            if word.startswith("("):
                break
            if word == "|":
                break  # the first form of a verb of several
            arguments.append(word)
        verbs.append((words[0], arguments))
    return verbs


def picture(path, *extra):
    subprocess.run(["convert", "rose:"] + list(extra) + [path], check=True)


def make_names(folder):
    """name -> what it is; all inside `folder`, as bytes."""
    names = {}
    f = os.fsencode(folder)

    def add(name, kind):
        names[name] = kind

    with open(os.path.join(f, b"notes"), "wb") as out:
        out.write(b"text\n")
    add(b"notes", "a text without an extension")
    subprocess.run(["convert", "rose:", "PNG:" + os.path.join(folder, "rose")], check=True)
    add(b"rose", "a picture without an extension")
    subprocess.run(["convert", "rose:", "PNG:" + os.path.join(folder, "trailing.")], check=True)
    add(b"trailing.", "a trailing dot")
    for length in (250, 251, 252, 253, 254, 255):
        name = b"n" * (length - 4) + b".png"
        picture(os.path.join(folder, os.fsdecode(name)))
        add(name, "a name of %d bytes" % length)
    # Two pages: their files "…_001.png" pass the 255 bytes that a name may have.
    pages = b"p" * 251 + b".tif"
    subprocess.run(["convert", "rose:", "rose:", os.path.join(folder, os.fsdecode(pages))], check=True)
    add(pages, "pages whose numbered names are too long")
    bad = b"bad\xff\xfe.png"
    shutil.copy(os.path.join(f, b"rose"), os.path.join(f, bad))
    add(bad, "bytes that are no UTF-8")
    for name in (b"-dash.png", b"%d.png", b"png:colon.png", b"a:b:c.png", b"line\nbreak.png"):
        shutil.copy(os.path.join(f, b"rose"), os.path.join(f, name))
        add(name, "a name of its own letters")
    os.mkdir(os.path.join(f, b"folder.png"))
    add(b"folder.png", "a folder")
    os.mkfifo(os.path.join(f, b"fifo.png"))
    add(b"fifo.png", "a FIFO")
    os.symlink(b"nowhere.png", os.path.join(f, b"dangling.png"))
    add(b"dangling.png", "a dangling link")
    add(b"gone.png", "a file that is gone")
    return names


def fill(arguments, name, folder, out):
    """The verb's argument words, with the hostile name in its first file or folder place."""
    filled = []
    placed = False
    for word in arguments:
        optional = word.startswith("[")
        word = word.strip("[]").rstrip(".")
        if optional and word not in ("FRAME", "OUTFOLDER", "TIMES"):
            continue
        upper = word.upper()
        if upper in ("CATEGORY",):
            filled.append(b"images")
        elif upper == "ROW":
            filled.append(b"84")  # .png
        elif upper in ("FRAME",):
            filled.append(b"0")
        elif upper in ("TIMES",):
            filled.append(b"1")
        elif upper == "0XTAG=VALUE":
            filled.append(b"0x010e=x")
        elif upper in ("HEX",):
            filled.append(b"hex")
        elif not placed and upper.split(".")[0] in ("FILE", "SOURCE", "FOLDER", "ARCHIVE"):
            filled.append(os.path.join(folder, name))
            placed = True
        else:
            filled.append(os.path.join(out, b"o" + str(len(filled)).encode() + b".png"))
    return filled if placed else None


def main():
    verbs = verb_table()
    if len(verbs) < 10:
        print("zeldrive printed no verb table")
        return 1
    faults = []
    with tempfile.TemporaryDirectory() as top:
        # Each verb has inputs of its own: a verb that makes a folder of a name does so there.
        calls = []
        for verb, arguments in verbs:
            if verb == "viewbench":
                arguments = ["hex", "FILE"]
            folder = os.path.join(top, "in-" + verb)
            os.mkdir(folder)
            names = make_names(folder)
            for name, kind in names.items():
                out = os.fsencode(os.path.join(top, "out-" + verb))
                os.makedirs(out, exist_ok=True)
                filled = fill(arguments, name, os.fsencode(folder), out)
                if filled is None:
                    continue
                if verb == "convert":
                    filled = [b"images", b"84", out, os.path.join(os.fsencode(folder), name)]
                if name == b"fifo.png" and verb in ("windows", "thumbnails", "list"):
                    continue  # a folder's place: the FIFO would be its name
                calls.append((verb, kind, name, filled))
        before = set(os.listdir(top))

        def one(call):
            verb, kind, name, filled = call
            limit = SHOWN if verb in UNTIL_CLOSED else LIMIT
            code, said = run([verb] + [os.fsdecode(word) for word in filled], top, limit)
            return call, code, said

        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            for (verb, kind, name, _), code, said in pool.map(one, calls):
                shown = "%s on %s (%r)" % (verb, kind, name)
                if os.environ.get("ZEL_VERBOSE"):
                    print(shown, code, said.decode("utf-8", "replace").strip()[-300:])
                if code is None:
                    if verb not in UNTIL_CLOSED:
                        faults.append(shown + ": still running after %d s" % LIMIT)
                elif code < 0:
                    faults.append(shown + ": ended by signal %s" % signal.Signals(-code).name)
                elif code not in (0, 1):
                    faults.append(shown + ": exit code %d" % code)
                elif code == 1 and not said.strip():
                    faults.append(shown + ": failed without a word")
                elif b"terminate called" in said or b"what():" in said:
                    faults.append(shown + ": " + said.decode("utf-8", "replace").strip())
        runs = len(calls)
        after = set(os.listdir(top))
        strays = sorted(after - before)
        if strays:
            faults.append("written outside the targets: %s" % strays)
    for fault in faults:
        print(fault)
    print("%d runs of %d verbs, %d faults" % (runs, len(verbs), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

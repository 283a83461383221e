#!/usr/bin/env python3
"""Sets the size fields of good pictures to huge values and loads each with bounded memory and time:
    python3 size-sweep.py ZELDRIVE FOLDER [EXTENSION...]
The good pictures are 37 x 23 pixels: one that ImageMagick writes, converted by the program to
every picture target it writes (or to those EXTENSIONs). In each, the width and the height are
found in the first 512 bytes (16 and 32 bits in either byte order, or decimal digits), and the
fields of the width, of the height and of both are set to 0xFFFF, 0x7FFFFFFF and 0xFFFFFFFF.
Each copy is loaded with 2 GB of address space and 10 seconds; a line a reader gives the largest
memory and time that its copies took and how they ended:
    EXTENSION  COPIES  LARGEST-MEMORY-MB  LONGEST-SECONDS  FAILED-CLEANLY LOADED CRASHED TIMED-OUT
A copy that loads is fine where the file truly holds those pixels; the memory says whether the
reader took memory its data cannot fill."""
import concurrent.futures
import os
import resource
import shutil
import struct
import subprocess
import sys
import time

WIDTH, HEIGHT = 37, 23
HUGE = (0xFFFF, 0x7FFFFFFF, 0xFFFFFFFF)
LIMIT = 2_000_000_000
SECONDS = 10


def run(command, env, limit=True, seconds=SECONDS):
    """The exit status, the largest resident memory in MB and the seconds of one command."""
    if limit:
        command = ["prlimit", "--as=%d" % LIMIT, "--"] + command
    started = time.monotonic()
    child = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    status = None
    while status is None and time.monotonic() - started < seconds:
        pid, code, usage = os.wait4(child.pid, os.WNOHANG)
        if pid:
            status = os.waitstatus_to_exitcode(code)
            break
        time.sleep(0.02)
    if status is None:
        child.kill()
        _, code, usage = os.wait4(child.pid, 0)
        status = "timeout"
    child.returncode = 0
    errors = child.stderr.read().decode("utf-8", "replace")
    child.stderr.close()
    return status, usage.ru_maxrss / 1024, time.monotonic() - started, errors


def fields(data):
    """The places of the width and of the height: (offset, length, packing) lists."""
    head = data[:512]
    found = {WIDTH: [], HEIGHT: []}
    for value in found:
        for packing, length in (("<H", 2), (">H", 2), ("<I", 4), (">I", 4)):
            pattern = struct.pack(packing, value)
            start = head.find(pattern)
            while start >= 0:
                found[value].append((start, length, packing))
                start = head.find(pattern, start + 1)
        text = str(value).encode()
        start = head.find(text)
        while start >= 0:
            before = head[start - 1:start] if start else b" "
            after = head[start + len(text):start + len(text) + 1]
            if not before.isdigit() and not after.isdigit():
                found[value].append((start, len(text), "text"))
            start = head.find(text, start + 1)
    # The 32-bit places hide 16-bit ones at the same offset: keep the longer.
    for value, places in found.items():
        longest = {}
        for offset, length, packing in places:
            if packing == "text" or length > longest.get((offset, packing[0]), (0,))[0]:
                longest[(offset, packing[0] if packing != "text" else "t")] = (length, packing)
        found[value] = sorted((offset, length, packing)
                              for (offset, _), (length, packing) in longest.items())
    return found[WIDTH], found[HEIGHT]


def patched(data, places, huge):
    out = bytearray(data)
    # From the end, so that text of a new length does not move the places before it.
    for offset, length, packing in sorted(places, reverse=True):
        if packing == "text":
            out[offset:offset + length] = str(huge).encode()
        else:
            mask = 0xFFFF if length == 2 else 0xFFFFFFFF
            out[offset:offset + length] = struct.pack(packing, huge & mask)
    return bytes(out)


def main():
    zeldrive, folder = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    wanted = set(sys.argv[3:])
    shutil.rmtree(folder, ignore_errors=True)
    good, copies, home = (os.path.join(folder, name) for name in ("good", "copies", "home"))
    for made in (good, copies, home):
        os.makedirs(made)
    env = dict(os.environ, HOME=home, QT_QPA_PLATFORM="offscreen", LC_ALL="C.UTF-8")
    seed = os.path.join(folder, "seed.png")
    subprocess.run(["convert", "-size", "%dx%d" % (WIDTH, HEIGHT), "gradient:red-blue", "-fill",
                    "white", "-draw", "circle 18,11 18,3", seed], check=True)
    rows = subprocess.run([zeldrive, "targets", "images"], env=env, capture_output=True,
                          text=True).stdout.splitlines()
    for line in rows:
        number, extension, state = (line.split("\t") + ["", ""])[:3]
        if state != "available" or (wanted and extension not in wanted):
            continue
        row = os.path.join(folder, "row" + number)
        os.makedirs(row)
        subprocess.run([zeldrive, "convert", "images", number, row, seed], env=env,
                       capture_output=True, timeout=60)
        for name in os.listdir(row):
            shutil.move(os.path.join(row, name), os.path.join(good, "row%s-%s" % (number, name)))
        os.rmdir(row)

    jobs = []
    for name in sorted(os.listdir(good)):
        data = open(os.path.join(good, name), "rb").read()
        widths, heights = fields(data)
        extension = os.path.splitext(name)[1].lower()
        for which, places in (("w", widths), ("h", heights), ("wh", widths + heights)):
            if not places:
                continue
            for huge in HUGE:
                copy = os.path.join(copies, "%s-%s-%x%s" % (os.path.splitext(name)[0], which,
                                                            huge, extension))
                with open(copy, "wb") as out:
                    out.write(patched(data, places, huge))
                jobs.append((extension, copy))
    results = {}
    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        outcomes = pool.map(lambda job: (job, run([zeldrive, "load", job[1],
                                                   job[1] + ".png"], env)), jobs)
        for (extension, copy), (status, memory, seconds, errors) in outcomes:
            entry = results.setdefault(extension, [0, 0.0, 0.0, 0, 0, 0, 0, ""])
            entry[0] += 1
            entry[1] = max(entry[1], memory)
            entry[2] = max(entry[2], seconds)
            if status == 1:
                entry[3] += 1
            elif status == 0:
                entry[4] += 1
            elif status == "timeout":
                entry[6] += 1
            else:
                entry[5] += 1
                entry[7] = entry[7] or "%s: status %s" % (os.path.basename(copy), status)
    for extension in sorted(results):
        entry = results[extension]
        print("%-8s %4d %8.0f %6.1f %4d %4d %4d %4d  %s" % ((extension,) + tuple(entry)))


if __name__ == "__main__":
    main()

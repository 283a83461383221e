#!/usr/bin/env python3
"""Every reader of the picture loader's table, given damaged copies of a file that it reads whole.

  sweep-readers.py BIN WORK all|ci
  sweep-readers.py seeds FOLDER: writes seeds of the formats that no outside program and no
      writer of ours writes, laid out as their formats describe them

The rows are those that `zeldrive readers` lists, in its order; a row of one format (our own
codecs) is told apart by its extension. The seeds are the files of WORK/seeds: each is read with
`zeldrive load`, and the first that a row reads whole is that row's seed. Its copies: cut at 10,
30, 50, 70 and 90% of its bytes; every 1-, 2- and 4-byte field of its first 128 bytes set to 0,
0xFFFF, 0x7FFFFFFF and 0xFFFFFFFF in both byte orders; 1,000 copies with one byte changed at
random. "ci" takes the cuts and a fixed choice of 12 field copies and 12 changed bytes a row
(SWEEP_COPIES sets another number; SWEEP_ROWS=NAME,... sweeps only the seeds read by those
readers).

Each copy is converted to PNG alone, deleting sources after conversion, as a user converts it. A
copy that fails must stay; a cut copy that converts must give the whole file's pixels; none may
take over 1 GB or 10 s, or end the program. Faults are printed, and so are the rows without a
seed and the counts per row; the exit status is 1 when there is a fault.
"""
import hashlib
import os
import random
import resource
import shutil
import signal
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

COMPARE = "/usr/bin/compare-im6.q16"
SECONDS = 10
MEMORY_KB = 1 << 20
JOBS = 4


def zeldrive(bin_folder, arguments, timeout=60):
    """Runs zeldrive; gives (status, output)."""
    try:
        result = subprocess.run([os.path.join(bin_folder, "zeldrive")] + arguments,
                                capture_output=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return "timeout", ""
    return result.returncode, result.stdout.decode(errors="replace")


def measured(bin_folder, arguments):
    """Runs zeldrive and waits for it alone, to measure its own largest memory."""
    started = time.monotonic()
    process = subprocess.Popen([os.path.join(bin_folder, "zeldrive")] + arguments,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    deadline = started + SECONDS + 20
    while True:
        pid, status, usage = os.wait4(process.pid, os.WNOHANG)
        if pid:
            output = process.stdout.read().decode(errors="replace")
            seconds = time.monotonic() - started
            code = -os.WTERMSIG(status) if os.WIFSIGNALED(status) else os.WEXITSTATUS(status)
            return code, output, seconds, usage.ru_maxrss
        if time.monotonic() > deadline:
            os.killpg(process.pid, signal.SIGKILL)
            os.wait4(process.pid, 0)
            return "timeout", "", time.monotonic() - started, 0
        time.sleep(0.02)


def reader_rows(bin_folder):
    status, output = zeldrive(bin_folder, ["readers"])
    assert status == 0, "zeldrive readers failed"
    rows = []
    for line in output.splitlines():
        name, _, extension = line.partition("\t")
        if (name, extension) not in rows:
            rows.append((name, extension))
    return rows


def extension_of(name):
    base = os.path.basename(name)
    return "." + base.rsplit(".", 1)[1].lower() if "." in base else ""


def seeds_by_row(bin_folder, work, rows):
    """The first seed of each extension that each row reads whole: {(name, extension): path}."""
    seeds = sorted(os.listdir(os.path.join(work, "seeds")))
    os.makedirs(os.path.join(work, "shown"), exist_ok=True)

    def read(seed):
        shown = os.path.join(work, "shown", seed + ".png")
        status, output = zeldrive(bin_folder, ["load", os.path.join(work, "seeds", seed), shown])
        fields = output.rstrip("\n").split("\t")
        if status != 0 or len(fields) != 4:
            return None  # unread, or read damaged
        return (fields[3], extension_of(seed))

    with ThreadPoolExecutor(JOBS) as pool:
        keys = list(pool.map(read, seeds))
    found = {}
    for seed, key in zip(seeds, keys):
        if key and key not in found:
            found[key] = os.path.join(work, "seeds", seed)
    # A row of one format without a seed of its own extension borrows one of another row of
    # the same reader that it reads whole (many extensions share a converter).
    def borrow(row):
        for key, seed in sorted(found.items()):
            if key[0] != row[0] or not key[1]:
                continue
            name = "borrowed-" + os.path.basename(seed).rsplit(".", 1)[0] + row[1]
            shutil.copyfile(seed, os.path.join(work, "seeds", name))
            if read(name) == row:
                return row, os.path.join(work, "seeds", name)
            os.remove(os.path.join(work, "seeds", name))
        return row, None

    wanting = [row for row in rows if row[1] and row not in found]
    with ThreadPoolExecutor(JOBS) as pool:
        for row, seed in pool.map(borrow, wanting):
            if seed:
                found[row] = seed
    return found


def field_copies(data):
    """(label, bytes) of every 1-, 2- and 4-byte field of the first 128 bytes, each value."""
    copies = {}
    for width in (1, 2, 4):
        for offset in range(0, min(128, len(data)) - width + 1):
            for value in (0, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFF):
                for order in ("little", "big"):
                    field = (value & ((1 << (8 * width)) - 1)).to_bytes(width, order)
                    changed = data[:offset] + field + data[offset + width:]
                    if changed != data:
                        copies.setdefault(changed, f"field{offset}-{width}-{value:x}-{order}")
    return [(label, changed) for changed, label in copies.items()]


def flip_copies(data, key, count):
    chooser = random.Random(hashlib.sha256(repr(key).encode()).digest())
    copies = []
    for index in range(count):
        changed = bytearray(data)
        at = chooser.randrange(len(data))
        changed[at] = (changed[at] + chooser.randrange(1, 256)) % 256
        copies.append((f"flip{index}-{at}", bytes(changed)))
    return copies


def copies_of(seed, key, mode):
    data = open(seed, "rb").read()
    cuts = [(f"cut{percent}", data[:len(data) * percent // 100]) for percent in (10, 30, 50, 70, 90)]
    fields = field_copies(data)
    # The choice of CI; SWEEP_COPIES asks for more of each kind.
    chosen = int(os.environ.get("SWEEP_COPIES", "12"))
    flips = flip_copies(data, key, 1000 if mode == "all" else chosen)
    if mode != "all":
        chooser = random.Random(hashlib.sha256(repr(key).encode()).digest())
        fields = chooser.sample(fields, min(chosen, len(fields)))
    return cuts + fields + flips


def written(folder, stem):
    """The files that a conversion of the source named STEM wrote, in order."""
    if not os.path.isdir(folder):
        return []
    return sorted(os.path.join(folder, name) for name in os.listdir(folder)
                  if name.startswith(stem) and name[len(stem):len(stem) + 1] in "._0123456789")


def same_pixels(first, second):
    result = subprocess.run([COMPARE, "-metric", "AE", first, second, "null:"],
                            capture_output=True, text=True)
    return result.stderr.strip() == "0"


def convert_one(bin_folder, png_row, source, out):
    os.makedirs(out, exist_ok=True)
    return measured(bin_folder, ["--set", "deleteafterconversion=1", "convert", "images",
                                 png_row, out, source])


def sweep_row(bin_folder, work, png_row, key, seed, mode):
    """Faults of one row, and its counts."""
    name = key[0] + " " + key[1]
    folder = os.path.join(work, "swept", hashlib.sha1(repr(key).encode()).hexdigest()[:12])
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, "sources"))
    extension = extension_of(seed)
    whole = os.path.join(folder, "whole" + extension)
    shutil.copyfile(seed, whole)
    status, output, _, _ = convert_one(bin_folder, png_row, whole, os.path.join(folder, "whole-out"))
    faults = []
    reference = written(os.path.join(folder, "whole-out"), "whole")
    if status != 0 or not reference:
        return [], {}  # read, but skipped or refused by the conversion: no seed of the row
    counts = {"failed": 0, "converted": 0}
    for label, data in copies_of(seed, key, mode):
        source = os.path.join(folder, "sources", label + extension)
        with open(source, "wb") as file:
            file.write(data)
        out = os.path.join(folder, "out-" + label)
        status, output, seconds, memory = convert_one(bin_folder, png_row, source, out)
        what = f"{name}: {label} of {os.path.basename(seed)}"
        if status == "timeout" or seconds > SECONDS:
            faults.append(f"{what}: took over {SECONDS} s")
            continue
        if isinstance(status, int) and status < 0:
            faults.append(f"{what}: the program ended with signal {-status}")
        if memory > MEMORY_KB:
            faults.append(f"{what}: took {memory // 1024} MB")
        files = written(out, label)
        if not files:
            counts["failed"] += 1
            if not os.path.exists(source):
                faults.append(f"{what}: failed, and its source was deleted")
            continue
        counts["converted"] += 1
        if label.startswith("cut"):
            if len(files) != len(reference):
                faults.append(f"{what}: converted into {len(files)} files, the whole into "
                              f"{len(reference)}")
            elif not same_pixels(files[-1], reference[-1]):
                faults.append(f"{what}: converted, but its pixels are not the whole file's")
        shutil.rmtree(out, ignore_errors=True)
    return faults, counts


def btpc_seed():
    """BTPC of one component and no levels: plain 8-bit differences, no flag words."""
    bits = "00" + format(8, "04b") + "".join(format(index % 7, "08b") for index in range(128))
    bits += "0" * (-len(bits) % 8)
    data = bytes(int(bits[at:at + 8], 2) for at in range(0, len(bits), 8))
    return b"btpc 5.a108L 8 16\n" + b"comment\0" + b"\x00\xff\x00\xff" + data


def mosaic_seed(width):
    """A camera's mosaic of 243 rows: COMET after 5632 bytes, DC25 (layout 320) after 15680."""
    header = bytearray(5632 if width == 512 else 15680)
    if width == 256:
        header[0:2] = b"MM"
        header[550:552] = (320).to_bytes(2, "big")
    return bytes(header) + bytes(40 + (row * 3 + column * 5 + (row % 2) * 60) % 180
                                 for row in range(243) for column in range(width))


def lss16_seed():
    """32 x 32 pixels, sixteen colours, rows of nybbles without runs."""
    data = bytes([0x3D, 0xF3, 0x13, 0x14]) + (32).to_bytes(2, "little") * 2
    data += bytes((colour * 4 + channel * 7) % 64 for colour in range(16) for channel in range(3))
    for row in range(32):
        for pair in range(16):
            data += bytes([(2 * pair + row) % 15 + 1 | ((2 * pair + 1 + row) % 15 + 1) << 4])
    return data


def layout_seeds():
    nokia = bytes(ord("1") if pixel % 3 == 0 else ord("0") for pixel in range(72 * 14))
    return {
        "layout.btp": btpc_seed(),
        "layout.cmt": mosaic_seed(512),
        "layout.k25": mosaic_seed(256),
        "layout.lss": lss16_seed(),
        "layout.16": lss16_seed(),
        "layout.zxs": bytes((index * 37) % 251 if index < 6144 else 0x38 | index % 8
                            for index in range(6912)),
        "layout.411": bytes(64 + (index * 13) % 128 for index in range(48 * 16 * 6)),
        "layout.bet": b"beta\n40 30\n" + bytes((index * 7) % 256 for index in range(40 * 30 * 2)),
        "layout.nol": bytes(20) + nokia,
        "layout.ngg": bytes(16) + nokia,
        "layout.cel": (16).to_bytes(2, "little") + (8).to_bytes(2, "little")
        + bytes((index * 5) % 256 for index in range(8 * 8)),
        "layout.vpb": bytes(35) + (40).to_bytes(2, "big") + (30).to_bytes(2, "big") + bytes(985)
        + bytes(16 + (index * 3) % 200 for index in range(40 * 30 * 2)),
    }


def write_seeds(folder):
    for name, data in layout_seeds().items():
        with open(os.path.join(folder, name), "wb") as file:
            file.write(data)


def main():
    if sys.argv[1] == "seeds":
        write_seeds(sys.argv[2])
        return 0
    bin_folder, work, mode = sys.argv[1], sys.argv[2], sys.argv[3]
    status, output = zeldrive(bin_folder, ["targets", "images"])
    png_row = next(line.split("\t")[0] for line in output.splitlines()
                   if line.split("\t")[1] == ".png")
    rows = reader_rows(bin_folder)
    # A row of one format takes the seeds of its extension; a general row (ImageMagick ...)
    # every seed that it reads, one of each extension. A row that runs other programs names the
    # program that read (DevIL ...), and its seeds go by that name.
    seeds = seeds_by_row(bin_folder, work, rows)
    only = os.environ.get("SWEEP_ROWS")
    swept = [key for key in seeds if not only or key[0] in only.split(",")]
    faults = []
    unconverted = []
    done = set()
    seeded = 0
    with ThreadPoolExecutor(JOBS) as pool:
        results = pool.map(lambda key: (key, sweep_row(bin_folder, work, png_row, key,
                                                        seeds[key], mode)), swept)
        for key, (row_faults, counts) in results:
            name = key[0] + " " + key[1]
            if not counts:
                unconverted.append(name)
                continue
            done.add(key if key in rows else key[0])
            seeded += 1
            print(f"{name}: {os.path.basename(seeds[key])}: {counts['failed']} copies "
                  f"failed, {counts['converted']} converted, {len(row_faults)} faults",
                  flush=True)
            faults += row_faults
    unseeded = [name + (" " + extension if extension else "") for name, extension in rows
                if (name, extension) not in done and name not in done]
    print(f"{len(rows) - len(unseeded)} of {len(rows)} rows swept, through {seeded} seeds;"
          f" seeds that read but do not convert: {', '.join(unconverted) or 'none'};"
          f" rows without a seed: {', '.join(unseeded)}")
    for fault in faults:
        print(fault, file=sys.stderr)
    with open(os.path.join(work, "faults"), "w") as file:
        file.write("".join(fault + "\n" for fault in faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Copies of pictures with bytes of their pixel data set to other values, and the other programs'
word on the copies that zeldrive converted.

  flip-bytes.py copies WORK COUNT SEED: COUNT copies of each file of WORK/whole in WORK/flipped
  flip-bytes.py judge WORK CONVERT: asks ImageMagick, netpbm and ffmpeg of each copy that
      WORK/outcomes names converted; a copy that every one of them refuses is a fault (exit 1).
      A program is asked only of the copies of files that it reads whole, and one that crashes
      gives no word. The copies that some but not all of them refuse are listed in
      WORK/disagreed, for a look at the format's layout.
"""
import os
import random
import re
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

# netpbm's reader of each extension.
NETPBM = {
    ".gif": "giftopnm",
    ".bmp": "bmptopnm",
    ".tif": "tifftopnm",
    ".pcx": "pcxtoppm",
    ".ppm": "pamtopnm",
    ".sgi": "sgitopnm",
    ".ras": "rasttopnm",
    ".xwd": "xwdtopnm",
    ".xpm": "xpmtoppm",
    ".pct": "picttoppm",
    ".ico": "winicontopam",
    ".tga": "tgatoppm",
    ".png": "pngtopam",
    ".jpg": "jpegtopnm",
    ".jp2": "jpeg2ktopam",
    ".pi1": "pi1toppm",
    ".mgr": "mgrtopbm",
    ".wbmp": "wbmptopbm",
    ".atk": "atktopbm",
    ".cmu": "cmuwmtopbm",
    ".fac": "fstopgm",
    ".fts": "fitstopnm",
    ".iff": "ilbmtoppm",
    ".img": "gemtopnm",
    ".mac": "macptopbm",
    ".mda": "mdatopbm",
    ".mrf": "mrftopbm",
    ".pi3": "pi3topbm",
    ".spu": "sputoppm",
}
# Extensions that ImageMagick reads only with its coder named, and Alias PIX, whose reader throws
# the picture away unless asked for the first one alone.
CODER = {".vst": "TGA:"}
FRAME = {".pix": "[0]"}


def copies(work, count, seed):
    random.seed(seed)
    whole = os.path.join(work, "whole")
    for name in sorted(os.listdir(whole)):
        data = open(os.path.join(whole, name), "rb").read()
        stem, extension = os.path.splitext(name)
        # Past the header: the first eighth of the file is left whole.
        head = min(max(len(data) // 8, 32), len(data) - 1)
        for number in range(count):
            copy = bytearray(data)
            for _ in range(random.randint(1, 12)):
                place = random.randrange(head, len(copy))
                copy[place] = random.choice((0, 0xFF, 0x7F, 0x80, random.getrandbits(8)))
            with open(os.path.join(work, "flipped", "%s-%04d%s" % (stem, number, extension)),
                      "wb") as out:
                out.write(copy)


def refuses(command, stdin):
    with open(stdin or os.devnull, "rb") as source:
        try:
            done = subprocess.run(command, stdin=source, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE, timeout=60)
        except subprocess.TimeoutExpired:
            return None
    # A program that crashes gives no word (rasttopnm frees its rows twice on long runs).
    if done.returncode < 0:
        return None
    # ffmpeg goes on after many a damaged packet, saying so.
    return done.returncode != 0 or (command[0] == "ffmpeg" and done.stderr.strip() != b"")


def judges(path, convert):
    extension = os.path.splitext(path)[1]
    found = {
        "ImageMagick": ([convert, "-regard-warnings", CODER.get(extension, "") + path + FRAME.get(extension, ""),
                         "null:"],
                        None),
        "ffmpeg": (["ffmpeg", "-v", "error", "-xerror", "-i", path, "-f", "null", "-"], None),
    }
    if extension in NETPBM and shutil.which(NETPBM[extension]):
        found[NETPBM[extension]] = ([NETPBM[extension]], path)
    return found


def judge(work, convert):
    def read(name):
        with open(os.path.join(work, name)) as file:
            return file.read()

    readers = {}  # of each whole file: the programs that read it
    for name in sorted(os.listdir(os.path.join(work, "whole"))):
        path = os.path.join(work, "whole", name)
        readers[os.path.splitext(name)[0]] = [
            judge for judge, call in judges(path, convert).items() if refuses(*call) is False]
    converted = set()
    for line in read("outcomes").splitlines():
        state, _, rest = line.partition("\t")
        # A copy's pictures are named after it, and numbered when it holds several.
        written = re.match(r"(.*-[0-9]{4})", os.path.basename(rest.split("\t")[0]))
        if state == "converted" and written:
            converted.add(written.group(1))
    names = sorted(os.listdir(os.path.join(work, "flipped")))
    families = {}  # reader: [copies, converted, judged, refused by all, refused by some]

    def ask(name):
        source = name.rsplit("-", 1)[0]
        path = os.path.join(work, "flipped", name)
        said = {judge: refuses(*call) for judge, call in judges(path, convert).items()
                if judge in readers[source]}
        return name, source, {judge: refused for judge, refused in said.items()
                              if refused is not None}

    faults = 0
    with ThreadPoolExecutor(4) as pool:
        todo = [name for name in names if os.path.splitext(name)[0] in converted]
        for name in names:
            reader = read("reader-" + name.rsplit("-", 1)[0]).strip()
            families.setdefault(reader, [0, 0, 0, 0, 0])[0] += 1
        for name, source, said in pool.map(ask, todo):
            family = families[read("reader-" + source).strip()]
            family[1] += 1
            family[2] += 1 if said else 0
            if said and all(said.values()):
                family[3] += 1
                faults += 1
                print("%s: converted, refused by %s" % (name, ", ".join(said)), file=sys.stderr)
            elif any(said.values()):
                family[4] += 1
                with open(os.path.join(work, "disagreed"), "a") as disagreed:
                    disagreed.write("%s: refused by %s\n" % (
                        name, ", ".join(judge for judge, refused in said.items() if refused)))
    for reader, (tried, done, judged, refused, some) in sorted(families.items()):
        print("flips: %s: %d copies, %d converted, %d of them judged, %d refused by all, %d by some"
              % (reader, tried, done, judged, refused, some))
    return 1 if faults else 0


if __name__ == "__main__":
    if sys.argv[1] == "copies":
        copies(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    else:
        sys.exit(judge(sys.argv[2], sys.argv[3]))

#!/bin/bash
# Browses a folder of thousands of truncated and mutated pictures as the thumbnail view and the
# main window's details view do, and fails when the program ends or does not finish in time:
#   tests/fuzz/browse-damaged.sh ZELDRIVE FOLDER [FILES] [SECONDS]
# The damaged files grow from small pictures that ImageMagick writes, two small films, the kept
# inputs of the pictures, icons and bitmaps fuzz entries (each under the extension its first line
# names), the real files of ZELMORAND_SAMPLES, and a few bytes of noise under every extension of
# the newer readers. They are made in FOLDER (emptied first), which stays for a second look.
# ZEL_RUN_UNDER, when set, is a command line that runs the program (a memory checker).
set -euo pipefail
zeldrive=$(realpath "${1:?zeldrive}")
folder=$(realpath -m "${2:?folder}")/damaged
count=${3:-3000}
seconds=${4:-900}
here=$(cd "$(dirname "$0")" && pwd)
samples=${ZELMORAND_SAMPLES:-$here/../../../shared/samples}
seeds=$folder.seeds
home=$folder.home
rm -rf "$folder" "$seeds" "$home"
mkdir -p "$folder" "$seeds" "$home"

for extension in jpg png gif bmp tif pcx tga ppm xpm ico psd sgi ras; do
    convert -size 37x23 gradient:red-blue -fill white -draw "circle 18,11 18,3" \
        "$seeds/magick.$extension" 2>/dev/null || true
done

# Films whose width is no multiple of 16, as our MPEG row and others write them.
ffmpeg -v error -f lavfi -i testsrc=size=122x76:rate=25 -frames:v 10 -c:v mpeg1video \
    "$seeds/film.mpg" || true
ffmpeg -v error -f lavfi -i testsrc=size=122x76:rate=25 -frames:v 10 -c:v mpeg4 \
    "$seeds/film.avi" || true

python3 - "$here/inputs" "$samples" "$seeds" "$folder" "$count" <<'EOF'
import os, random, sys

inputs, samples, seeds, folder, count = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5])
random.seed(16)
pool = []  # (extension, bytes)
for family in ("pictures", "icons", "bitmaps"):
    directory = os.path.join(inputs, family)
    for name in sorted(os.listdir(directory)):
        data = open(os.path.join(directory, name), "rb").read()
        line, _, rest = data.partition(b"\n")
        if family == "pictures" and line.startswith(b".") and len(line) < 16:
            pool.append((line.decode("latin-1").lower(), rest))
        elif family != "pictures":
            pool.append((os.path.splitext(name)[1] or ".ico", data))
for root, _, names in os.walk(samples):
    for name in sorted(names):
        extension = os.path.splitext(name)[1].lower()
        if extension:
            pool.append((extension, open(os.path.join(root, name), "rb").read()[:200000]))
for name in sorted(os.listdir(seeds)):
    pool.append((os.path.splitext(name)[1], open(os.path.join(seeds, name), "rb").read()))
# The newer readers: noise of the sizes their files come in.
for extension in (".af2", ".tdi", ".inf", ".info", ".mdp", ".ntf", ".nitf", ".bfli", ".ifli",
                  ".grob", ".hips", ".lis", ".bru", ".brush", ".roq", ".dct", ".edr"):
    for size in (0, 1, 17, 512, 10003, 17218, 34304):
        pool.append((extension, bytes(random.getrandbits(8) for _ in range(size))))

for number in range(count):
    extension, data = pool[number % len(pool)]
    data = bytearray(data)
    way = random.choice(("truncate", "mutate", "both"))
    if way in ("truncate", "both") and data:
        del data[random.randrange(len(data)):]
    if way in ("mutate", "both") and data:
        for _ in range(random.randint(1, 12)):
            place = random.randrange(len(data))
            data[place] = random.choice((0, 0xFF, 0x7F, 0x80, random.getrandbits(8)))
    with open(os.path.join(folder, "damaged%05d%s" % (number, extension)), "wb") as out:
        out.write(data)
print(count, "damaged files from", len(pool), "seeds")
EOF

# The program must finish and give every listed file its tile, readable or not.
browse() {
    local status=0
    HOME=$home timeout --signal=KILL "$seconds" ${ZEL_RUN_UNDER:-} "$zeldrive" "$@" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "zeldrive $1 on the damaged folder ended with status $status" >&2
        exit 1
    fi
}
browse thumbnails "$folder"
browse list "$folder" 1

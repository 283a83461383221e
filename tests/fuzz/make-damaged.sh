#!/bin/bash
# Makes a folder of damaged files of every format, truncated and mutated:
#   tests/fuzz/make-damaged.sh FOLDER COUNT
# They grow from small pictures that ImageMagick writes, two small films, the kept inputs of the
# pictures, icons and bitmaps fuzz entries (each under the extension its first line names), the
# real files of ZELMORAND_SAMPLES, and a few bytes of noise under every extension of the newer
# readers, and the files below ZEL_EXTRA_SEEDS when it names a folder. ZEL_LEAVE_OUT names
# extensions (".avi .six") that no damaged file gets; ZEL_KEEP_HEAD a number of first bytes that
# are left whole, so that a file's kind is still told by its content. FOLDER is emptied first; the seeds are made in
# FOLDER.seeds.
set -euo pipefail
folder=$(realpath -m "${1:?folder}")
count=${2:?count}
here=$(cd "$(dirname "$0")" && pwd)
samples=${ZELMORAND_SAMPLES:-$here/../../../shared/samples}
seeds=$folder.seeds
rm -rf "$folder" "$seeds"
mkdir -p "$folder" "$seeds"

for extension in jpg png gif bmp tif pcx tga ppm xpm ico psd sgi ras; do
    convert -size 37x23 gradient:red-blue -fill white -draw "circle 18,11 18,3" \
        "$seeds/magick.$extension" 2>/dev/null || true
done

# Films whose width is no multiple of 16, as our MPEG row and others write them.
ffmpeg -v error -f lavfi -i testsrc=size=122x76:rate=25 -frames:v 10 -c:v mpeg1video \
    "$seeds/film.mpg" || true
ffmpeg -v error -f lavfi -i testsrc=size=122x76:rate=25 -frames:v 10 -c:v mpeg4 \
    "$seeds/film.avi" || true

python3 - "$here/inputs" "$samples" "$seeds" "$folder" "$count" "${ZEL_EXTRA_SEEDS:-}" \
    "${ZEL_LEAVE_OUT:-}" "${ZEL_KEEP_HEAD:-0}" <<'EOF'
import os, random, sys

inputs, samples, seeds, folder = sys.argv[1:5]
count, extra, left_out, kept = int(sys.argv[5]), sys.argv[6], sys.argv[7].split(), int(sys.argv[8])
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
for root, _, names in [*os.walk(samples), *(sorted(os.walk(extra)) if extra else [])]:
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

pool = [seed for seed in pool if seed[0] not in left_out and len(seed[1]) > kept]
for number in range(count):
    extension, data = pool[number % len(pool)]
    data = bytearray(data)
    way = random.choice(("truncate", "mutate", "both"))
    if way in ("truncate", "both") and len(data) > kept:
        del data[random.randrange(kept, len(data)):]
    if way in ("mutate", "both") and len(data) > kept:
        for _ in range(random.randint(1, 12)):
            place = random.randrange(kept, len(data))
            data[place] = random.choice((0, 0xFF, 0x7F, 0x80, random.getrandbits(8)))
    with open(os.path.join(folder, "damaged%05d%s" % (number, extension)), "wb") as out:
        out.write(data)
print(count, "damaged files from", len(pool), "seeds")
EOF

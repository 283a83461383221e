#!/usr/bin/env python3
"""Every extension that the sound and film categories list, proved against the program.

For each one that ffmpeg, sox or a few lines of our own (MIDI) can make, a short file of that
kind is made and converted by the real program: sounds to WAV, films to PNG frames and to AVI.
ffprobe and sox judge the results (length, loudness, frame count). docs/formats.md says of each
extension whether it is read; the sweep fails where the page and the program disagree, and where
the page claims an extension read that no file of the sweep proves.

Run: sound-film-sources.py ZELDRIVE [--table]   (--table prints what each extension gave)
"""
import concurrent.futures
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

SECONDS = 1.0
FRAMES = 50  # films are two seconds at 25 frames a second, a rate that every film format takes
RAW_RATE = 44100  # what the program takes for a headerless sound that states no rate


def ffmpeg_sound(*arguments, rate=22050, channels=1):
    source = f"sine=frequency=440:sample_rate={rate}:duration={SECONDS}"
    return ["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", source,
            "-ac", str(channels), *arguments]


def ffmpeg_film(*arguments, sound=None):
    """Ten frames of a test picture; with `sound` (the encoder's arguments), a sound track too."""
    command = ["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=96x64:rate=25"]
    if sound:
        command += ["-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100", *sound]
    return command + ["-frames:v", str(FRAMES), "-shortest", *arguments]


def sox_sound(kind, *arguments, rate=22050):
    return ["sox", "-n", "-r", str(rate), "-c", "1", *arguments, "-t", kind, "{out}",
            "synth", str(SECONDS), "sine", "440"]


def midi(path, lyrics=False):
    """A type-0 MIDI file: one second of a held note (with a karaoke text when asked)."""
    events = b""
    if lyrics:
        events += b"\x00\xff\x01\x04@KMI"
    events += b"\x00\xff\x51\x03\x07\xa1\x20"  # 500,000 microseconds a quarter note
    events += b"\x00\xc0\x00\x00\x90\x45\x60"  # piano; note on
    events += b"\x83\x60\x80\x45\x40"  # 480 ticks later (one second at 240 a beat): off
    events += b"\x00\xff\x2f\x00"
    data = b"MThd" + struct.pack(">IHHH", 6, 0, 1, 240)
    data += b"MTrk" + struct.pack(">I", len(events)) + events
    with open(path, "wb") as file:
        file.write(data)


def tracker(path):
    """A four-channel tracker module: one held note of a looped square wave for eight rows."""
    sample = bytes([0x60] * 16 + [0xa0] * 16)  # signed 8-bit
    data = b"sweep".ljust(20, b"\0")
    data += b"square".ljust(22, b"\0") + struct.pack(">HBBHH", len(sample) // 2, 0, 64, 0,
                                                        len(sample) // 2)
    data += (b"\0" * 22 + struct.pack(">HBBHH", 0, 0, 0, 0, 1)) * 30
    data += bytes([1, 127]) + bytes(128) + b"M.K."
    rows = [bytes(16)] * 64
    # Row 0: sample 1 at period 428 (C-3); row 7: break to the next (absent) position: the end.
    rows[0] = bytes([0x01, 0xac, 0x10, 0x00]) + bytes(12)
    rows[7] = bytes([0x00, 0x00, 0x0d, 0x00]) + bytes(12)
    data += b"".join(rows) + sample
    with open(path, "wb") as file:
        file.write(data)


def amr_in_3gpp(path):
    """An AMR speech stream (sox encodes it) put into a 3GPP file (ffmpeg copies it)."""
    amr = path + ".amr"
    run(sox_sound("amr-nb", rate=8000)[:-5] + [amr] + ["synth", str(SECONDS), "sine", "440"])
    run(["ffmpeg", "-v", "error", "-y", "-i", amr, "-c", "copy", "-f", "3gp", path])
    os.remove(amr)


# How to make a file of each kind: a command with {out}, or a function of the path. Extensions
# absent here have no maker on this system; the page must not claim them read. (sox names .sd2
# and .xi, but reads neither back: the first keeps its rate in a resource fork that a plain file
# loses, the second fails to seek.)
MAKERS = {
    # Sounds, made by FFmpeg's muxers.
    ".aac": ffmpeg_sound("-c:a", "aac", "-f", "adts", "{out}"),
    ".ac3": ffmpeg_sound("-c:a", "ac3", "-f", "ac3", "{out}", rate=48000),
    ".adx": ffmpeg_sound("-c:a", "adpcm_adx", "-f", "adx", "{out}"),
    ".aiff": ffmpeg_sound("-f", "aiff", "{out}"),
    ".al": ffmpeg_sound("-f", "alaw", "{out}", rate=RAW_RATE),
    ".asf": ffmpeg_sound("-c:a", "wmav2", "-f", "asf", "{out}"),
    ".au": ffmpeg_sound("-f", "au", "{out}"),
    ".flac": ffmpeg_sound("-f", "flac", "{out}"),
    ".gsm": ffmpeg_sound("-ar", "8000", "-c:a", "libgsm", "-f", "gsm", "{out}"),
    ".m1a": ffmpeg_sound("-c:a", "mp2", "-f", "mp2", "{out}", rate=44100),
    ".m4a": ffmpeg_sound("-c:a", "aac", "-f", "ipod", "{out}"),
    ".m4b": ffmpeg_sound("-c:a", "aac", "-f", "ipod", "{out}"),
    ".mp1": ffmpeg_sound("-c:a", "mp2", "-f", "mp2", "{out}", rate=44100),
    ".mp2": ffmpeg_sound("-c:a", "mp2", "-f", "mp2", "{out}", rate=44100),
    ".mp3": ffmpeg_sound("-c:a", "libmp3lame", "-f", "mp3", "{out}", rate=44100),
    ".l3": ffmpeg_sound("-c:a", "libmp3lame", "-f", "mp3", "{out}", rate=44100),
    ".mpa": ffmpeg_sound("-c:a", "mp2", "-f", "mp2", "{out}", rate=44100),
    ".mpga": ffmpeg_sound("-c:a", "libmp3lame", "-f", "mp3", "{out}", rate=44100),
    ".mp4": ffmpeg_sound("-c:a", "aac", "-f", "mp4", "{out}"),
    ".ogg": ffmpeg_sound("-c:a", "libvorbis", "-f", "ogg", "{out}", rate=44100),
    ".spx": ffmpeg_sound("-c:a", "libspeex", "-f", "ogg", "{out}", rate=16000),
    ".sb": ffmpeg_sound("-f", "s8", "{out}", rate=RAW_RATE),
    ".sw": ffmpeg_sound("-f", "s16le", "{out}", rate=RAW_RATE),
    ".ub": ffmpeg_sound("-f", "u8", "{out}", rate=RAW_RATE),
    ".uw": ffmpeg_sound("-f", "u16le", "{out}", rate=RAW_RATE),
    ".ul": ffmpeg_sound("-f", "mulaw", "{out}", rate=RAW_RATE),
    ".tta": ffmpeg_sound("-c:a", "tta", "-f", "tta", "{out}"),
    ".voc": ffmpeg_sound("-f", "voc", "{out}"),
    ".w64": ffmpeg_sound("-f", "w64", "{out}"),
    ".wav": ffmpeg_sound("-f", "wav", "{out}"),
    ".bwf": ffmpeg_sound("-write_bext", "1", "-f", "wav", "{out}"),
    ".wa8": ffmpeg_sound("-c:a", "pcm_u8", "-f", "wav", "{out}"),
    ".wma": ffmpeg_sound("-c:a", "wmav2", "-f", "asf", "{out}"),
    ".wv": ffmpeg_sound("-c:a", "wavpack", "-f", "wv", "{out}"),
    ".aud": ffmpeg_sound("-c:a", "adpcm_ima_ws", "-f", "wsaud", "{out}"),
    ".g721": ffmpeg_sound("-ar", "8000", "-c:a", "g726le", "-b:a", "32k", "-f", "g726le",
                          "{out}"),
    ".g723": ffmpeg_sound("-ar", "8000", "-c:a", "g723_1", "-b:a", "6.3k", "-f", "g723_1",
                          "{out}"),
    # Sounds, made by sox (with libsndfile's types where sox has no writer of its own).
    ".amr": sox_sound("amr-nb", rate=8000),
    ".raw": sox_sound("raw", "-e", "signed", "-b", "16", rate=RAW_RATE),
    ".pcm": sox_sound("raw", "-e", "signed", "-b", "16", rate=RAW_RATE),
    ".sam": sox_sound("raw", "-e", "signed", "-b", "8", rate=RAW_RATE),
    ".3gpp": amr_in_3gpp,
    ".mod": tracker,
    ".8svx": sox_sound("8svx"),
    ".svx": sox_sound("8svx"),
    ".aif": sox_sound("aiff"),
    ".aifc": sox_sound("aifc"),
    ".avr": sox_sound("avr", "-b", "16"),
    ".cdr": sox_sound("cdr", rate=44100),
    ".cvs": sox_sound("cvsd", rate=8000),
    ".vms": sox_sound("vms", rate=8000),
    ".hcom": sox_sound("hcom", "-b", "8", rate=22050),
    ".maud": sox_sound("maud"),
    ".nist": sox_sound("nist"),
    ".sph": sox_sound("sph"),
    ".paf": sox_sound("paf"),
    ".sf": sox_sound("ircam"),
    ".smp": sox_sound("smp"),
    ".snd": sox_sound("au"),
    ".sndr": sox_sound("sndr"),
    ".sndt": sox_sound("sndt"),
    ".txw": sox_sound("txw", rate=33000),
    ".vox": sox_sound("vox", rate=8000),
    ".wve": sox_sound("wve", rate=8000),
    ".sds": sox_sound("sds"),
    ".sdx": sox_sound("sds"),
    # MIDI, rendered by timidity.
    ".mid": midi,
    ".midi": midi,
    ".kar": lambda path: midi(path, lyrics=True),
    # Films.
    ".avi": ffmpeg_film("-c:v", "mpeg4", "-f", "avi", "{out}", sound=["-c:a", "mp3"]),
    ".divx": ffmpeg_film("-c:v", "mpeg4", "-vtag", "DIVX", "-f", "avi", "{out}"),
    ".avv": ffmpeg_film("-c:v", "mpeg4", "-f", "avi", "{out}"),
    ".ivf": ffmpeg_film("-c:v", "libvpx", "-f", "ivf", "{out}"),
    ".mov": ffmpeg_film("-c:v", "mjpeg", "-f", "mov", "{out}"),
    ".qt": ffmpeg_film("-c:v", "mjpeg", "-f", "mov", "{out}"),
    ".mpg": ffmpeg_film("-c:v", "mpeg1video", "-f", "mpeg", "{out}", sound=["-c:a", "mp2"]),
    ".mpeg": ffmpeg_film("-c:v", "mpeg1video", "-f", "mpeg", "{out}"),
    ".m15": ffmpeg_film("-c:v", "mpeg1video", "-f", "mpeg", "{out}"),
    ".m75": ffmpeg_film("-c:v", "mpeg1video", "-f", "mpeg", "{out}"),
    ".mpq": ffmpeg_film("-c:v", "mpeg1video", "-f", "mpeg", "{out}"),
    ".m1s": ffmpeg_film("-c:v", "mpeg1video", "-f", "mpeg", "{out}"),
    ".cmf": ffmpeg_film("-c:v", "mpeg1video", "-f", "mpeg", "{out}"),
    ".vob": ffmpeg_film("-c:v", "mpeg2video", "-f", "vob", "{out}", sound=["-c:a", "mp2"]),
    ".m1v": ffmpeg_film("-c:v", "mpeg1video", "-f", "mpeg1video", "{out}"),
    ".mpv": ffmpeg_film("-c:v", "mpeg1video", "-f", "mpeg1video", "{out}"),
    ".mpx": ffmpeg_film("-c:v", "mpeg1video", "-f", "mpeg1video", "{out}"),
    ".m2v": ffmpeg_film("-c:v", "mpeg2video", "-f", "mpeg2video", "{out}"),
    ".mpv2": ffmpeg_film("-c:v", "mpeg2video", "-f", "mpeg2video", "{out}"),
    ".wmv": ffmpeg_film("-c:v", "wmv2", "-f", "asf", "{out}", sound=["-c:a", "wmav2"]),
    ".mng": ["convert", "-size", "96x64", "-delay", "4", "pattern:checkerboard", "-duplicate",
             str(FRAMES - 1), "mng:{out}"],
}


def run(command, **options):
    return subprocess.run(command, capture_output=True, text=True, timeout=120, **options)


def make(extension, folder):
    path = os.path.join(folder, "sample" + extension)
    maker = MAKERS[extension]
    if callable(maker):
        maker(path)
        return path
    made = run([part.replace("{out}", path) for part in maker])
    if made.returncode != 0 or not os.path.exists(path) or os.path.getsize(path) == 0:
        return None
    return path


def rows(zeldrive, category):
    listing = run([zeldrive, "targets", category]).stdout
    return {fields[1]: fields[0] for fields in (line.split("\t") for line in listing.splitlines())
            if len(fields) >= 3 and fields[2] == "available"}


def probe(path, entries, stream):
    result = run(["ffprobe", "-v", "error", "-select_streams", stream, "-count_frames",
                  "-show_entries", entries, "-of", "default=nw=1:nk=1", path])
    return result.stdout.split()


def convert(zeldrive, category, row, source, folder):
    out = os.path.join(folder, category + row)
    os.makedirs(out, exist_ok=True)
    result = run([zeldrive, "convert", category, row, out, source])
    written = [line.split("\t")[1] for line in result.stdout.splitlines()
               if line.startswith("converted\t")]
    reason = " ".join(line.split("\t", 2)[-1] for line in result.stdout.splitlines()
                      if line.startswith("failed\t"))
    return written, reason


def judge_sound(zeldrive, wav_row, source, folder, shortest, longest):
    written, reason = convert(zeldrive, "audio", wav_row, source, folder)
    if not written:
        return False, "not converted: " + (reason or "no outcome")
    duration = float((probe(written[0], "stream=duration", "a:0") or ["0"])[0])
    if not shortest <= duration <= longest:
        return False, f"WAV of {duration:.2f} s"
    stat = run(["sox", written[0], "-n", "stat"]).stderr
    amplitude = re.search(r"RMS\s+amplitude:\s+([0-9.]+)", stat)
    if not amplitude or float(amplitude.group(1)) < 0.001:
        return False, "WAV of silence"
    return True, f"WAV of {duration:.2f} s"


def judge_film(zeldrive, png_row, avi_row, source, folder):
    frames, reason = convert(zeldrive, "video", png_row, source, folder)
    if len(frames) != FRAMES:
        return False, f"{len(frames)} PNG frames ({reason or 'no reason'})"
    films, reason = convert(zeldrive, "video", avi_row, source, folder)
    if not films:
        return False, "no AVI: " + (reason or "no outcome")
    counted = probe(films[0], "stream=nb_read_frames", "v:0")
    # The AVI keeps the film's length: where the source's stamps leave a gap (as raw MPEG video
    # and packed MPEG-4 do after the first picture), a picture is shown twice.
    if counted not in ([str(FRAMES)], [str(FRAMES + 1)]):
        return False, f"AVI of {counted} frames"
    return True, f"{FRAMES} PNG frames, AVI of {counted[0]} frames"


def listed(zeldrive):
    """The page's rows of sounds and films: extension, lists, reading."""
    page = run([zeldrive, "formats"]).stdout
    for line in page.splitlines():
        cells = [cell.strip() for cell in line.strip("|").split("|")]
        if len(cells) == 4 and cells[0].startswith(".") and (
                "sound" in cells[1] or "films" in cells[1]):
            # A picture's extension says the sound and film side after its picture reading.
            yield cells[0], cells[1], cells[2].split("; sound and films: ")[-1]


def sweep(zeldrive, extension, lists, reading, targets, folder):
    """Converts a made file of the extension in each category that lists it and that the file
    has streams for; returns (extension, claimed, proved or None, what was seen)."""
    claimed = reading.startswith("read (")
    if extension not in MAKERS:
        return extension, claimed, None, "no maker here"
    work = tempfile.mkdtemp(dir=folder)
    source = make(extension, work)
    if source is None:
        return extension, claimed, None, "the maker failed"
    maker = MAKERS[extension]
    film = isinstance(maker, list) and ("testsrc=size=96x64:rate=25" in maker
                                        or maker[0] == "convert")
    with_sound = not film or "sine=frequency=440:sample_rate=44100" in maker
    verdicts = []
    if film and "films" in lists:
        verdicts.append(judge_film(zeldrive, targets["png"], targets["avi"], source, work))
    if with_sound and "sound" in lists:
        length = FRAMES / 25 if film else SECONDS
        # A rendered MIDI note rings on after its end.
        longest = length + (3 if extension in (".mid", ".midi", ".kar") else 0.2)
        verdicts.append(judge_sound(zeldrive, targets["wav"], source, work, length - 0.2, longest))
    if not verdicts:
        return extension, claimed, None, "the made file has no stream of the listed kind"
    return (extension, claimed, all(proved for proved, _ in verdicts),
            "; ".join(said for _, said in verdicts))


def main():
    zeldrive = sys.argv[1]
    table = "--table" in sys.argv
    audio, video = rows(zeldrive, "audio"), rows(zeldrive, "video")
    targets = {"wav": audio[".wav"], "png": video[".png"], "avi": video[".avi"]}
    folder = tempfile.mkdtemp(prefix="zelsweep-")
    failures = []
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
            page = list(listed(zeldrive))
            reading_of = {extension: reading for extension, _, reading in page}
            jobs = [pool.submit(sweep, zeldrive, *row, targets, folder) for row in page]
            results = sorted(job.result() for job in jobs)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    for extension, claimed, proved, said in results:
        if table:
            verdict = "untested" if proved is None else ("converts" if proved else "fails")
            print(f"{extension}\t{reading_of[extension]}\t{verdict}\t{said}")
        if proved is None and claimed:
            failures.append(f"{extension}: claimed read, but {said}")
        elif proved is not None and proved != claimed:
            failures.append(f"{extension}: the page says {reading_of[extension]}"
                            f", the program {'converts it' if proved else 'fails'} ({said})")
    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"{len(results) - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

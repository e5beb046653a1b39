#!/usr/bin/env python3
"""Adds and reads embedded pictures with mutagen, independently of TagLib.

  pictures.py add FILE TYPE:MIME:DESCHEX:DATAFILE...   adds the pictures in the order given
  pictures.py read FILE                                 prints "TYPE MIME DESCHEX SHA256 SIZE" for
                                                        each picture, in the file's order

By the file's extension: ID3v2 APIC (mp3, mp2, tta), FLAC pictures, METADATA_BLOCK_PICTURE
(ogg, opus), MP4 covr (m4a, mp4), APEv2 "Cover Art (...)" items (ape, wv, mpc), ASF WM/Picture
(wma). MP4 keeps no type nor description: read gives the first picture type 3, the others 0, and
no description. APEv2 keeps no MIME type: read takes it from the picture's first bytes."""
import base64
import hashlib
import struct
import sys

APE_NAMES = ["Other", "Png Icon", "Icon", "Front", "Back", "Leaflet", "Media", "Lead Artist",
             "Artist", "Conductor", "Band", "Composer", "Lyricist", "Recording Location",
             "During Recording", "During Performance", "Video Capture", "Fish", "Illustration",
             "Band Logotype", "Publisher Logotype"]
MAGICS = [(b"\xff\xd8\xff", "image/jpeg"), (b"\x89PNG", "image/png"), (b"GIF8", "image/gif"),
          (b"BM", "image/bmp")]


def sniffed(data):
    for magic, mime in MAGICS:
        if data.startswith(magic):
            return mime
    return "image/jpeg"


def extension(path):
    return path.rsplit(".", 1)[-1].lower()


def flac_picture(kind, mime, desc, data):
    from mutagen.flac import Picture
    picture = Picture()
    picture.type, picture.mime, picture.desc, picture.data = kind, mime, desc, data
    return picture


def add(path, pictures):
    ext = extension(path)
    if ext in ("mp3", "mp2", "tta"):
        from mutagen import id3
        try:
            tags = id3.ID3(path)
        except id3.ID3NoHeaderError:
            tags = id3.ID3()
        for kind, mime, desc, data in pictures:
            tags.add(id3.APIC(encoding=3, mime=mime, type=kind, desc=desc, data=data))
        tags.save(path, v2_version=4 if ext == "mp3" else 3, v1=0)
    elif ext == "flac":
        from mutagen.flac import FLAC
        audio = FLAC(path)
        for picture in pictures:
            audio.add_picture(flac_picture(*picture))
        audio.save()
    elif ext in ("ogg", "opus"):
        import mutagen
        audio = mutagen.File(path)
        audio["metadata_block_picture"] = [
            base64.b64encode(flac_picture(*p).write()).decode("ascii") for p in pictures]
        audio.save()
    elif ext in ("m4a", "mp4"):
        from mutagen.mp4 import MP4, MP4Cover
        audio = MP4(path)
        formats = {"image/jpeg": MP4Cover.FORMAT_JPEG, "image/png": MP4Cover.FORMAT_PNG}
        audio["covr"] = [MP4Cover(data, imageformat=formats[mime]) for _, mime, _, data in pictures]
        audio.save()
    elif ext in ("ape", "wv", "mpc"):
        from mutagen.apev2 import APEv2, APENoHeaderError, APEValue, BINARY
        try:
            tags = APEv2(path)
        except APENoHeaderError:
            tags = APEv2()
        for kind, _, desc, data in pictures:
            tags["Cover Art (%s)" % APE_NAMES[kind]] = APEValue(desc.encode("utf-8") + b"\0" + data, BINARY)
        tags.save(path)
    elif ext == "wma":
        from mutagen.asf import ASF, ASFByteArrayAttribute
        audio = ASF(path)
        values = []
        for kind, mime, desc, data in pictures:
            packed = (struct.pack("<bI", kind, len(data)) + (mime + "\0").encode("utf-16-le") +
                      (desc + "\0").encode("utf-16-le") + data)
            values.append(ASFByteArrayAttribute(packed))
        audio["WM/Picture"] = values
        audio.save()
    else:
        sys.exit("no pictures for " + path)


def split_utf16(data):
    for i in range(0, len(data) - 1, 2):
        if data[i:i + 2] == b"\0\0":
            return data[:i].decode("utf-16-le"), data[i + 2:]
    raise ValueError("unterminated text")


def read(path):
    ext = extension(path)
    found = []
    if ext in ("mp3", "mp2", "tta"):
        from mutagen import id3
        try:
            tags = id3.ID3(path)
        except id3.ID3NoHeaderError:
            return found
        found = [(int(f.type), f.mime, f.desc, f.data) for f in tags.getall("APIC")]
    elif ext == "flac":
        from mutagen.flac import FLAC
        found = [(p.type, p.mime, p.desc, p.data) for p in FLAC(path).pictures]
    elif ext in ("ogg", "opus"):
        import mutagen
        from mutagen.flac import Picture
        audio = mutagen.File(path)
        for value in (audio.tags or {}).get("metadata_block_picture", []):
            p = Picture(base64.b64decode(value))
            found.append((p.type, p.mime, p.desc, p.data))
    elif ext in ("m4a", "mp4"):
        from mutagen.mp4 import MP4, MP4Cover
        audio = MP4(path)
        mimes = {MP4Cover.FORMAT_JPEG: "image/jpeg", MP4Cover.FORMAT_PNG: "image/png"}
        for i, cover in enumerate((audio.tags or {}).get("covr", [])):
            found.append((3 if i == 0 else 0, mimes.get(cover.imageformat, sniffed(bytes(cover))), "",
                          bytes(cover)))
    elif ext in ("ape", "wv", "mpc"):
        from mutagen.apev2 import APEv2, APENoHeaderError
        try:
            tags = APEv2(path)
        except APENoHeaderError:
            return found
        for key, value in tags.items():
            if key.lower().startswith("cover art (") and key.endswith(")"):
                name = key[len("cover art ("):-1].lower()
                kinds = [i for i, n in enumerate(APE_NAMES) if n.lower() == name]
                desc, _, data = value.value.partition(b"\0")
                found.append((kinds[0] if kinds else 0, sniffed(data), desc.decode("utf-8"), data))
        found.sort(key=lambda p: p[0] != 3)
    elif ext == "wma":
        from mutagen.asf import ASF
        audio = ASF(path)
        for value in audio.tags.get("WM/Picture", []):
            data = value.value
            kind, size = struct.unpack("<bI", data[:5])
            mime, rest = split_utf16(data[5:])
            desc, rest = split_utf16(rest)
            found.append((kind, mime, desc, rest[:size]))
    else:
        sys.exit("no pictures for " + path)
    return found


def main(argv):
    if argv[1:2] == ["add"] and len(argv) >= 4:
        pictures = []
        for spec in argv[3:]:
            kind, mime, desc, datafile = spec.split(":", 3)
            with open(datafile, "rb") as f:
                pictures.append((int(kind), mime, bytes.fromhex(desc).decode("utf-8"), f.read()))
        add(argv[2], pictures)
        return 0
    if argv[1:2] == ["read"] and len(argv) == 3:
        for kind, mime, desc, data in read(argv[2]):
            print(kind, mime or "-", desc.encode("utf-8").hex() or "-", hashlib.sha256(data).hexdigest(),
                  len(data))
        return 0
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""Writes and reads the seven tag fields with mutagen, independently of TagLib.

  tag_fields.py write FILE STYLE NAME=HEX...   STYLE: id3v23, id3v24, id3v23latin1, id3v24latin1,
                                               vorbis, mp4, asf, apev2
  tag_fields.py read FILE                      prints "NAME HEX" for each field found (by the
                                               file's extension)
  tag_fields.py check                          exits 0 when mutagen can be imported

The fields are title, artist, album, year, track, genre and comment; HEX is the value's UTF-8
bytes in hexadecimal, so that any value passes unchanged."""
import sys

FIELDS = ("title", "artist", "album", "year", "track", "genre", "comment")

ID3_FRAMES = {"title": "TIT2", "artist": "TPE1", "album": "TALB", "year": "TDRC", "track": "TRCK",
              "genre": "TCON"}
VORBIS_KEYS = {"title": "title", "artist": "artist", "album": "album", "year": "date",
               "track": "tracknumber", "genre": "genre", "comment": "comment"}
MP4_KEYS = {"title": "\xa9nam", "artist": "\xa9ART", "album": "\xa9alb", "year": "\xa9day",
            "genre": "\xa9gen", "comment": "\xa9cmt"}
ASF_KEYS = {"title": "Title", "artist": "Author", "album": "WM/AlbumTitle", "year": "WM/Year",
            "track": "WM/TrackNumber", "genre": "WM/Genre", "comment": "Description"}
APE_KEYS = {"title": "Title", "artist": "Artist", "album": "Album", "year": "Year", "track": "Track",
            "genre": "Genre", "comment": "Comment"}


def id3_encoding(text, version, latin1):
    """Latin-1 (0) where asked and the text allows it, else UTF-8 (3) or, in v2.3, UTF-16 (1)."""
    if latin1:
        try:
            text.encode("latin-1")
            return 0
        except UnicodeEncodeError:
            pass
    return 3 if version == 4 else 1


def write_id3(path, fields, version, latin1=False):
    from mutagen import id3
    tags = id3.ID3()
    for name, frame in ID3_FRAMES.items():
        if name in fields:
            encoding = id3_encoding(fields[name], version, latin1)
            tags.add(getattr(id3, frame)(encoding=encoding, text=[fields[name]]))
    if "comment" in fields:
        encoding = id3_encoding(fields["comment"], version, latin1)
        tags.add(id3.COMM(encoding=encoding, lang="eng", desc="", text=[fields["comment"]]))
    tags.save(path, v2_version=version, v1=0)


def write(path, style, fields):
    import mutagen
    if style in ("id3v23", "id3v24", "id3v23latin1", "id3v24latin1"):
        write_id3(path, fields, 3 if style.startswith("id3v23") else 4, latin1=style.endswith("latin1"))
        return
    if style == "apev2":
        from mutagen.apev2 import APEv2
        tags = APEv2()
        for name, key in APE_KEYS.items():
            if name in fields:
                tags[key] = fields[name]
        tags.save(path)
        return
    audio = mutagen.File(path)
    if audio.tags is None:
        audio.add_tags()
    if style == "vorbis":
        for name, key in VORBIS_KEYS.items():
            if name in fields:
                audio.tags[key] = [fields[name]]
    elif style == "mp4":
        for name, key in MP4_KEYS.items():
            if name in fields:
                audio.tags[key] = [fields[name]]
        if "track" in fields:
            number, _, total = fields["track"].partition("/")
            audio.tags["trkn"] = [(int(number), int(total or 0))]
    elif style == "asf":
        for name, key in ASF_KEYS.items():
            if name in fields:
                audio.tags[key] = [fields[name]]
    else:
        raise SystemExit("unknown style " + style)
    audio.save()


def read_id3(path):
    from mutagen import id3
    try:
        tags = id3.ID3(path)
    except id3.ID3NoHeaderError:
        return {}
    fields = {}
    for name, frame in ID3_FRAMES.items():
        if frame == "TDRC" and frame not in tags and "TYER" in tags:
            frame = "TYER"
        if frame in tags:
            fields[name] = str(tags[frame].text[0])
    comments = tags.getall("COMM")
    if comments:
        fields["comment"] = str(comments[0].text[0])
    return fields


def read_keys(tags, keys, ignore_case=False):
    fields = {}
    if tags is None:
        return fields
    lowered = {k.lower(): k for k in tags.keys()} if ignore_case else None
    for name, key in keys.items():
        if ignore_case:
            key = lowered.get(key.lower(), key)
        if key in tags:
            value = tags[key]
            value = value[0] if isinstance(value, list) else value
            fields[name] = str(value)
    return fields


def read(path):
    import mutagen
    ext = path.rsplit(".", 1)[-1].lower()
    if ext in ("mp3", "mp2", "mpa", "tta"):
        return read_id3(path)
    if ext in ("wv", "mpc", "ape"):
        from mutagen.apev2 import APEv2, APENoHeaderError
        try:
            return read_keys(APEv2(path), APE_KEYS, ignore_case=True)
        except APENoHeaderError:
            return {}
    audio = mutagen.File(path)
    if ext in ("flac", "ogg", "opus"):
        return read_keys(audio.tags, VORBIS_KEYS)
    if ext in ("m4a", "mp4"):
        fields = read_keys(audio.tags, MP4_KEYS)
        if audio.tags is not None and "trkn" in audio.tags:
            number, total = audio.tags["trkn"][0]
            fields["track"] = "%d/%d" % (number, total) if total else str(number)
        return fields
    if ext == "wma":
        return read_keys(audio.tags, ASF_KEYS)
    raise SystemExit("no reader for " + path)


def main():
    if sys.argv[1:2] == ["check"]:
        import mutagen  # noqa: F401
        return
    if sys.argv[1:2] == ["write"] and len(sys.argv) >= 4:
        fields = {}
        for word in sys.argv[4:]:
            name, _, value = word.partition("=")
            fields[name] = bytes.fromhex(value).decode("utf-8")
        write(sys.argv[2], sys.argv[3], fields)
        return
    if sys.argv[1:2] == ["read"] and len(sys.argv) == 3:
        for name, value in read(sys.argv[2]).items():
            print(name, value.encode("utf-8").hex())
        return
    raise SystemExit(__doc__)


if __name__ == "__main__":
    main()

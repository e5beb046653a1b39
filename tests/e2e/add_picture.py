#!/usr/bin/env python3
"""Adds what modern taggers add to an audio file, with mutagen: a large front-cover picture or a
large comment field.

  add_picture.py picture FILE SIZE   a JPEG-like picture of SIZE bytes (Ogg Vorbis as
                                     METADATA_BLOCK_PICTURE, MP4 as covr, FLAC, MP3 as APIC)
  add_picture.py comment FILE SIZE   a comment field of SIZE bytes (Ogg Vorbis)
  add_picture.py check               exits 0 when mutagen can be imported"""
import base64
import sys


def picture_bytes(size):
    pattern = bytes(range(256))
    return (b"\xff\xd8\xff\xe0" + pattern * (size // len(pattern) + 1))[:size]


def flac_picture(data):
    from mutagen.flac import Picture
    picture = Picture()
    picture.type = 3  # front cover
    picture.mime = "image/jpeg"
    picture.desc = "cover"
    picture.data = data
    return picture


def add_picture(path, size):
    data = picture_bytes(size)
    extension = path.rsplit(".", 1)[-1].lower()
    if extension == "ogg":
        from mutagen.oggvorbis import OggVorbis
        audio = OggVorbis(path)
        audio["metadata_block_picture"] = [base64.b64encode(flac_picture(data).write()).decode("ascii")]
        audio.save()
    elif extension in ("m4a", "mp4"):
        from mutagen.mp4 import MP4, MP4Cover
        audio = MP4(path)
        audio["covr"] = [MP4Cover(data, imageformat=MP4Cover.FORMAT_JPEG)]
        audio.save()
    elif extension == "flac":
        from mutagen.flac import FLAC
        audio = FLAC(path)
        audio.add_picture(flac_picture(data))
        audio.save()
    elif extension == "mp3":
        from mutagen.id3 import APIC
        from mutagen.mp3 import MP3
        audio = MP3(path)
        if audio.tags is None:
            audio.add_tags()
        audio.tags.add(APIC(encoding=3, mime="image/jpeg", type=3, desc="cover", data=data))
        audio.save()
    else:
        sys.exit("no picture for " + path)


def add_comment(path, size):
    from mutagen.oggvorbis import OggVorbis
    audio = OggVorbis(path)
    audio["comment"] = ["c" * size]
    audio.save()


def main(argv):
    if argv[1:] == ["check"]:
        import mutagen  # noqa: F401
        return 0
    if len(argv) != 4 or argv[1] not in ("picture", "comment"):
        sys.exit(__doc__)
    (add_picture if argv[1] == "picture" else add_comment)(argv[2], int(argv[3]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

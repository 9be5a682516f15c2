#!/usr/bin/env python3
"""Makes the Windows download: Zelkoria.exe and README.txt (with the licence in it) in a .zip
that is the same bytes every time the same files go in (fixed order, time stamps and attributes).

Usage: make_zip.py --exe Zelkoria.exe --readme README.txt --license LICENSE --version 1.2.3.4
                   --date YYYY-MM-DD --output Zelkoria.zip
"""
import argparse
import os
import zipfile

# Windows' Notepad before 2019 reads a UTF-8 file as its ANSI code page unless it starts with
# a byte order mark, and wants CRLF line ends.
BOM = "\ufeff"


def readme_text(path, license_path, version):
    with open(path, encoding="utf-8") as source, open(license_path, encoding="utf-8") as license:
        text = source.read().replace("@VERSION@", version)
        text = text.replace("@LICENSE@", license.read().rstrip("\n"))
    return (BOM + text.replace("\r\n", "\n").replace("\n", "\r\n")).encode("utf-8")


def entry(name, date):
    info = zipfile.ZipInfo(name, date_time=date)
    info.compress_type = zipfile.ZIP_DEFLATED
    info.create_system = 0  # MS-DOS: no Unix owner or mode recorded
    info.external_attr = 0x20  # FILE_ATTRIBUTE_ARCHIVE, as Windows' own zip sets it
    return info


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for option in ("--exe", "--readme", "--license", "--version", "--date", "--output"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    year, month, day = (int(part) for part in args.date.split("-"))
    date = (year, month, day, 12, 0, 0)
    with open(args.exe, "rb") as exe:
        program = exe.read()
    readme = readme_text(args.readme, args.license, args.version)
    members = [("Zelkoria.exe", program), ("README.txt", readme)]
    partial = args.output + ".part"
    with zipfile.ZipFile(partial, "w") as archive:
        for name, data in members:
            archive.writestr(entry(name, date), data, compresslevel=9)
    os.replace(partial, args.output)


if __name__ == "__main__":
    main()

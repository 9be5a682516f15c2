#!/usr/bin/env python3
"""Checks the Windows download: what the archive holds, that its Zelkoria.exe is the 32-bit
program the tests played and imports system DLLs only, that the read-me is one Windows' Notepad
reads, tells how to leave and carries the licence, and that making the archive again gives the
same bytes.

Usage: check_zip.py --zip Zelkoria-V-windows.zip --exe build/windows/Zelkoria.exe --version V
                    --date YYYY-MM-DD [unittest arguments]   (Debian's python3-pefile)
"""
import os
import subprocess
import sys
import tempfile
import unittest
import zipfile

import pefile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "resources"))
from check_pe import ALLOWED_DLLS, MACHINES  # noqa: E402  the Windows programs' own checks

MAKE_ZIP = os.path.join(HERE, "..", "..", "packaging", "windows", "make_zip.py")
README = os.path.join(HERE, "..", "..", "packaging", "windows", "README.txt")
LICENSE = os.path.join(HERE, "..", "..", "LICENSE")

ZIP = EXE = VERSION = DATE = None


def members():
    with zipfile.ZipFile(ZIP) as archive:
        return archive.infolist(), {i.filename: archive.read(i) for i in archive.infolist()}


class Contents(unittest.TestCase):
    def test_holds_the_program_and_the_read_me_only(self):
        infos, _ = members()
        self.assertEqual([i.filename for i in infos], ["Zelkoria.exe", "README.txt"])

    def test_the_program_is_the_tested_one(self):
        _, data = members()
        with open(EXE, "rb") as exe:
            self.assertEqual(data["Zelkoria.exe"], exe.read(), f"not the bytes of {EXE}")

    def test_the_program_is_32_bit_and_imports_system_dlls_only(self):
        _, data = members()
        pe = pefile.PE(data=data["Zelkoria.exe"])
        self.assertEqual(pe.FILE_HEADER.Machine, MACHINES["x86"])
        self.assertEqual(pe.OPTIONAL_HEADER.Subsystem, 2)  # a GUI program
        imported = {entry.dll.decode("ascii").lower() for entry in pe.DIRECTORY_ENTRY_IMPORT}
        self.assertLessEqual(imported, ALLOWED_DLLS, f"not a system DLL: {imported - ALLOWED_DLLS}")


class ReadMe(unittest.TestCase):
    def text(self):
        _, data = members()
        raw = data["README.txt"]
        self.assertTrue(raw.startswith(b"\xef\xbb\xbf"), "no UTF-8 byte order mark for Notepad")
        self.assertNotIn(b"\n", raw.replace(b"\r\n", b""), "a line ends without CR LF")
        return raw.decode("utf-8")

    def test_names_the_version_and_tells_how_to_leave_in_both_languages(self):
        text = self.text()
        self.assertIn(f"Zelkoria {VERSION}", text)
        for words in ("緊急離脱", "隠れて", "マウスは自由", "emergency button", "hidden",
                      "the mouse is free"):
            self.assertIn(words, text)

    def test_carries_the_licence_whole(self):
        with open(LICENSE, encoding="utf-8") as license:
            self.assertIn(license.read().rstrip("\n").replace("\n", "\r\n"), self.text())

    def test_keeps_the_hidden_exit_hidden(self):
        text = self.text().lower()
        for giveaway in ("comma", "カンマ", "コンマ", "、の", "grey", "灰色", "label1"):
            self.assertNotIn(giveaway, text)


class Reproducible(unittest.TestCase):
    def test_made_again_it_is_the_same_bytes(self):
        infos, _ = members()
        noon = tuple(int(part) for part in DATE.split("-")) + (12, 0, 0)
        self.assertEqual([i.date_time for i in infos], [noon] * len(infos),
                         "not the release day's time stamps")
        with tempfile.TemporaryDirectory() as work:
            again = os.path.join(work, "again.zip")
            subprocess.run([sys.executable, MAKE_ZIP, "--exe", EXE, "--readme", README,
                            "--license", LICENSE, "--version", VERSION, "--date", DATE,
                            "--output", again], check=True)
            with open(ZIP, "rb") as first, open(again, "rb") as second:
                self.assertEqual(first.read(), second.read())


if __name__ == "__main__":
    if len(sys.argv) < 9 or sys.argv[1:9:2] != ["--zip", "--exe", "--version", "--date"]:
        sys.exit(__doc__)
    ZIP, EXE, VERSION, DATE = sys.argv[2:9:2]
    for path in (ZIP, EXE):
        if not os.path.isfile(path):
            sys.exit(f"check_zip: {path} is missing: run scripts/package.sh first")
    del sys.argv[1:9]
    unittest.main()

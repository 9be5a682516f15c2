#!/usr/bin/env python3
"""Checks the resources and imports of a built Windows program.

Usage: check_pe.py --arch x86|amd64 path/to/Zelkoria.exe  (Debian's python3-pefile)
"""
import re
import struct
import sys
import unittest

import pefile

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
ALLOWED_DLLS = {"user32.dll", "gdi32.dll", "kernel32.dll", "ole32.dll", "oleaut32.dll",
                "windowscodecs.dll", "gdiplus.dll", "msvcrt.dll", "shlwapi.dll",
                "comctl32.dll", "advapi32.dll"}
VERSION_STRINGS = {
    "FileVersion": "1.12",
    "ProductVersion": "1.12",
    "ProductName": "Zelkoria",
    "InternalName": "Zelkoria",
    "LegalTrademarks": "Zelkoria",
    "Comments": "\u304f\u305d\u3052\u30fc\u3067\u3059\uff08\u7b11\uff09",  # くそげーです（笑）
    "FileDescription": "\u3064\u307e\u3089\u306a\u3044\u3067\u3059\uff57",  # つまらないですｗ
    "OriginalFilename": "Zelkoria.exe",
}

# Per architecture: the PE machine type and the manifest's processorArchitecture.
MACHINES = {"x86": 0x14C, "amd64": 0x8664}

EXE_PATH = None
ARCH = None


def type_entries(pe):
    directory = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    return directory.entries if directory else []


def resource_data(pe, type_id, name_id):
    """The bytes of the single-language resource (type_id, name_id), or None."""
    for type_entry in type_entries(pe):
        if type_entry.id != type_id:
            continue
        for name_entry in type_entry.directory.entries:
            if name_entry.id != name_id:
                continue
            languages = name_entry.directory.entries
            assert len(languages) == 1, "one language per resource"
            entry = languages[0].data.struct
            return pe.get_data(entry.OffsetToData, entry.Size)
    return None


def resource_ids(pe, type_id):
    for type_entry in type_entries(pe):
        if type_entry.id == type_id:
            return [e.id for e in type_entry.directory.entries]
    return []


class WindowsProgramTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(EXE_PATH)

    def test_is_a_gui_program_for_its_machine(self):
        self.assertEqual(self.pe.FILE_HEADER.Machine, MACHINES[ARCH])
        self.assertEqual(self.pe.OPTIONAL_HEADER.Subsystem, 2)

    def test_imports_only_dlls_every_windows_has(self):
        imported = {entry.dll.decode("ascii").lower() for entry in self.pe.DIRECTORY_ENTRY_IMPORT}
        self.assertIn("user32.dll", imported)
        self.assertLessEqual(imported, ALLOWED_DLLS, f"unexpected: {imported - ALLOWED_DLLS}")

    def test_icon_group_1_holds_only_the_16_colour_icon_30001(self):
        self.assertEqual(resource_ids(self.pe, RT_GROUP_ICON), [1])
        group = resource_data(self.pe, RT_GROUP_ICON, 1)
        self.assertIsNotNone(group)
        reserved, kind, count = struct.unpack_from("<HHH", group, 0)
        self.assertEqual((reserved, kind, count), (0, 1, 1))
        self.assertEqual(len(group), 6 + 14)
        width, height, colours, _, planes, bits, size, icon_id = struct.unpack_from(
            "<BBBBHHIH", group, 6)
        self.assertEqual((width, height, colours, planes, bits, icon_id), (32, 32, 16, 1, 4, 30001))
        self.assertEqual(size, len(resource_data(self.pe, RT_ICON, 30001)))

    def test_icon_30001_is_32_by_32_at_4_bits_with_mask(self):
        self.assertEqual(resource_ids(self.pe, RT_ICON), [30001])
        image = resource_data(self.pe, RT_ICON, 30001)
        self.assertIsNotNone(image)
        header_size, width, height, planes, bits = struct.unpack_from("<IiiHH", image, 0)
        self.assertEqual((header_size, width, height, planes, bits), (40, 32, 64, 1, 4))
        # header, 16-entry palette, 4-bit image rows, 1-bit mask rows (each row DWORD-aligned)
        self.assertEqual(len(image), 40 + 16 * 4 + 32 * 16 + 32 * 4)

    def file_info(self):
        self.assertTrue(getattr(self.pe, "FileInfo", None), "no version resource")
        return self.pe.FileInfo[0]

    def test_version_strings(self):
        tables = [table for info in self.file_info() if info.Key == b"StringFileInfo"
                  for table in info.StringTable]
        self.assertEqual([t.LangID for t in tables], [b"041104B0"])
        strings = {k.decode("utf-8"): v.decode("utf-8") for k, v in tables[0].entries.items()}
        self.assertEqual(strings, VERSION_STRINGS)

    def test_fixed_version_and_file_type(self):
        self.file_info()
        fixed = self.pe.VS_FIXEDFILEINFO[0]
        self.assertEqual((fixed.FileVersionMS, fixed.FileVersionLS), (0x0001000C, 0))
        self.assertEqual((fixed.ProductVersionMS, fixed.ProductVersionLS), (0x0001000C, 0))
        self.assertEqual(fixed.FileType, 1)  # VFT_APP
        self.assertEqual(fixed.FileOS, 4)  # VOS__WINDOWS32

    def test_translation_is_japanese_unicode(self):
        translations = [var.entry for info in self.file_info() if info.Key == b"VarFileInfo"
                        for var in info.Var]
        self.assertEqual(translations, [{b"Translation": "0x0411 0x04b0"}])

    def test_manifest(self):
        manifest = resource_data(self.pe, RT_MANIFEST, 1)
        self.assertIsNotNone(manifest)
        text = manifest.decode("utf-8")
        self.assertIn('name="Microsoft.Windows.Common-Controls" version="6.0.0.0"', " ".join(text.split()))
        # Aware of each monitor's density: the program draws at a whole scale itself.
        self.assertRegex(text, r"<dpiAwareness[^>]*>\s*PerMonitorV2\b[^<]*</dpiAwareness>")
        self.assertRegex(text, r"<dpiAware[^>]*>\s*true/pm\s*</dpiAware>")
        identity = re.search(r'<assemblyIdentity type="win32" name="Zelkoria"([^>]*)/>', text)
        self.assertIsNotNone(identity, "the manifest names no Zelkoria assembly")
        self.assertIn('version="1.12.0.0"', identity.group(1))
        self.assertIn(f'processorArchitecture="{ARCH}"', identity.group(1))


if __name__ == "__main__":
    if len(sys.argv) < 4 or sys.argv[1] != "--arch" or sys.argv[2] not in MACHINES:
        sys.exit(__doc__)
    ARCH = sys.argv[2]
    EXE_PATH = sys.argv[3]
    del sys.argv[1:4]
    unittest.main()

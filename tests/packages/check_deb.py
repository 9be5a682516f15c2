#!/usr/bin/env python3
"""Checks the Debian package as Debian's own tools see it: lintian, the control fields, the files
and their modes, the copyright file's licence, the desktop entry, the AppStream metainfo, the
manual page and the packaged program's command line.

Usage: check_deb.py --deb zelkoria_V_ARCH.deb --version V [unittest arguments, e.g. a class]
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
LICENSE = os.path.join(HERE, "..", "..", "LICENSE")
APP_ID = "io.github.zelkoria.Zelkoria"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
# Where Debian puts a game's files; nothing else may be in the package.
EXPECTED_FILES = {
    "usr/games/zelkoria",
    f"usr/share/applications/{APP_ID}.desktop",
    f"usr/share/metainfo/{APP_ID}.metainfo.xml",
    f"usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg",
    "usr/share/man/man6/zelkoria.6.gz",
    "usr/share/doc/zelkoria/changelog.gz",
    "usr/share/doc/zelkoria/copyright",
} | {f"usr/share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png" for n in ICON_SIZES}
# The lintian overrides, when the package carries any.
OVERRIDES = "usr/share/lintian/overrides/zelkoria"

DEB = None
VERSION = None
ROOT = None  # the package unpacked


def run(*command, env=None):
    return subprocess.run(command, capture_output=True, text=True, env=env)


def setUpModule():
    global ROOT
    ROOT = tempfile.TemporaryDirectory(prefix="zelkoria-deb-check-")
    subprocess.run(["dpkg-deb", "-x", DEB, ROOT.name], check=True)


def tearDownModule():
    ROOT.cleanup()


def unpacked(path):
    return os.path.join(ROOT.name, path)


def control():
    fields = {}
    for line in run("dpkg-deb", "-f", DEB).stdout.splitlines():
        if line and not line[0].isspace():
            name, _, value = line.partition(":")
            fields[name] = value.strip()
    return fields


class Lintian(unittest.TestCase):
    def test_no_error_or_warning(self):
        result = run("lintian", "--display-info", DEB)
        found = [line for line in result.stdout.splitlines() if re.match(r"[EW]: ", line)]
        self.assertEqual(found, [], result.stdout)
        self.assertNotIn("E: ", result.stderr)

    def test_every_override_says_why(self):
        path = unpacked(OVERRIDES)
        if not os.path.exists(path):
            return
        with open(path, encoding="utf-8") as overrides:
            lines = [line.rstrip("\n") for line in overrides]
        for number, line in enumerate(lines):
            if line and not line.startswith("#"):
                self.assertTrue(number > 0 and lines[number - 1].startswith("#"),
                                f"override without a reason above it: {line}")


class Control(unittest.TestCase):
    def test_fields(self):
        fields = control()
        self.assertEqual(fields["Package"], "zelkoria")
        self.assertEqual(fields["Version"], VERSION)
        self.assertEqual(fields["Section"], "games")
        self.assertEqual(fields["Architecture"], run("dpkg", "--print-architecture").stdout.strip())
        self.assertRegex(fields["Maintainer"], r"^[^<>]+ <[^@<>\s]+@[^@<>\s]+>$")

    def test_dependencies_are_computed_and_name_the_font(self):
        depends = [d.strip() for d in control()["Depends"].split(",")]
        names = [re.split(r"[\s(]", d)[0] for d in depends]
        self.assertIn("fonts-ipafont-gothic", names)
        # dpkg-shlibdeps's work: the libraries the program loads, with their minimum versions.
        for library in ("libc6", "libx11-6", "libfontconfig1"):
            self.assertIn(library, names)
        # Text through Xft on FLTK 1.3; through cairo and pango, with the Wayland client's
        # libraries, on FLTK 1.4 (Debian 13).
        if "libwayland-client0" in names:
            for library in ("libpangocairo-1.0-0", "libcairo2", "libdecor-0-0", "libxkbcommon0"):
                self.assertIn(library, names)
        else:
            self.assertIn("libxft2", names)
        self.assertTrue(any(d.startswith("libc6 (>= ") for d in depends), depends)
        self.assertFalse([n for n in names if n.endswith("-dev")], depends)

    def test_no_maintainer_scripts(self):
        # dpkg's triggers update the menu, the icon cache and the manual page index.
        with tempfile.TemporaryDirectory() as scripts:
            subprocess.run(["dpkg-deb", "-e", DEB, scripts], check=True)
            self.assertEqual(sorted(set(os.listdir(scripts)) - {"control", "md5sums"}), [])


class Contents(unittest.TestCase):
    def test_files_where_debian_puts_a_game(self):
        files = set()
        for top, _, names in os.walk(ROOT.name):
            files |= {os.path.relpath(os.path.join(top, n), ROOT.name) for n in names}
        self.assertEqual(files - {OVERRIDES}, EXPECTED_FILES)

    def test_owner_root_and_modes(self):
        for line in run("dpkg-deb", "-c", DEB).stdout.splitlines():
            mode, owner, _, _, _, path = line.split(None, 5)
            self.assertEqual(owner, "root/root", line)
            if mode.startswith("d") or path == "./usr/games/zelkoria":
                self.assertEqual(mode[1:], "rwxr-xr-x", line)
            else:
                self.assertEqual(mode, "-rw-r--r--", line)


class Copyright(unittest.TestCase):
    def test_the_games_own_files_are_under_the_licence_at_the_root(self):
        with open(unpacked("usr/share/doc/zelkoria/copyright"), encoding="utf-8") as f:
            paragraphs = f.read().split("\n\n")
        own = [p for p in paragraphs if p.startswith("Files: *\n")]
        self.assertEqual(len(own), 1, "no single 'Files: *' paragraph")
        fields = re.findall(r"^([\w-]+):[ ]?(.*(?:\n .*)*)", own[0], re.M)
        fields = {name: value for name, value in fields}
        self.assertEqual(fields["Copyright"], "2026 The Zelkoria developers")
        # The licence SPDX calls MIT is Debian's Expat: its permission text, line for line.
        short_name, _, text = fields["License"].partition("\n")
        self.assertEqual(short_name, "Expat")
        lines = [line[1:] if line != " ." else "" for line in text.split("\n")]
        with open(LICENSE, encoding="utf-8") as license:
            notice, permission = license.read().rstrip("\n").split("\n\n", 2)[1:]
        self.assertEqual("\n".join(lines), permission)
        self.assertIn(fields["Copyright"], notice)


class DesktopEntry(unittest.TestCase):
    def entry(self):
        with open(unpacked(f"usr/share/applications/{APP_ID}.desktop"), encoding="utf-8") as f:
            return dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)

    def test_validates_cleanly(self):
        result = run("desktop-file-validate", unpacked(f"usr/share/applications/{APP_ID}.desktop"))
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))

    def test_starts_the_packaged_game_from_the_games_menu_with_its_icon(self):
        entry = self.entry()
        self.assertEqual(entry["Name"], "Zelkoria")
        self.assertEqual(entry["Exec"], "/usr/games/zelkoria")
        self.assertEqual(entry["Terminal"], "false")
        self.assertIn("Game", entry["Categories"].split(";"))
        self.assertEqual(entry["Icon"], APP_ID)
        self.assertTrue(entry["Comment"])


class Metainfo(unittest.TestCase):
    def test_validates_with_only_the_id_note(self):
        # The one pedantic note is on the capital Z of the id the desktop entry is named after.
        # AppStream before 1.0 (Debian 12) does not know <developer> yet, which replaced
        # <developer_name>, and says so in a note of its own.
        result = run("appstreamcli", "validate", "--no-net", "--pedantic", "--no-color",
                     unpacked(f"usr/share/metainfo/{APP_ID}.metainfo.xml"))
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        issues = [line for line in result.stdout.splitlines() if re.match(r"[EWIP]: ", line)]
        expected = ("cid-contains-uppercase-letter", "unknown-tag developer")
        self.assertEqual([i for i in issues if not any(e in i for e in expected)], [],
                         result.stdout)

    def test_release_licence_and_launchable(self):
        with open(unpacked(f"usr/share/metainfo/{APP_ID}.metainfo.xml"), encoding="utf-8") as f:
            text = f.read()
        self.assertRegex(text, rf'<release version="{re.escape(VERSION)}" date="\d{{4}}-\d\d-\d\d"')
        self.assertIn("<project_license>MIT</project_license>", text)
        self.assertIn(f"<launchable type=\"desktop-id\">{APP_ID}.desktop</launchable>", text)


class ManualPage(unittest.TestCase):
    PAGE = "usr/share/man/man6/zelkoria.6.gz"

    def render(self):
        env = dict(os.environ, LC_ALL="C.UTF-8", MANROFFSEQ="", MANWIDTH="80")
        return run("man", "--warnings", "-E", "UTF-8", "-l", unpacked(self.PAGE), env=env)

    def test_renders_without_warnings(self):
        result = self.render()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")
        self.assertIn("ZELKORIA(6)", result.stdout)

    def test_synopsis_is_the_usage_of_help(self):
        page = self.render().stdout.splitlines()
        synopsis = page[page.index("SYNOPSIS") + 1].strip()
        help_text = run(unpacked("usr/games/zelkoria"), "--help").stdout
        self.assertEqual("Usage: " + synopsis, help_text.splitlines()[0])


class CommandLine(unittest.TestCase):
    """The packaged program (stripped, built with Debian's flags) answers without a display."""

    def answer(self, *arguments):
        env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        return run(unpacked("usr/games/zelkoria"), *arguments, env=env)

    def test_version(self):
        result = self.answer("--version")
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (0, f"zelkoria {VERSION}\n", ""))

    def test_unknown_option(self):
        result = self.answer("--fullscreen")
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stdout, "")
        self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
        self.assertIn("'--fullscreen'", result.stderr)


if __name__ == "__main__":
    if len(sys.argv) < 5 or sys.argv[1] != "--deb" or sys.argv[3] != "--version":
        sys.exit(__doc__)
    DEB, VERSION = os.path.realpath(sys.argv[2]), sys.argv[4]
    if not os.path.isfile(DEB):
        sys.exit(f"check_deb: {DEB} is missing: run scripts/package.sh first")
    del sys.argv[1:5]
    unittest.main()

#!/usr/bin/env bash
# Fails, naming them, when README.md, a page in docs/ or tests/e2e/README.md names a path of this
# repository that does not exist, or links to a page or heading that does not. A path is a word
# with a slash inside `backticks` or a fenced code block that starts with a folder or file at the
# repository's root, or names a file of a kind the repository holds; it is read from the root. A
# link's target is read from the page's own folder. Paths under build/ (the build makes them),
# absolute paths, ./ and ../ words, URLs, options and <placeholders> are left alone.
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 - README.md docs/*.md tests/e2e/README.md <<'EOF'
import glob
import os
import re
import sys

FENCE = re.compile(r"^ {0,3}(```|~~~)")
SPAN = re.compile(r"`([^`]+)`")
LINK = re.compile(r"\]\(([^)\s]+)\)")
ROOT = set(os.listdir("."))
FILE_KINDS = re.compile(r"\.(cpp|h|sh|py|md|cmake|txt|json|in|png|gif|ico|inc|xml|desktop)$")


def split_fences(text):
    """The text outside fenced blocks (blanked inside them) and the words inside, with lines."""
    prose, code, fenced = [], [], False
    for number, line in enumerate(text.split("\n"), 1):
        if FENCE.match(line):
            fenced = not fenced
            prose.append("")
        elif fenced:
            prose.append("")
            code += [(number, word) for word in line.split()]
        else:
            prose.append(line)
    return "\n".join(prose), code


def is_repository_path(word):
    if "/" not in word or "://" in word or "<" in word or "=" in word:
        return False
    if word.startswith(("/", "./", "../", "~", "$", "-")):
        return False
    first = word.split("/")[0]
    return first != "build" and (first in ROOT or bool(FILE_KINDS.search(word)))


def exists(path):
    return bool(glob.glob(path)) if "*" in path else os.path.exists(path)


def slug(heading):
    """The anchor a heading gets on GitHub."""
    text = re.sub(r"[`*_]|\[|\]\([^)]*\)", "", heading.strip().lower())
    return re.sub(r"[^\w\- ]", "", text).replace(" ", "-")


def anchors(page):
    with open(page, encoding="utf-8") as f:
        prose, _ = split_fences(f.read())
    return {slug(m.group(1)) for m in re.finditer(r"^#{1,6}\s+(.*)$", prose, re.M)}


faults, checked = [], 0
for page in sys.argv[1:]:
    with open(page, encoding="utf-8") as f:
        prose, code = split_fences(f.read())
    words = list(code)
    for m in SPAN.finditer(prose):
        line = prose.count("\n", 0, m.start()) + 1
        words += [(line, word) for word in m.group(1).split()]
    for line, word in sorted(words):
        word = word.lstrip("\"'([").rstrip("\"')],.;:")
        if is_repository_path(word):
            checked += 1
            if not exists(word):
                faults.append(f"{page}:{line}: `{word}` does not exist")
    for m in LINK.finditer(prose):
        line = prose.count("\n", 0, m.start()) + 1
        target = m.group(1)
        if re.match(r"^[a-z]+:", target):
            continue
        path, _, anchor = target.partition("#")
        path = os.path.normpath(os.path.join(os.path.dirname(page), path)) if path else page
        checked += 1
        if not os.path.exists(path):
            faults.append(f"{page}:{line}: link to {target}: {path} does not exist")
        elif anchor and path.endswith(".md") and anchor not in anchors(path):
            faults.append(f"{page}:{line}: link to {target}: no such heading in {path}")

if faults:
    print("documentation names what is not there:", file=sys.stderr)
    for fault in faults:
        print("  " + fault, file=sys.stderr)
    sys.exit(1)
print(f"docs: {checked} paths and links in {len(sys.argv) - 1} pages exist")
EOF

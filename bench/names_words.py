#!/usr/bin/env python3
"""Writes the word lists that names_bench builds names from, one word a line, in UTF-8.

Only words with a character beyond ASCII are kept: an ASCII name reads the same
under any rule. Sources are Debian's packages (scripts/setup.sh names-bench):
jieba's dictionary for simplified Chinese, the same words through OpenCC for
traditional Chinese, and hunspell dictionaries with every form their affixes
make (unmunch), sampled to at most LIMIT words a language.
Usage: names_words.py OUTPUT_DIR
"""
import pathlib
import random
import re
import subprocess
import sys

LIMIT = 300_000
JIEBA = pathlib.Path("/usr/lib/python3/dist-packages/jieba/dict.txt")
HUNSPELL = pathlib.Path("/usr/share/hunspell")
DICTIONARIES = {
    "cyrillic": ["ru_RU", "uk_UA"],
    "greek": ["el_GR"],
    "latin": ["fr_FR", "de_DE", "es_ES", "pl_PL", "tr_TR", "vi_VN", "cs_CZ", "pt_PT"],
}
# A word as file names hold it: letters, with an apostrophe or a hyphen inside.
WORD = re.compile(r"^\w+(?:['’-]\w+)*$")


def beyond_ascii(word):
    return any(ord(c) > 0x7F for c in word)


def write(path, words):
    path.write_text("".join(w + "\n" for w in words), encoding="utf-8")
    print(f"{path.name}: {len(words)} words", file=sys.stderr)


def chinese(out):
    simplified = []
    for line in JIEBA.read_text(encoding="utf-8").splitlines():
        word = line.split(" ")[0]
        if beyond_ascii(word):
            simplified.append(word)
    write(out / "zh-hans.txt", simplified)
    converted = subprocess.run(
        ["opencc", "-c", "s2t.json"], input="\n".join(simplified) + "\n",
        capture_output=True, text=True, check=True).stdout.splitlines()
    # Only the words that traditional characters change.
    write(out / "zh-hant.txt", [t for s, t in zip(simplified, converted) if t != s])


def encoding_of(aff):
    for line in aff.read_bytes().splitlines():
        if line.startswith(b"SET "):
            return line.split()[1].decode("ascii")
    return "ISO8859-1"


def forms(name):
    dic = (HUNSPELL / f"{name}.dic").resolve()
    aff = (HUNSPELL / f"{name}.aff").resolve()
    encoding = encoding_of(aff)
    stems = dic.read_bytes().decode(encoding, "replace").splitlines()[1:]
    words = {re.split(r"[/\t ]", stem, maxsplit=1)[0] for stem in stems}
    # unmunch fails on some dictionaries (Turkish's): their stems serve then.
    expanded = subprocess.run(["unmunch", str(dic), str(aff)], capture_output=True, check=False)
    words.update(expanded.stdout.decode(encoding, "replace").splitlines())
    return sorted(w for w in words if WORD.match(w) and beyond_ascii(w))


def main():
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    chinese(out)
    for script, names in DICTIONARIES.items():
        words = []
        for name in names:
            each = forms(name)
            print(f"{name}: {len(each)} words beyond ASCII", file=sys.stderr)
            if len(each) > LIMIT:
                each = sorted(random.Random(name).sample(each, LIMIT))
            words += each
        write(out / f"{script}.txt", words)


if __name__ == "__main__":
    main()

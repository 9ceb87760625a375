#!/usr/bin/env python3
"""The naming rule of README.md ("Naming"), for clang-tidy's
readability-identifier-naming check, in one place.

    naming.py config                the clang-tidy configuration (YAML)
    naming.py report SOURCE_DIR     reads clang-tidy's output on standard input,
                                    prints each name against the rule once, with
                                    its Qt-style name; exits 1 when there is one
    naming.py realign BEFORE_DIR SOURCE_DIR
                                    after a rename, moves the lines that
                                    continue a renamed line under its bracket
                                    again (BEFORE_DIR holds the files as they
                                    were, by their paths under SOURCE_DIR)
    naming.py unused SOURCE_DIR     the allowed names that the product code no
                                    longer has
    naming.py units SOURCE_DIR BUILD_DIR FOLDER...
                                    the translation units to check: the
                                    build's sources in those folders, and the
                                    product headers that have no source of
                                    their own
    naming.py rename SOURCE_DIR FIXES_DIR OUT_DIR [OVERRIDES]
                                    (tools/apply-naming.sh) turns the fixes that
                                    clang-tidy exported with this configuration
                                    into renames to the Qt-style names, for
                                    clang-apply-replacements; OVERRIDES holds
                                    lines "FILE OLD NEW": the new name of a name
                                    declared in FILE, instead of the Qt-style
                                    name that would clash

Every name that clang-tidy sees in a kind below must match the kind's
pattern or be listed in tools/naming-allowlist.txt (the names of the original
program, which keep its spelling). readability-identifier-naming only knows
letter cases, and a case alone lets `m_pMdiArea` (a type prefix) and
`CMainFrame` (a C prefix) through; so each kind's pattern is its
IgnoredRegexp (the names that pass) and its case style one that no name
meets: every name that the pattern does not let through is reported. The
Qt-style names that `report` proposes and `rename` gives come from
`qt_name()`.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ALLOWLIST = os.path.join(HERE, "naming-allowlist.txt")

# Type prefixes of the Hungarian notation that a variable, a parameter or a
# member must not start with (`pParent`, `m_strTitle`, `nPage`, `bBold`).
HUNGARIAN = ["a", "ast", "astr", "b", "by", "ch", "dw", "fn", "lp", "lpsz",
             "n", "p", "pfn", "pp", "psz", "str", "sz"]
# A function or method does not start with "get" (Qt: `pathName()`, not
# `getPathName()`).
FUNCTION_PREFIXES = ["get"]


def words_not_in(words):
    """An extended regular expression (clang-tidy's regex engine has no
    look-ahead) for the nonempty lower-case words [a-z]+ not in `words`."""
    trie = {}
    for word in words:
        node = trie
        for ch in word:
            node = node.setdefault(ch, {})
        node["$"] = {}

    def leaving(node):
        # The nonempty continuations of the node's prefix that leave the set.
        children = sorted(ch for ch in node if ch != "$")
        others = "".join(ch for ch in "abcdefghijklmnopqrstuvwxyz" if ch not in children)
        alternatives = ["[" + (others if children else "a-z") + "][a-z]*"]
        for ch in children:
            # A word of the set must go on; a prefix of one may stop.
            alternatives.append(ch + "(" + leaving(node[ch]) + ")" + ("" if "$" in node[ch] else "?"))
        return "|".join(alternatives)

    return "(" + leaving(trie) + ")"


# A camelBack name whose first word is none of `prefixes`: a first word
# alone, or followed by digits, may be anything (`n`, `str`, `p2`).
def camel_back_without(prefixes):
    return "[a-z]+([0-9][a-zA-Z0-9]*)?|" + words_not_in(prefixes) + "[A-Z][a-zA-Z0-9]*"


CAMEL_BACK = "[a-z][a-zA-Z0-9]*"
QT_VARIABLE = camel_back_without(HUNGARIAN)
QT_FUNCTION = camel_back_without(FUNCTION_PREFIXES)
# CamelCase with a lower-case letter, not a C and a capital (`MainFrame`,
# `X11LockKeyState`; not `CMainFrame`, `SCENARIO`).
QT_TYPE = "[A-BD-Z][A-Z0-9]*[a-z][a-zA-Z0-9]*|C[a-z0-9][a-zA-Z0-9]*"
CONSTANT = "k[A-Z0-9][a-zA-Z0-9]*"

# clang-tidy's kind, what the rule says of it, and its pattern. clang-tidy
# takes the most specific kind that is configured: a private member is a
# PrivateMember, a constexpr variable anywhere a ConstexprVariable, a const
# variable of a namespace a GlobalConstant; kinds not named here fall back to
# these (a method to Method, a local or a global variable to Variable, a
# const local to Variable).
KINDS = [
    ("Namespace", "lower case", "[a-z][a-z0-9_]*"),
    ("Class", "CamelCase, no C prefix", QT_TYPE),
    ("Struct", "CamelCase, no C prefix", QT_TYPE),
    ("Union", "CamelCase, no C prefix", QT_TYPE),
    ("Enum", "CamelCase, no C prefix", QT_TYPE),
    ("Typedef", "CamelCase, no C prefix", QT_TYPE),
    ("TypeAlias", "CamelCase, no C prefix", QT_TYPE),
    ("TemplateParameter", "CamelCase", "[A-Z][a-zA-Z0-9]*"),
    ("Function", "camelBack, no get prefix", QT_FUNCTION),
    ("Method", "camelBack, no get prefix", QT_FUNCTION),
    ("EnumConstant", "camelBack", CAMEL_BACK),
    ("ConstexprVariable", "k and CamelCase", CONSTANT),
    ("GlobalConstant", "k and CamelCase", CONSTANT),
    ("ClassConstant", "k and CamelCase", CONSTANT),
    ("StaticConstant", "k and CamelCase", CONSTANT),
    ("Variable", "camelBack, no Hungarian prefix", QT_VARIABLE),
    ("Parameter", "camelBack, no Hungarian prefix", QT_VARIABLE),
    ("PublicMember", "camelBack, no Hungarian prefix", QT_VARIABLE),
    ("ProtectedMember", "m_ and camelBack, no Hungarian prefix", "m_(" + QT_VARIABLE + ")"),
    ("PrivateMember", "m_ and camelBack, no Hungarian prefix", "m_(" + QT_VARIABLE + ")"),
    ("MacroDefinition", "capitals", "[A-Z][A-Z0-9_]*"),
]

# The case style of every kind: a prefix that no name of the project has, so
# that a name passes only through its pattern. (The fix-its that clang-tidy
# proposes are therefore meaningless; `rename` replaces them.)
NEVER_PREFIX = "breaksNamingRule_"


def allowlist():
    names = []
    with open(ALLOWLIST, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                if not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", line):
                    sys.exit(f"{ALLOWLIST}: not a name: {line!r}")
                names.append(line)
    return names


def alternation(names):
    """The names as one regular expression, their common beginnings shared
    (clang-tidy's regex engine takes time in proportion to its length)."""
    trie = {}
    for name in names:
        node = trie
        for ch in name:
            node = node.setdefault(ch, {})
        node[""] = {}

    def regexp(node):
        branches = [re.escape(ch) + regexp(child) for ch, child in sorted(node.items()) if ch]
        if not branches:
            return ""
        if "" in node:
            return "(" + "|".join(branches) + ")?"
        return branches[0] if len(branches) == 1 else "(" + "|".join(branches) + ")"

    return regexp(trie)


def config():
    names = allowlist()
    lines = ["# The naming rule (README.md, Naming) for clang-tidy, written by",
             "# `tools/naming.py config` from tools/naming.py and",
             "# tools/naming-allowlist.txt; tools/check-naming.sh writes it again when",
             "# they change. Do not edit by hand.",
             "Checks: '-*,readability-identifier-naming'",
             "WarningsAsErrors: ''",
             "CheckOptions:",
             # Each file's names by the .clang-tidy above it: none for the
             # system headers, which therefore cost nothing.
             "  - { key: readability-identifier-naming.GetConfigPerFile, value: true }",
             "  - { key: readability-identifier-naming.IgnoreMainLikeFunctions, value: true }"]
    for kind, _, pattern in KINDS:
        regexp = "^(" + pattern + ")$"
        # Of the allowed names, those that the pattern refuses.
        exceptions = [name for name in names if not re.fullmatch(pattern, name)]
        if exceptions:
            regexp += "|^" + alternation(exceptions) + "$"
        for option, value in (("Case", "UPPER_CASE"), ("Prefix", NEVER_PREFIX), ("IgnoredRegexp", regexp)):
            lines.append(f"  - {{ key: readability-identifier-naming.{kind}{option}, value: '{value}' }}")
    return "\n".join(lines) + "\n"


# clang-tidy's words for the kinds ("private member") back to the kinds.
def kind_of(words):
    for kind, rule, _ in KINDS:
        if re.sub(r"(?<!^)([A-Z])", r" \1", kind).lower() == words:
            return kind, rule
    return None, None


def split_words(name):
    words = []
    for part in name.split("_"):
        words += re.findall(r"[A-Z]+(?![a-z])|[A-Z]?[a-z0-9]+|[0-9]+", part)
    return words


def cap(word):
    return word[:1].upper() + (word[1:].lower() if word.isupper() else word[1:])


def camel_back(words):
    return words[0].lower() + "".join(cap(w) for w in words[1:])


def qt_name(kind, name):
    """The Qt-style name for a name of that kind that breaks the rule."""
    body = name
    member = kind in ("PrivateMember", "ProtectedMember")
    if re.match(r"m_", body):
        body = body[2:]
    elif re.match(r"[gs]_", body):
        body = body[2:]
    words = split_words(body)
    if not words:
        return name
    if kind in ("Variable", "Parameter", "PublicMember", "PrivateMember", "ProtectedMember"):
        if len(words) > 1 and words[0] in HUNGARIAN:
            words = words[1:]
        new = camel_back(words)
        return "m_" + new if member else new
    if kind in ("Function", "Method"):
        if len(words) > 1 and words[0].lower() in FUNCTION_PREFIXES:
            words = words[1:]
        return camel_back(words)
    if kind == "EnumConstant":
        return camel_back(words)
    if kind in ("ConstexprVariable", "GlobalConstant", "ClassConstant", "StaticConstant"):
        if re.match(r"k[A-Z0-9]", body):
            words = split_words(body[1:])
        return "k" + "".join(cap(w) for w in words)
    if kind in ("Class", "Struct", "Union", "Enum", "Typedef", "TypeAlias"):
        if words[0] == "C" and len(words) > 1:
            words = words[1:]
        return "".join(cap(w) for w in words)
    if kind == "TemplateParameter":
        return "".join(cap(w) for w in words)
    if kind == "Namespace":
        return "".join(w.lower() for w in words)
    if kind == "MacroDefinition":
        return "_".join(w.upper() for w in words)
    return name


KEYWORDS = set("""alignas alignof and and_eq asm auto bitand bitor bool break case catch char
char8_t char16_t char32_t class compl concept const consteval constexpr constinit const_cast
continue co_await co_return co_yield decltype default delete do double dynamic_cast else enum
explicit export extern false float for friend goto if inline int long mutable namespace new
noexcept not not_eq nullptr operator or or_eq private protected public register
reinterpret_cast requires return short signed sizeof static static_assert static_cast struct
switch template this thread_local throw true try typedef typeid typename union unsigned using
virtual void volatile wchar_t while xor xor_eq emit signals slots""".split())


WARNING = re.compile(r"^(.+?):(\d+):\d+: warning: invalid case style for (.+?) '([^']+)'"
                     r"(?:; cannot be fixed[^[]*)? \[readability-identifier-naming\]$")


def report(source_dir):
    source_dir = os.path.realpath(source_dir)
    found = set()
    for line in sys.stdin:
        m = WARNING.match(line.rstrip("\n"))
        if not m:
            continue
        path, number, words, name = m.groups()
        path = os.path.relpath(os.path.realpath(path), source_dir)
        kind, rule = kind_of(words)
        found.add((path, int(number), words, name, rule or "?", qt_name(kind, name) if kind else "?"))
    for path, number, words, name, rule, new in sorted(found):
        print(f"{path}:{number}: {words} {name} should be {new} ({rule})")
    return 1 if found else 0


def line_start(data, offset, lines_before):
    """The offset of the line `lines_before` lines above the one of `offset`."""
    start = data.rfind("\n", 0, offset) + 1
    for _ in range(lines_before):
        if start == 0:
            break
        start = data.rfind("\n", 0, start - 1) + 1
    return start


def rename(source_dir, fixes_dir, out_dir, overrides_file=None):
    import yaml
    source_dir = os.path.realpath(source_dir)
    overrides = {}
    if overrides_file:
        with open(overrides_file, encoding="utf-8") as f:
            for line in f:
                fields = line.split("#", 1)[0].split()
                if fields:
                    path, old, new = fields
                    overrides[(os.path.join(source_dir, path), old)] = new
    product = tuple(os.path.join(source_dir, d) + os.sep for d in PRODUCT)
    contents = {}

    def text(path):
        if path not in contents:
            with open(path, "rb") as f:
                contents[path] = f.read()
        return contents[path]

    renames = {}       # (kind, old) -> new
    unfixed = set()    # names clang-tidy cannot fix in some translation unit
    replacements = {}  # (path, offset, length) -> new text
    declarations = []  # (kind, old, new, declaring file, {file: [offsets]})
    for entry in sorted(os.listdir(fixes_dir)):
        with open(os.path.join(fixes_dir, entry), encoding="utf-8") as f:
            doc = yaml.safe_load(f)
        if not doc:
            continue
        build_dir = None
        for diag in doc.get("Diagnostics") or []:
            if diag.get("DiagnosticName") != "readability-identifier-naming":
                continue
            message = diag["DiagnosticMessage"]
            build_dir = diag.get("BuildDirectory") or build_dir
            where = os.path.realpath(os.path.join(build_dir or "", message["FilePath"]))
            if not where.startswith(product):
                continue
            m = re.match(r"invalid case style for (.+?) '([^']+)'", message["Message"])
            if not m:
                continue
            kind, _ = kind_of(m.group(1))
            old = m.group(2)
            if kind is None:
                continue
            new = overrides.get((where, old)) or qt_name(kind, old)
            if new == old or new in KEYWORDS:
                unfixed.add((os.path.relpath(where, source_dir), old, f"no Qt-style name ({new})"))
                continue
            renames[(kind, old)] = new
            if not message.get("Replacements"):
                unfixed.add((os.path.relpath(where, source_dir), old, "clang-tidy cannot fix it in " + doc["MainSourceFile"]))
                continue
            places = {}
            declarations.append((kind, old, new, where, places))
            for r in message["Replacements"]:
                path = os.path.realpath(os.path.join(build_dir or "", r["FilePath"]))
                offset, length = r["Offset"], r["Length"]
                places.setdefault(path, []).append(offset)
                if text(path)[offset:offset + length].decode() != old:
                    unfixed.add((os.path.relpath(path, source_dir), old, f"unexpected text at offset {offset}"))
                    continue
                key = (path, offset, length)
                if replacements.setdefault(key, new) != new:
                    unfixed.add((os.path.relpath(path, source_dir), old, "two new names"))
    # A new name that the code already uses, or gives another name, near the
    # old one may now mean another thing (`QScreen* screen = screen()`,
    # `slot = slot`): for a variable or parameter between its first and last
    # use, for a function or method in the lines before each use, for a member
    # or a type in the file that declares it.
    renamed = {}  # (file, offset) -> (old, new)
    for kind, old, new, where, places in declarations:
        for path, offsets in places.items():
            for offset in offsets:
                renamed[(path, offset)] = (old, new)
    by_path = {}
    for (path, offset), names in renamed.items():
        by_path.setdefault(path, []).append((offset, names))
    clashes = {}
    for kind, old, new, where, places in declarations:
        for path, offsets in places.items():
            data = text(path).decode("latin-1")  # one character a byte, as the offsets count
            if kind in ("Variable", "Parameter"):
                spans = [(min(offsets), max(offsets) + len(old))]
            elif kind in ("Function", "Method"):
                # Where it is called without an object or a scope.
                spans = [(line_start(data, offset, 40), offset) for offset in offsets
                         if not data[line_start(data, offset, 0):offset].rstrip().endswith((".", "->", "::"))]
            elif path == where:
                spans = [(0, len(data))]
            else:
                continue
            for begin, end in spans:
                # Another name that becomes the same.
                for offset, (other_old, other_new) in by_path.get(path, []):
                    if begin <= offset < end and other_new == new and other_old != old:
                        clashes.setdefault((os.path.relpath(path, source_dir), old, new), set()).add(
                            data.count("\n", 0, offset) + 1)
                for m in re.finditer(r"(?<![A-Za-z0-9_])" + re.escape(new) + r"(?![A-Za-z0-9_])", data[begin:end]):
                    at = begin + m.start()
                    before = data[line_start(data, at, 0):at]
                    # Not the same old name, not in a comment, a string or an
                    # #include, not another's member.
                    if ((path, at) in renamed or "//" in before or before.count('"') % 2
                            or before.lstrip().startswith(("#", "*"))
                            or before.rstrip().endswith((".", "->", "::"))):
                        continue
                    clashes.setdefault((os.path.relpath(path, source_dir), old, new), set()).add(
                        data.count("\n", 0, at) + 1)
    for (path, old, new), lines in sorted(clashes.items()):
        unfixed.add((path, old, f"-> {new}, which line {', '.join(map(str, sorted(lines)))} uses already: check"))
    os.makedirs(out_dir, exist_ok=True)
    by_file = {}
    for (path, offset, length), new in replacements.items():
        by_file.setdefault(path, []).append({"FilePath": path, "Offset": offset, "Length": length,
                                             "ReplacementText": new})
    for i, (path, reps) in enumerate(sorted(by_file.items())):
        doc = {"MainSourceFile": path,
               "Diagnostics": [{"DiagnosticName": "readability-identifier-naming",
                                "DiagnosticMessage": {"Message": "rename", "FilePath": path, "FileOffset": 0,
                                                      "Replacements": sorted(reps, key=lambda r: r["Offset"])},
                                "Level": "Warning", "BuildDirectory": source_dir}]}
        with open(os.path.join(out_dir, f"{i:04d}.yaml"), "w", encoding="utf-8") as f:
            yaml.safe_dump(doc, f, sort_keys=False)
    for (kind, old), new in sorted(renames.items(), key=lambda x: x[0][1].lower()):
        print(f"rename {kind} {old} -> {new}")
    for path, old, why in sorted(unfixed):
        print(f"by hand: {path}: {old}: {why}")
    print(f"{len(renames)} names, {len(replacements)} places in {len(by_file)} files", file=sys.stderr)
    return 0


def open_bracket(line):
    """The column of the last bracket that the line leaves open, or None."""
    stack = []
    quote = None
    for i, ch in enumerate(line):
        if quote:
            if ch == quote and line[i - 1] != "\\":
                quote = None
        elif ch in "\"'":
            quote = ch
        elif line.startswith("//", i):
            break
        elif ch in "([{":
            stack.append(i)
        elif ch in ")]}" and stack:
            stack.pop()
    return stack[-1] if stack else None


def realign(before_dir, source_dir):
    """A line that continues a renamed one, indented to stand under its open
    bracket, is moved by as much as the bracket moved."""
    moved = 0
    for root, _, files in os.walk(before_dir):
        for name in files:
            before_path = os.path.join(root, name)
            path = os.path.join(source_dir, os.path.relpath(before_path, before_dir))
            with open(before_path, encoding="latin-1") as f:
                old = f.read().split("\n")
            with open(path, encoding="latin-1") as f:
                new = f.read().split("\n")
            if len(old) != len(new):
                continue
            for i in range(len(old) - 1):
                if old[i] == new[i]:
                    continue
                old_col, new_col = open_bracket(old[i]), open_bracket(new[i])
                if old_col is None or new_col is None or old_col == new_col:
                    continue
                j = i + 1
                while j < len(old) and old[j].strip() and len(old[j]) - len(old[j].lstrip(" ")) == old_col + 1:
                    new[j] = " " * (new_col + 1) + new[j].lstrip(" ")
                    moved += 1
                    if open_bracket(old[j]) is not None or old[j].rstrip().endswith((";", "{")):
                        break
                    j += 1
            with open(path, "w", encoding="latin-1") as f:
                f.write("\n".join(new))
    print(f"{moved} continuation lines moved", file=sys.stderr)
    return 0


PRODUCT = ("core", "gui", "cli")


def unused(source_dir):
    seen = set()
    for folder in PRODUCT:
        for root, _, files in os.walk(os.path.join(source_dir, folder)):
            for name in files:
                if name.endswith((".h", ".cpp")):
                    with open(os.path.join(root, name), encoding="latin-1") as f:
                        seen.update(re.findall(r"[A-Za-z_][A-Za-z0-9_]*", f.read()))
    names = [name for name in allowlist() if name not in seen]
    if names:
        print(" ".join(names))
    return 0


def units(source_dir, build_dir, folders):
    """clang-tidy checks a class only where its definition is the first
    declaration of it in the translation unit, which a forward declaration in
    an earlier header prevents. A source includes its own header first, so
    the classes of a header with a source are seen there; a header without
    one is checked as a unit of its own."""
    import json
    source_dir = os.path.realpath(source_dir)
    found = set()
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        for entry in json.load(f):
            path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
            if os.path.relpath(path, source_dir).split(os.sep)[0] in folders:
                found.add(path)
    for folder in set(folders) & set(PRODUCT):
        for root, _, files in os.walk(os.path.join(source_dir, folder)):
            for name in files:
                if name.endswith(".h") and name[:-2] + ".cpp" not in files:
                    found.add(os.path.join(root, name))
    for path in sorted(found):
        print(path)
    return 0


def main(argv):
    if len(argv) == 2 and argv[1] == "config":
        sys.stdout.write(config())
        return 0
    if len(argv) == 3 and argv[1] == "report":
        return report(argv[2])
    if len(argv) == 3 and argv[1] == "unused":
        return unused(argv[2])
    if len(argv) == 4 and argv[1] == "realign":
        return realign(argv[2], argv[3])
    if len(argv) >= 5 and argv[1] == "units":
        return units(argv[2], argv[3], argv[4:])
    if len(argv) in (5, 6) and argv[1] == "rename":
        return rename(*argv[2:])
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))

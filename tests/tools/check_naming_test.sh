#!/bin/sh
# The naming check lets Qt-style names and the original program's names of
# the allowlist through, and reports each kind of name against the rule: a small
# tree of its own, with the project's tools, checked once with Qt-style names
# and once with a planted file of names against the rule.
# Usage: check_naming_test.sh SOURCE_DIR
set -eu
source=$1
command -v clang-tidy >/dev/null || { echo "clang-tidy is not installed: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tree
mkdir -p "$tree/core/planted" "$tree/build"
cp -r "$source/tools" "$tree/"
cp "$source/.clang-tidy" "$tree/"

compile_commands() {
    {
        echo "["
        sep=
        for unit in "$@"; do
            printf '%s{"directory": "%s", "file": "%s", "command": "clang++ -std=c++20 -c %s"}\n' "$sep" "$tree" "$unit" "$unit"
            sep=,
        done
        echo "]"
    } >"$tree/build/compile_commands.json"
}

# Qt style, and names of the original program.
cat >"$tree/core/planted/good.cpp" <<'CPP'
#define HALQUORV_PLANTED 1
namespace codepage { int toUtf8(int value); }
struct SCENARIO { char szName[14]; short bActive; };
constexpr int MAX_SCENARIOS = 40;
constexpr int kCommands = 3;
constexpr int k437 = 437;
enum class Enabled { always, withDocument };
class CQuorvaldDoc {
public:
    bool OnOpenDocument(const char* path);
    int pathName() const;
    int count = 0;
protected:
    int m_lastSlot = 0;
private:
    int m_aScenarios = 0;
    int m_mdiArea = 0;
    static constexpr int kMaxConnections = 8;
};
class X11LockKeyState {};
using ScenarioTable = int;
template <typename T, int N> T first(T (&items)[N]) { return items[0]; }
void chooseFileToWrite(int parent, int nameWidth, int p2, int str, int utf8Text);
int main() { static const int kKeys = 1; int n = 0; return n + kKeys; }
CPP
compile_commands core/planted/good.cpp
out=$("$tree/tools/check-naming.sh" "$tree/build" 2>&1) || { echo "Qt-style names refused: $out" >&2; exit 1; }

# One name against the rule of each kind: the name and its kind as reported.
# A class that every unit declares before its definition is seen in its
# header, checked on its own.
cat >"$tree/core/planted/orphan.h" <<'CPP'
#pragma once
class CPlantedOrphan {};
CPP
cat >"$tree/core/planted/bad.cpp" <<'CPP'
class CPlantedOrphan;
#include "orphan.h"
#define planted_macro 1
namespace ScenarioClipboard { int put(); }
class CMdiChild {};
struct scenario_row { int slot; };
typedef int SLOT_NUMBER;
using scenario_list = int;
enum Kind { KindMatch };
constexpr int maxSlots = 40;
class Planted {
public:
    int getPathName() const;
    void OnEditPaste();
    int m_strTitle = 0;
private:
    int m_pMdiArea = 0;
    int count_ = 0;
};
void Save_File(int pParent, int strName);
int local() { int nCount = 0; return nCount; }
CPP
compile_commands core/planted/good.cpp core/planted/bad.cpp
if out=$("$tree/tools/check-naming.sh" "$tree/build" 2>&1); then
    echo "names against the rule not caught: $out" >&2
    exit 1
fi
expected=0
while read -r file kind name; do
    expected=$((expected + 1))
    echo "$out" | grep -q "^core/planted/$file:[0-9]*: $kind $name " ||
        { echo "not caught: $kind $name in: $out" >&2; exit 1; }
done <<'CASES'
orphan.h class CPlantedOrphan
bad.cpp macro definition planted_macro
bad.cpp namespace ScenarioClipboard
bad.cpp class CMdiChild
bad.cpp struct scenario_row
bad.cpp typedef SLOT_NUMBER
bad.cpp type alias scenario_list
bad.cpp enum constant KindMatch
bad.cpp constexpr variable maxSlots
bad.cpp method getPathName
bad.cpp method OnEditPaste
bad.cpp public member m_strTitle
bad.cpp private member m_pMdiArea
bad.cpp private member count_
bad.cpp function Save_File
bad.cpp parameter pParent
bad.cpp parameter strName
bad.cpp variable nCount
CASES
reported=$(echo "$out" | grep -c '^core/planted/')
[ "$reported" -eq "$expected" ] || { echo "$reported names reported, $expected planted: $out" >&2; exit 1; }
echo "check-naming: every planted name is caught"

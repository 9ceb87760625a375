#!/usr/bin/env bash
# Checks that every text the editor shows goes through Qt's translation: a
# string literal in gui/ that holds words must be the text of tr(),
# QCoreApplication::translate() or QT_TRANSLATE_NOOP() (or the core's
# HALQUORV_TEXT()). Flagged is a literal with words that is an argument of a
# call that shows text (setText, setWindowTitle, addAction, a QLabel, a
# message box...), through QStringLiteral() or QLatin1String() as well, and
# any literal of two or more words outside such a call. Log lines (qFatal,
# fprintf) are not shown in the editor; tools/translatable-allowlist names
# the literals that are no texts of the editor, as FILE|TEXT lines (TEXT a
# part of the literal), or FILE alone for a whole file.
# Usage: check-translatable.sh [ROOT]; prints each literal and exits 1 when
# there is one.
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"

find gui -name '*.cpp' -o -name '*.h' | grep -v '^gui/res/' | sort |
    perl -e '
use strict;
use warnings;

my %allowed;      # file => [texts]
my %allowedFile;  # file => 1
if (open(my $list, "<", "tools/translatable-allowlist")) {
    while (my $line = <$list>) {
        chomp $line;
        next if $line =~ /^\s*(#|$)/;
        my ($file, $text) = split /\|/, $line, 2;
        if (defined $text) { push @{$allowed{$file}}, $text; } else { $allowedFile{$file} = 1; }
    }
}

# Calls whose arguments are shown as text.
my $sinks = qr/^(?:setText|setWindowTitle|setWindowIconText|setStatusTip|setToolTip|setWhatsThis|setAccessibleName|setAccessibleDescription|setPlaceholderText|setTitle|setPrefix|setSuffix|setSpecialValueText|setLabelText|setIconText|setTabText|setItemText|addTab|insertTab|addItem|addItems|insertItem|addAction|insertAction|addMenu|addButton|setButtonText|showMessage|message|ask|choose|information|warning|critical|question|about|QLabel|QPushButton|QCheckBox|QRadioButton|QGroupBox|QAction|QMenu|QToolBar|QToolButton|QListWidgetItem|QMessageBox|makeButton|makeCheckBox|makeRadio|makeLineEdit)$/;
# Calls that pass their argument on unchanged.
my $wrappers = qr/^(?:QStringLiteral|QLatin1String|QLatin1StringView|QStringView|QString|fromLatin1|fromUtf8|fromLocal8Bit|fromStdString|arg)$/;
# Calls that translate their text.
my $translators = qr/^(?:tr|translate|trUtf8|QT_TR_NOOP|QT_TRANSLATE_NOOP|QT_TRANSLATE_NOOP3|QT_TR_N_NOOP|QT_TRANSLATE_N_NOOP|HALQUORV_TEXT|qtTrId)$/;
# Calls that write to a log or a terminal, not to the editor.
my $logs = qr/^(?:qFatal|qWarning|qCritical|qDebug|qInfo|fprintf|printf|fputs|puts|perror|printOut)$/;

my $found = 0;
while (my $file = <STDIN>) {
    chomp $file;
    next if $allowedFile{$file};
    open(my $in, "<", $file) or die "$file: $!";
    local $/;
    my $code = <$in>;
    close $in;
    # Comments and preprocessor lines become blanks; the lines stay where they are.
    $code =~ s{//[^\n]*|/\*.*?\*/|"(?:[^"\\\n]|\\.)*"|^[ \t]*#[^\n]*}{
        my $m = $&;
        ($m =~ /^"/) ? $m : ($m =~ s/[^\n]/ /gr)
    }gmse;
    # Each run of adjacent literals is one text.
    while ($code =~ /("(?:[^"\\\n]|\\.)*"(?:\s*"(?:[^"\\\n]|\\.)*")*)/g) {
        my ($text, $start) = ($1, $-[1]);
        my $words = join("", $text =~ /"((?:[^"\\\n]|\\.)*)"/g);
        my $plain = $words =~ s/\\.|%\d+|%[a-z]//gr;
        next unless $plain =~ /[A-Za-z]{2}/;
        # The calls around the literal, innermost first.
        my @calls;
        my $depth = 0;
        my $before = substr($code, 0, $start);
        my $pos = length($before);
        my $args = 0;     # commas passed at the innermost level
        while ($pos > 0 && @calls < 4) {
            my $c = substr($before, --$pos, 1);
            if ($c eq "\"") {
                # Skip back over a literal.
                while ($pos > 0) {
                    my $p = substr($before, --$pos, 1);
                    last if $p eq "\"" && ($pos == 0 || substr($before, $pos - 1, 1) ne "\\");
                }
                next;
            }
            if ($c eq ")" || $c eq "}" || $c eq "]") { ++$depth; next; }
            if ($c eq "(" || $c eq "{" || $c eq "[") {
                if ($depth > 0) { --$depth; next; }
                my $head = substr($before, 0, $pos);
                my ($name) = $head =~ /(\w+)\s*(?:<[^<>()]*>)?\s*\z/;
                push @calls, [$c eq "(" ? ($name // "") : "", $args];
                $args = 0;
                next;
            }
            if ($c eq ";" && $depth == 0) { last; }
            if ($c eq "," && $depth == 0) { ++$args; }
        }
        my $innermost = @calls ? $calls[0][0] : "";
        # The text of a translation, or its context.
        next if $innermost =~ $translators;
        next if grep { $_->[0] =~ $logs } @calls;
        my $sink = 0;
        for my $call (@calls) {
            my ($name, $arg) = @$call;
            if ($name =~ $sinks) {
                # The helpers that make a control take its text first, its object name next.
                $sink = $name !~ /^make/ || $arg == 0;
                last;
            }
            last unless $name =~ $wrappers;
        }
        my $prose = $plain =~ /[A-Za-z]+[,.:;!?]*\s+[(]?[A-Za-z]/;
        next unless $sink || $prose;
        next if grep { index($words, $_) >= 0 } @{$allowed{$file} // []};
        my $line = 1 + (substr($code, 0, $start) =~ tr/\n//);
        print "$file:$line: a text outside tr(): $text\n";
        $found = 1;
    }
}
exit $found;
'

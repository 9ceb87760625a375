#!/usr/bin/perl
# carry-translations.pl TS...: finishes lupdate's update of each translation
# file for texts that have only changed their context (a class renamed, a
# text moved into another class). lupdate makes such a text an obsolete
# entry under the old context and an unfinished one under the new, with the
# old translation at best: the new entry takes the translation as finished
# when exactly one translation of the same text and comment is obsolete, and
# that obsolete entry goes. Other obsolete entries stay, for the translator
# to see the old translation of a text that has changed.
use strict;
use warnings;

my $messagePattern = qr{^[ \t]*<message\b[^>]*>\n.*?</message>\n}ms;

sub field {
    my ($message, $tag) = @_;
    return $message =~ m{<$tag>(.*?)</$tag>}s ? $1 : "";
}

sub key {
    my ($message) = @_;
    return field($message, "source") . "\0" . field($message, "comment");
}

for my $file (@ARGV) {
    open(my $in, "<:raw", $file) or die "$file: $!\n";
    my $ts = do { local $/; <$in> };
    close $in;

    # The translations of the obsolete entries, by text and comment.
    my %old;
    while ($ts =~ /($messagePattern)/g) {
        my $message = $1;
        $old{key($message)}{$1} = 1 if $message =~ m{<translation type="(?:vanished|obsolete)">(.+?)</translation>}s;
    }

    my %carried;
    $ts =~ s{($messagePattern)}{
        my $message = $1;
        my @translations = keys %{$old{key($message)} // {}};
        if (@translations == 1
            && $message =~ m{<translation type="unfinished">(\Q$translations[0]\E)?</translation>}) {
            $message =~ s{<translation type="unfinished">.*?</translation>}{<translation>$translations[0]</translation>}s;
            $carried{key($message)} = 1;
        }
        $message;
    }ge;
    $ts =~ s{($messagePattern)}{
        my $message = $1;
        ($carried{key($message)} && $message =~ m{<translation type="(?:vanished|obsolete)">}) ? "" : $message;
    }ge;
    # A context left without entries goes too.
    $ts =~ s{^<context>\n[ \t]*<name>[^<]*</name>\n</context>\n}{}mg;

    open(my $out, ">:raw", $file) or die "$file: $!\n";
    print $out $ts;
    close $out or die "$file: $!\n";
    printf "    Carried %d translation(s) to new contexts\n", scalar(keys %carried) if %carried;
}

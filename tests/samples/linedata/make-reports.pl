#!/usr/bin/perl
# Writes the line-data samples: one short report with ASA carriage control in ASCII lines, and the same
# report with machine carriage control in EBCDIC (code page 500) records with record descriptor words.
#
#     perl make-reports.pl <directory>
use strict;
use warnings;
use Encode qw(encode);

my $directory = shift // '.';
my @report = (
    [1, 'ACME SAVINGS BANK              STATEMENT OF ACCOUNT'],
    [0, 'Account 0042-117                Period 2026-11'],
    [0, ''],
    [0, 'Opening balance                           100.00'],
    [0, 'Deposit                                   150.00'],
    [0, 'Closing balance                           250.00'],
    [1, 'ACME SAVINGS BANK              STATEMENT OF ACCOUNT     PAGE 2'],
    [0, 'Interest earned                             4.17'],
);

sub write_file {
    my ($name, $bytes) = @_;
    open(my $out, '>:raw', "$directory/$name") or die "$name: $!";
    print $out $bytes;
    close($out);
}

write_file('report-asa.txt', join("\n", map { ($_->[0] ? '1' : ' ') . $_->[1] } @report) . "\n");

# Machine codes act after printing: X'09' prints and spaces one line, X'89' prints and skips to channel 1, so the
# line before a page's first line ends its page.
my $machine = '';
for my $i (0 .. $#report) {
    my $pageEnds = $i < $#report && $report[$i + 1][0];
    my $record = ($pageEnds ? "\x89" : "\x09") . encode('cp500', $report[$i][1]);
    $machine .= pack('nn', length($record) + 4, 0) . $record;
}
write_file('report-machine.ebc', $machine);

# The scripting facility script of the DOC_COLD mode: copy it and change what you need.
#
# The converter compiles this file once for each input and calls the subroutines below. Only compile-time code
# runs on its own (BEGIN blocks and "use"); set things up in initialize. Every subroutine returns a number; a
# negative one ends the conversion, and (negative number, text) ends it with that text.
#
# As shipped it keeps every page. Line data comes as one text for each record, with its carriage-control byte
# in front and no position; skarvel below sets each record at its row in Courier, as a line printer would.

use strict;
use warnings;

# The packages that this script calls.
BEGIN {
    zul::Config->bootstrap;
    zul::Kernel->bootstrap;
    zul::Document->bootstrap;
    zul::Page->bootstrap;
    zul::Text->bootstrap;
    zul::Font->bootstrap;
}

my ($config, $kernel, $document, $page);
# Settings that stay the same for the whole input, read when first needed: each line would ask again.
my ($unitBase, $lineData);

# ---- How line data is laid out: change these to suit your reports ----
# Only compile-time code runs on its own, so the settings are constants and the tables are filled in BEGIN.

# Set to 0 when the records of your spool carry no carriage-control byte (as with S1P or a hex id): every record
# is then printed whole, one line below the last. Otherwise a record that begins with a character that is also a
# code, such as "1" or "A", loses it as its carriage control.
use constant CARRIAGE_CONTROL => 1;

# Set to 1 when the DEF of your spool file type switches TRC on: each record then has a font byte after its
# carriage-control byte, which is not printed.
use constant TABLE_REFERENCE_CHARACTER => 0;

# The page is 595 by 842 points (A4) at 72 units per inch. Lines are set in 10-point Courier, 6 to the inch,
# within the margins; a page with longer or more lines is set smaller until it fits.
use constant {
    PAGE_WIDTH    => 595,
    PAGE_HEIGHT   => 842,
    LEFT_MARGIN   => 36,
    RIGHT_MARGIN  => 36,
    TOP_MARGIN    => 36,
    BOTTOM_MARGIN => 36,
    FONT_SIZE     => 10,
    LINE_SPACING  => 12,
    COURIER_WIDTH => 0.6,    # the advance of a Courier character, in font sizes
};

# The row of each channel of the carriage-control tape. Channel 1 is the top of the page; a skip to a channel
# that is missing here, or that lies above the current row, moves on one line.
my %channelRow;
BEGIN { %channelRow = (1 => 1) }

# ---- Carriage control ----

# What each code does: [lines to space before printing, lines to space after printing]. A skip to a channel is
# written "c" and the channel's number.
my (%asa, %machine);
BEGIN {
    %asa = (' ' => [1, 0], '0' => [2, 0], '-' => [3, 0], '+' => [0, 0]);
    $asa{$_} = ["c$_", 0] for 1 .. 9;
    @asa{qw(A B C)} = (['c10', 0], ['c11', 0], ['c12', 0]);

    %machine = (
        0x03 => [0, 0], 0x0B => [1, 0], 0x13 => [2, 0], 0x1B => [3, 0],
        0x01 => [0, 0], 0x09 => [0, 1], 0x11 => [0, 2], 0x19 => [0, 3],
    );
    for my $channel (1 .. 12) {
        $machine{0x8B + 8 * ($channel - 1)} = ["c$channel", 0];
        $machine{0x89 + 8 * ($channel - 1)} = [0, "c$channel"];
    }
}

my $machineCode;    # whether this input has machine carriage control; settled by its first record

# The new row after spacing by one entry of the tables above.
sub spaced {
    my ($row, $spacing) = @_;
    return $row + $spacing unless $spacing =~ /^c(\d+)$/;
    my $target = $channelRow{$1};
    return defined $target && $target > $row ? $target : $row + 1;
}

# The position in the script's unit base of a number of points (the page has 72 units per inch).
sub units {
    my ($points) = @_;
    $unitBase //= lc($config->getAttribute('ScriptUnitBase') // '');
    return $unitBase eq 'mm' ? $points / 72 * 25.4 : $unitBase eq 'inch' ? $points / 72 : $points;
}

# One Courier font for each size, made when first needed. A font lives on while a text holds it; the list starts
# over with each document, whose other fonts end with it.
my %courier;

sub courier {
    my ($size) = @_;
    unless ($courier{$size}) {
        my $font = zul::Font->new(0, 'Courier');
        $font->setHeight($size);
        $courier{$size} = $font;
    }
    return $courier{$size};
}

# Sets the records of a line-data page at their rows.
sub placeLines {
    my ($linePage) = @_;
    my @lines;
    my ($row, $rows, $columns) = (0, 1, 1);
    for (my $text = $linePage->getFirstText; $text; $text = $linePage->getNextText) {
        my $record = $text->getText // '';
        my $raw = $text->getEBCDICText // $record;
        next if $raw eq '';

        # The control byte as read tells machine codes apart; ASA codes are read from the translated text.
        my $control;
        if (CARRIAGE_CONTROL) {
            $machineCode //= exists $machine{ord $raw};
            $control = $machineCode ? $machine{ord $raw} : $asa{substr($record, 0, 1)};
        }
        # A record that begins with no known code carries none (as with S1P or a hex id): all of it is printed,
        # a line below the last.
        my $skip = $control ? 1 + (TABLE_REFERENCE_CHARACTER ? 1 : 0) : 0;
        $control //= [1, 0];

        my $line = length($record) > $skip ? substr($record, $skip) : '';
        $line =~ tr/\x00-\x1F/ /;
        $line =~ s/ +$//;

        $row = spaced($row, $control->[0]);
        $row = 1 if $row < 1;
        push @lines, [$text, $line, $row];
        $rows = $row if $row > $rows;
        $columns = length $line if length $line > $columns;
        $row = spaced($row, $control->[1]);
    }
    return unless @lines;

    my $scale = 1;
    my $fitWidth = (PAGE_WIDTH - LEFT_MARGIN - RIGHT_MARGIN) / ($columns * COURIER_WIDTH * FONT_SIZE);
    my $fitHeight = (PAGE_HEIGHT - TOP_MARGIN - BOTTOM_MARGIN) / ($rows * LINE_SPACING);
    $scale = $fitWidth if $fitWidth < $scale;
    $scale = $fitHeight if $fitHeight < $scale;
    my $size = int(FONT_SIZE * $scale * 2) / 2 || 0.5;    # in half points, so that few fonts are made
    my $spacing = LINE_SPACING * $scale;
    my $font = courier($size);

    for (@lines) {
        my ($text, $line, $row) = @$_;
        $text->setText($line);
        $text->setFont($font);
        $text->setXPos(units(LEFT_MARGIN));
        # The row's baseline: a line sits in its row with room for the descenders below.
        $text->setYPos(units(TOP_MARGIN + $row * $spacing - ($spacing - $size) / 2 - $size * 0.2));
    }
}

# Once for each input, with the run's settings and the converter.
sub initialize {
    ($config, $kernel) = @_;
    undef $_ for $unitBase, $lineData;
    return 0;
}

# When the input starts a document.
sub initializeDoc {
    ($document) = @_;
    # The fonts made for the last document may have ended with it.
    %courier = ();
    return 0;
}

# For each line of line data: 0 keeps it on the current page, 1 drops it, 2 starts a new page with it and 4 starts
# one with the next line.
sub isNewPage {
    my ($line, $length) = @_;
    return 0;
}

# When a page starts.
sub initializePage {
    ($page) = @_;
    return 0;
}

# Once the page has been read. The answer decides what becomes of it:
#   0 append it to the current document     1 drop it
#   2 start a new document with it          3 drop it and end the current document
#   4 append it and end the document        5 drop it and end the document
sub skarvel {
    $lineData //= uc($config->getAttribute('InputFormat') // '') eq 'LPD';
    placeLines($page) if $lineData;
    return 0;
}

sub finalizePage {
    return 0;
}

# After the document has been written: its size, pages and output can be read here.
sub finalizeDoc {
    return 0;
}

# At the end of the input.
sub finalize {
    return 0;
}

1;

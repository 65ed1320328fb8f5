# The script that writes HTML output ("-HTML"): copy it and change what you need.
#
# The converter calls the subroutines below for each document, page and object that it writes. This one lays out
# each page's text, rules and images at their places on the page, one HTML file for each output file. Positions
# arrive in the output's own units, from the top left corner of the page: pels at the page's resolution, or
# millimetres or inches when ScriptUnitBase says so. Every subroutine returns a number; a negative one ends the
# conversion, and (negative number, text) ends it with that text.

use strict;
use warnings;
use Encode ();
use Fcntl qw(O_RDONLY O_WRONLY O_CREAT O_EXCL O_NOFOLLOW O_DIRECTORY LOCK_EX);
use POSIX qw(SIGTERM SIGINT SIGHUP SIG_BLOCK SIG_SETMASK);

# The packages that this script calls.
BEGIN {
    zul::Config->bootstrap;
    zul::Kernel->bootstrap;
    zul::Document->bootstrap;
    zul::Page->bootstrap;
    zul::Text->bootstrap;
    zul::Font->bootstrap;
    zul::Line->bootstrap;
    zul::Image->bootstrap;
    zul::Container->bootstrap;
    zul::Vector->bootstrap;
    zul::Annotation->bootstrap;
}

my ($config, $unitBase, $windows1252, $inDocument, $html, $openPath, $partPath, $resolution, $pictures);
my $parts = 0;
my @picturesPending;  # [temporary name, name] of the pictures of the open file

# A position or size in the script's unit base as pels of the page.
sub pels {
    my ($value) = @_;
    return $unitBase eq 'mm' ? $value / 25.4 * $resolution : $unitBase eq 'inch' ? $value * $resolution : $value;
}

# A position or size in the script's unit base as CSS pixels, 96 to the inch.
sub px {
    my ($value) = @_;
    return sprintf("%.2fpx", pels($value) * 96 / ($resolution || 240));
}

sub escape {
    my ($text) = @_;
    return $text unless $text =~ /[&<>"\x00-\x08\x0B\x0C\x0E-\x1F]/;
    $text =~ s/&/&amp;/g;
    $text =~ s/</&lt;/g;
    $text =~ s/>/&gt;/g;
    $text =~ s/"/&quot;/g;
    $text =~ s/[\x00-\x08\x0B\x0C\x0E-\x1F]/ /g;
    return $text;
}

# The characters of a text: its Unicode code points where the input gave them, else its presented bytes, which are
# Windows-1252.
sub characters {
    my ($text) = @_;
    my @codePoints = $text->getUnicodeText();
    return join('', map { chr } @codePoints) if @codePoints;
    return $windows1252->decode($text->getText() // '');
}

# The CSS font of a text: the generic family of its typeface (fixed, serif or sans, as the other outputs choose the
# face that stands for it) and its weight and slant, from the font's own flags or the name of its face.
my %cssOfFont;

sub fontOf {
    my ($text) = @_;
    my $font = $text->getFont();
    my $face = ($font && $font->getTypefaceName()) // '';
    my $bold = ($font && $font->isBold()) || $face =~ /bold|black|heavy|semibold|demi/i ? 1 : 0;
    my $italic = ($font && $font->isItalic()) || $face =~ /italic|oblique|kursiv/i ? 1 : 0;
    return $cssOfFont{"$face\0$bold$italic"} //= do {
        my $family = $face =~ /courier|gothic|prestige|ocr|proprinter|mono/i ? 'monospace'
                   : $face =~ /times|roman|serif|garamond|century/i && $face !~ /sans/i ? 'serif' : 'sans-serif';
        my $css = "font-family:$family";
        $css .= ';font-weight:bold' if $bold;
        $css .= ';font-style:italic' if $italic;
        $css;
    };
}

sub colour {
    my ($object) = @_;
    return sprintf("#%06X", $object->getColor());
}

# A file is written under a temporary name beside its own, ".NAME.PID-N.part" with at most 200 bytes of the name,
# and gets its name only when it is complete: a run that fails leaves no file that looks whole, and a symbolic link at
# the name is replaced, never written through. Only a name that stands for a stream (a character device or a pipe,
# itself or through a link) is written in place, when this user or the system put it there: it holds no file to
# replace, and another user's link or pipe would hand the page to them. The temporary file is made anew, so
# that nothing planted under its name is followed either. Gives the name written and the handle, or nothing with the
# reason in $!.
sub createPart {
    my ($path) = @_;
    my @status = lstat $path;
    my $trusted = @status && ($status[4] == $> || $status[4] == 0);
    if ($trusted and (-c _ or -p _ or (-l _ and stat $path and (-c _ or -p _)))) {
        open(my $handle, '>', $path) or return;
        return ($path, $handle);
    }
    my ($directory, $name) = $path =~ m{^(.*/)?([^/]*)$}s;
    for (1 .. 1000) {
        my $part = sprintf("%s.%s.%d-%d.part", $directory // '', substr($name, 0, 200), $$, ++$parts);
        my $handle;
        return ($part, $handle) if sysopen($handle, $part, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
        return unless $!{EEXIST};
    }
    return;
}

# Gives a complete file its name. False, with the reason in $!, when it cannot; the temporary file is then removed.
sub commitPart {
    my ($part, $path) = @_;
    return 1 if $part eq $path || rename($part, $path);
    my $error = $!;
    unlink $part;
    $! = $error;
    return 0;
}

# Gives a page and its pictures their names as one set, so that no reader finds the page beside the pictures of
# another run of that name. The earlier page goes first, then the pictures get their names and the page its name
# last: a run stopped in between leaves pictures without a page, never a page with the wrong pictures. Runs that name
# such sets in one directory take turns by a lock on it, which the converter's own outputs take too; the stop signals
# wait until the set is complete. False, with the reason in $!, when a rename failed: what is not yet named is removed.
sub commitSet {
    my ($part, $path, @companions) = @_;
    return commitPart($part, $path) unless @companions;
    my ($directory) = $path =~ m{^(.*/)?[^/]*$}s;
    my $lock;
    flock($lock, LOCK_EX) if sysopen($lock, $directory // '.', O_RDONLY | O_DIRECTORY);
    my ($stops, $before) = (POSIX::SigSet->new(SIGTERM, SIGINT, SIGHUP), POSIX::SigSet->new);
    POSIX::sigprocmask(SIG_BLOCK, $stops, $before);
    unlink $path if $part ne $path;
    my $named = 1;
    for my $file (@companions, [$part, $path]) {
        if (!$named) {
            unlink $file->[0] if $file->[0] ne $file->[1];
        } elsif (!commitPart(@$file)) {
            $named = 0;
        }
    }
    my $error = $!;
    POSIX::sigprocmask(SIG_SETMASK, $before);
    close($lock) if $lock;
    $! = $error;
    return $named;
}

# Removes the pictures of a file that is not finished.
sub discardPictures {
    unlink map { $_->[0] ne $_->[1] ? $_->[0] : () } @picturesPending;
    @picturesPending = ();
}

# The language of a document, as tagged PDF output states it: the input's own, else the one the settings name, else
# that of the user's locale. Only a well-formed language tag is taken.
sub languageOf {
    my ($document) = @_;
    my @locale = map { my $name = $ENV{$_} // ''; $name =~ s/[.@].*//s; $name =~ tr/_/-/; $name ? $name : () }
        qw(LC_ALL LC_MESSAGES LANG);
    @locale = () if @locale && $locale[0] =~ /^(?:C|POSIX)$/;
    for my $language ($document->getProperty('Language'), $config->getAttribute('OutputLanguage'), $locale[0]) {
        return $language if defined $language && $language =~ /^[A-Za-z]{1,8}(?:-[A-Za-z0-9]{1,8})*$/;
    }
    return 'en';
}

# Once for each input, with the run's settings and the converter.
sub initialize {
    ($config) = @_;
    $unitBase = lc($config->getAttribute('ScriptUnitBase') // '');
    $windows1252 = Encode::find_encoding('cp1252');
    return 0;
}

# In the ALL mode every document of the input goes on in the one file, which ends with the input, and in the
# DOC_MERGE mode every document of every input, in the file that ends with the run; in the other modes a file ends
# with its document.
sub initializeDoc {
    my ($document) = @_;
    $inDocument = 1;
    my $path = ($config->getOutputFilePath() // '') . ($document->getOutputFilename() // 'output.html');
    return 0 if $html && ($openPath eq $path || uc($config->getAttribute('FileCreationMode') // '') eq 'DOC_MERGE');
    my @finished = finish();
    return @finished if $finished[0] < 0;
    my ($part, $handle) = createPart($path);
    return (-1, "Unable to write $path: $!") unless $handle;
    binmode($handle, ':utf8');
    ($html, $openPath, $partPath) = ($handle, $path, $part);
    $pictures = 0;
    my $title = escape($document->getName() // 'Document');
    my $language = languageOf($document);
    print $html <<"END";
<!DOCTYPE html>
<html lang="$language">
<head>
<meta charset="utf-8">
<title>$title</title>
<style>
body { background: #808080; margin: 0; padding: 1em; }
.page { position: relative; overflow: hidden; background: #FFFFFF; margin: 0 auto 1em auto; }
.page * { position: absolute; margin: 0; white-space: pre; }
</style>
</head>
<body>
END
    return 0;
}

# The CSS pixels of the positions and sizes of rules met on pages of the current resolution.
my %pixels;

sub initializePage {
    my ($page) = @_;
    my $pageResolution = $page->getResolution() || 240;
    %pixels = () unless $resolution && $pageResolution == $resolution;
    $resolution = $pageResolution;
    printf $html qq(<div class="page" style="width:%s;height:%s">\n), px($page->getWidth()), px($page->getHeight());
    return 0;
}

# The span of the texts written last, which the next text may go on in; see writeText.
my $openSpan;

# Writes the open span, before anything else goes on the page.
sub closeSpan {
    return unless $openSpan;
    my $characters = $openSpan->{characters};
    my $direction = '';
    if ($characters =~ /[\x{0590}-\x{08FF}\x{FB1D}-\x{FDFF}\x{FE70}-\x{FEFF}]/) {
        $characters = logicalOrder($characters);
        $direction = ';direction:rtl';
    }
    # The width, in CSS pixels, goes on every span whose width is known: spelt short, for it would otherwise make the
    # file of a page of short words larger by a sixth. A tenth of a pixel is finer than a glyph is drawn.
    my $width = defined $openSpan->{from} && $openSpan->{to} > $openSpan->{from}
              ? sprintf(';--w:%.1f', ($openSpan->{to} - $openSpan->{from}) * 96 / $resolution) : '';
    printf $html qq(<span style="left:%s;top:%s;font-size:%.1fpt;%s;color:%s%s%s%s">%s</span>\n),
        @{$openSpan}{qw(left top size font colour turn)}, $direction, $width, escape($characters);
    undef $openSpan;
}

# A browser sets each span in a face of its own, wider or narrower than the page's, so that the words of a line would
# run into one another or part. Each span that knows its width on the page is drawn that wide: measured all at once,
# then scaled along its line. A face also sets its baseline at a depth of its own below the top of the span, where
# writeText reckons with four fifths of the size: each span is moved so that its baseline lies where the page has it,
# and turned text turns about the start of that baseline.
sub fitting {
    return <<'END';
<script>
(function () {
  var spans = Array.prototype.slice.call(document.querySelectorAll('.page span')), probes = [];
  spans.forEach(function (span) {
    var probe = document.createElement('span');
    probe.style.cssText = 'position:static;display:inline-block;width:0;height:0;vertical-align:baseline';
    probes.push(span.insertBefore(probe, span.firstChild));
  });
  var widths = [], baselines = [], sizes = [];
  for (var i = 0; i < spans.length; ++i) {
    widths.push(spans[i].style.transform ? spans[i].offsetWidth : spans[i].getBoundingClientRect().width);
    baselines.push(probes[i].offsetTop);
    sizes.push(parseFloat(getComputedStyle(spans[i]).fontSize));
  }
  for (var i = 0; i < spans.length; ++i) {
    var span = spans[i];
    probes[i].remove();
    if (sizes[i] > 0) {
      span.style.top = (parseFloat(span.style.top) + 0.8 * sizes[i] - baselines[i]).toFixed(2) + 'px';
      if (span.style.transform) span.style.transformOrigin = '0 ' + baselines[i] + 'px';
    }
    var wanted = parseFloat(span.style.getPropertyValue('--w'));
    if (!(widths[i] > 0 && wanted > 0)) continue;
    var scale = 'scaleX(' + (wanted / widths[i]).toFixed(4) + ')';
    span.style.transform = span.style.transform ? span.style.transform + ' ' + scale : scale;
    if (!span.style.transformOrigin) span.style.transformOrigin = '0 0';
  }
})();
</script>
END
}

# A page holds Hebrew and Arabic in the order of its glyphs from left to right. A browser reads the characters of a
# span in the order of speech and lays them out itself, so right-to-left text goes to it reversed, but for the
# numbers and Latin words within it, which read left to right in either order.
sub logicalOrder {
    my ($visual) = @_;
    my $logical = reverse $visual;
    $logical =~ s/([\p{Latin}\p{Nd}](?:[\p{Latin}\p{Nd}.,:\/%+\x{066B}\x{066C}-]*[\p{Latin}\p{Nd}])?)/reverse $1/ge;
    return $logical;
}

# Where a text begins and ends along its line, in pels of the page, for a text that reads along the page's edges:
# its box, read in the way the text reads. Nothing where the box is not known.
sub extentOf {
    my ($text, $angle) = @_;
    my $box = $text->getBoundaryBox();
    my $units = $text->getResolution();
    return () if !$units || $box->{right} <= $box->{left} || $box->{bottom} <= $box->{top};
    my ($from, $to) = $angle == 0 ? ($box->{left}, $box->{right})
                    : $angle == 90 ? (-$box->{bottom}, -$box->{top})
                    : $angle == 180 ? (-$box->{right}, -$box->{left})
                    : $angle == 270 ? ($box->{top}, $box->{bottom}) : return ();
    return ($from * $resolution / $units, $to * $resolution / $units);
}

# The size of a text in points: its own, else that of its font, as graphics text has it.
sub sizeOf {
    my ($text) = @_;
    my $fontSize = $text->getFontSize();
    return $fontSize / 10 if $fontSize > 0;
    my $font = $text->getFont();
    my $points = $font ? eval { $font->getHeight() } // 0 : 0;
    return $points > 0 ? $points : 10;
}

# A character of the scripts that set no space between words: ideographs, kana and the punctuation, symbols and
# full-width forms set among them.
use constant UNSPACED => qr/[\x{2E80}-\x{9FFF}\x{F900}-\x{FAFF}\x{FE30}-\x{FE4F}\x{FF00}-\x{FFEF}\x{20000}-\x{3FFFF}]/;

# A text stands on its baseline; the box of the span is lifted by the size of its font. Blanks alone show nothing,
# and would be an empty span. A word that the input sets in several strings, one for each letter or for each piece
# between two kernings, goes on in one span where each string begins within a tenth of the size after where the one
# before it ended, or up to a third of the size before it, as a kerning pulls a letter back: a span for each piece
# would part the word for every search and copy. Chinese and Japanese set no space between words, and a line of
# theirs justified by spacing every character goes on in one span where its strings stand up to half the size apart,
# or overlap by as much, as a string that begins with the blank half of a full-width bracket is pulled back.
# The strings of a word may differ in size, as small capitals that a browser makes of smaller capitals do, as long as
# they share the baseline.
# A string of blanks is the space between two words, however narrow: where the box of each letter holds the letter
# spacing after it and the next letter is placed without it, the words would stand closer than a tenth of the size.
# The blanks go on in the span when the string after them does, and are left out when it begins a span of its own.
sub writeText {
    my ($text) = @_;
    my $characters = characters($text);
    my $blank = $characters !~ /\S/;
    return 0 if $blank && !$openSpan;
    my $size = sizeOf($text);
    my $y = $text->getYPos();
    my $top = sprintf("%.2fpx", (pels($y) - $size / 72 * $resolution * 0.8) * 96 / $resolution);
    my $angle = $text->getAngle() % 360;
    my $turn = $angle ? sprintf(";transform:rotate(-%ddeg);transform-origin:0 80%%", $angle) : '';
    my $colour = sprintf("#%06X", $text->getColor());
    my $font = fontOf($text);
    # The line is a row of the page for text that reads across it, a column for text that reads up or down it.
    my $baseline = $angle % 180 ? px($text->getXPos()) : px($y);
    my ($from, $to) = extentOf($text, $angle);
    # Blanks show no ink, whatever their font and colour.
    if ($openSpan && defined $from && defined $openSpan->{to} && $openSpan->{baseline} eq $baseline
        && $openSpan->{turn} eq $turn && ($blank || $openSpan->{font} eq $font && $openSpan->{colour} eq $colour)) {
        my $em = ($size < $openSpan->{size} ? $size : $openSpan->{size}) / 72 * $resolution;
        my $unspaced = UNSPACED;
        my ($ahead, $back) = $openSpan->{characters} =~ /$unspaced\z/ && $characters =~ /\A$unspaced/
                           ? (0.5, 0.5) : (0.1, 1 / 3);
        # Where the blanks that the span may go on with end, and the blanks.
        my ($end, $blanks) = @{$openSpan->{blanks} // [$openSpan->{to}, '']};
        if ($from - $end <= $em * $ahead && $end - $from <= $em * $back) {
            if ($blank) {
                $openSpan->{blanks} = [$to, $blanks . $characters];
            } else {
                $openSpan->{characters} .= $blanks . $characters;
                $openSpan->{to} = $to;
                delete $openSpan->{blanks};
            }
            return 0;
        }
    }
    return 0 if $blank;
    closeSpan();
    $openSpan = {left => px($text->getXPos()), top => $top, baseline => $baseline, size => $size, font => $font,
                 colour => $colour, turn => $turn, characters => $characters, from => $from, to => $to};
    return 0;
}

# A rule runs from its position along its line by its length and across it by its width; either may be negative, as
# for a rule that a PDF draws upwards or a rectangle whose height it gives below zero, and then the rule lies to the
# left of or above its position, for CSS draws no box of a negative size.
sub writeLine {
    my ($line) = @_;
    closeSpan() if $openSpan;
    my ($length, $width) = ($line->getLength(), $line->getWidth());
    my ($across, $down) = $line->isHorizontal() ? ($length, $width) : ($width, $length);
    my $left = $line->getXPos() + ($across < 0 ? $across : 0);
    my $top = $line->getYPos() + ($down < 0 ? $down : 0);
    # Statements hold rules by the hundred thousand, most of them at the same few places and of the same few sizes.
    printf $html qq(<div style="left:%s;top:%s;width:%s;height:%s;background:#%06X"></div>\n),
        (map { $pixels{$_} //= px($_) } $left, $top, abs $across, abs $down), $line->getColor();
    return 0;
}

# The mapping options of an area that shows its picture at the picture's own size: it positions the picture at its
# top left corner, and may trim what lies outside it, or centres the picture in it and trims. Scaling to fit keeps the
# picture's shape, in the middle of the area. The others fill the area with the picture.
use constant {POSITION => 0x00, POSITION_AND_TRIM => 0x10, SCALE_TO_FIT => 0x20, CENTER_AND_TRIM => 0x30};
use constant IOCA_FORMAT => 4;

# Images go beside the HTML file as PNG files named after it, in the size the page gives them.
sub picture {
    my ($object, $x, $y, $centres) = @_;
    closeSpan();
    my ($directory, $base) = $openPath =~ m{^(.*/)?([^/]*?)(?:\.html?)?$}i;
    my $name = sprintf("%s_picture%d.png", $base, ++$pictures);
    my $path = ($directory // '') . $name;
    my ($part, $handle) = createPart($path);
    return (-1, "Unable to write $path: $!") unless $handle;
    close($handle);
    if ($object->saveAs($part, "png") < 0) {
        unlink $part if $part ne $path;
        return 0;
    }
    push @picturesPending, [$part, $path];
    # A turned image, as on a page that the input turns, stands with its own top left corner at its position.
    my $angle = $object->getAngle() % 360;
    my ($left, $top, $width, $height, $clip) = placeOf($object, $x, $y, $angle, $centres);
    my $size = $width > 0 && $height > 0 ? sprintf(";width:%s;height:%s", px($width), px($height)) : '';
    my $turn = $angle ? sprintf(";transform:rotate(-%ddeg);transform-origin:0 0", $angle) : '';
    # The zero points of a bilevel IOCA image are its background, which lies under what the page already holds:
    # multiplied with it, the white shows what is beneath, and the ink stays.
    my $mix = $centres && $object->getFormat() == IOCA_FORMAT && $object->getBitsPerPixel() == 1
            ? ';mix-blend-mode:multiply' : '';
    (my $source = $name) =~ s/([^A-Za-z0-9._~-])/sprintf("%%%02X", ord $1)/ge;
    printf $html qq(<img src="%s" alt="" style="left:%s;top:%s%s%s%s%s">\n), $source, px($left), px($top), $size,
        $turn, $clip, $mix;
    return 0;
}

# Inches in the script's unit base.
sub fromInches {
    my ($inches) = @_;
    return $unitBase eq 'mm' ? $inches * 25.4 : $unitBase eq 'inch' ? $inches : $inches * $resolution;
}

# Where a picture whose area is at (x, y) stands, as large as its area shows it, in the unit base, and the CSS clip of
# what the area trims away or the fit that keeps its shape. Its own corner lies along its turned axes from the area's.
# The area of an object container fills itself where it would centre the picture, as the other outputs draw it.
sub placeOf {
    my ($object, $x, $y, $angle, $centres) = @_;
    my ($width, $height) = ($object->getPresentationWidth(), $object->getPresentationHeight());
    my $mapping = $object->getMappingOption();
    my $fits = $mapping == SCALE_TO_FIT && $centres && $object->getFormat() == IOCA_FORMAT;
    return ($x, $y, $width, $height, '')
        unless $mapping == POSITION || $mapping == POSITION_AND_TRIM || ($mapping == CENTER_AND_TRIM && $centres)
        || $fits;
    my ($across, $down) = ($object->getWidth(), $object->getHeight());
    my ($xResolution, $yResolution) = ($object->getXResolution(), $object->getYResolution());
    return ($x, $y, $width, $height, '') unless $across > 0 && $down > 0 && $xResolution > 0 && $yResolution > 0;
    my ($ownWidth, $ownHeight) = (fromInches($across / $xResolution), fromInches($down / $yResolution));
    return ($x, $y, $width, $height, '') if $fits && ($width <= 0 || $height <= 0);
    # Square pixels are fitted by the browser, which knows the area to the pixel where the unit base may round it.
    return ($x, $y, $width, $height, ';object-fit:contain') if $fits && $xResolution == $yResolution;
    return ($x, $y, $ownWidth, $ownHeight, '') if $mapping == POSITION || $width <= 0 || $height <= 0;
    if ($fits) {
        my $scale = $width / $ownWidth < $height / $ownHeight ? $width / $ownWidth : $height / $ownHeight;
        ($ownWidth, $ownHeight) = ($ownWidth * $scale, $ownHeight * $scale);
    }
    # The picture of an area that positions and trims is saved trimmed.
    if ($mapping == POSITION_AND_TRIM) {
        return ($x, $y, $ownWidth < $width ? $ownWidth : $width, $ownHeight < $height ? $ownHeight : $height, '');
    }

    my ($right, $below) =
        $mapping == CENTER_AND_TRIM || $fits ? (($width - $ownWidth) / 2, ($height - $ownHeight) / 2) : (0, 0);
    # From each edge of the picture, top, right, bottom and left, in to the area's.
    my @inset = map { $_ > 0 ? $_ : 0 }
        (-$below, $ownWidth + $right - $width, $ownHeight + $below - $height, -$right);
    my $clip = (grep { $_ > 0 } @inset) ? sprintf(";clip-path:inset(%s)", join(' ', map { px($_) } @inset)) : '';
    my ($cos, $sin) = (cos($angle * 3.14159265358979 / 180), sin($angle * 3.14159265358979 / 180));
    return ($x + $right * $cos + $below * $sin, $y - $right * $sin + $below * $cos, $ownWidth, $ownHeight, $clip);
}

sub writeImage {
    my ($image) = @_;
    return picture($image, $image->getXPos(), $image->getYPos(), 1);
}

sub writeContainer {
    my ($container) = @_;
    return 0 unless $container->isImage();
    return picture($container, $container->getXPos(), $container->getYPos(), 0);
}

# An area's outline arrives as its lines; the converter counts its fill as left out, which this script does not write.
sub writeVector {
    return 0;
}

sub writeAnnotation {
    my ($link) = @_;
    my $url = $link->getURL();
    return 0 unless defined $url;
    closeSpan();
    printf $html qq(<a href="%s" style="left:%s;top:%s;width:%s;height:%s"></a>\n), escape($url),
        px($link->getXPos()), px($link->getYPos()), px($link->getWidth()), px($link->getHeight());
    return 0;
}

sub finalizePage {
    closeSpan();
    print $html "</div>\n";
    return 0;
}

sub finalizeDoc {
    $inDocument = 0;
    return 0 if uc($config->getAttribute('FileCreationMode') // '') =~ /^(?:ALL|DOC_MERGE)$/;
    return finish();
}

# Ends the open file, if any.
sub finish {
    return 0 unless $html;
    print $html fitting(), "</body>\n</html>\n";
    my $closed = close($html);
    my $error = $!;
    undef $html;
    # A file cut short by a full disk must not pass for a finished one.
    unless ($closed) {
        unlink $partPath if $partPath ne $openPath;
        discardPictures();
        return (-1, "Unable to write $openPath: $error");
    }
    my @companions = @picturesPending;
    @picturesPending = ();
    return commitSet($partPath, $openPath, @companions) ? 0 : (-1, "Unable to write $openPath: $!");
}

# At the end of the input. An input that ends within a document has failed: its file is not finished but removed, so
# that no file under the output's name looks whole without the pages that were lost.
sub finalize {
    return finish() unless $inDocument && $html;
    close($html);
    undef $html;
    unlink $partPath if $partPath ne $openPath;
    discardPictures();
    $inDocument = 0;
    return 0;
}

1;

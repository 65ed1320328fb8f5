# The scripting facility script of the DOC_COLD mode: copy it and change what you need.
#
# The converter compiles this file once for each input and calls the subroutines below. Only compile-time code
# runs on its own (BEGIN blocks and "use"); set things up in initialize. Every subroutine returns a number; a
# negative one ends the conversion, and (negative number, text) ends it with that text.

use strict;
use warnings;

# The packages that this script calls.
BEGIN {
    zul::Config->bootstrap;
    zul::Kernel->bootstrap;
    zul::Document->bootstrap;
    zul::Page->bootstrap;
}

my ($config, $kernel, $document, $page);

# Once for each input, with the run's settings and the converter.
sub initialize {
    ($config, $kernel) = @_;
    return 0;
}

# When the input starts a document.
sub initializeDoc {
    ($document) = @_;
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

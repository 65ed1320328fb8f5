# Makes one PDF for each customer account of a statement spool: a page whose index names another account starts
# a new document.
#
#   build/release/bin/skarvel -DOC_COLD -sp:$PWD/docs/examples/split.pm -op:$PWD/out/ tests/samples/statements.afp
use strict;
use warnings;

BEGIN {
    zul::Config->bootstrap;
    zul::Kernel->bootstrap;
    zul::Document->bootstrap;
    zul::Page->bootstrap;
    zul::Index->bootstrap;
}

# Only compile-time code runs on its own: the account is set up in initialize.
my ($config, $document, $page, $account);

sub initialize     { ($config) = @_; $account = ''; return 0 }
sub initializeDoc  { ($document) = @_; return 0 }
sub initializePage { ($page) = @_; return 0 }
sub isNewPage      { return 0 }

# The account named by the page's index, or undef when the page names none.
sub accountOf {
    my ($page) = @_;
    for (my $index = $page->getFirstIndex; $index; $index = $page->getNextIndex) {
        return $index->getValue if $index->getName eq 'Account';
    }
    return undef;
}

# 2 starts a new document with this page, 0 appends the page to the current one.
sub skarvel {
    my $next = accountOf($page);
    return 0 if !defined $next || $next eq $account;
    $account = $next;
    return 2;
}

sub finalizePage { return 0 }
sub finalizeDoc  { return 0 }
sub finalize     { return 0 }

1;

#pragma once

// The PDF library reads each object it fetches through a parser made anew, a byte at a time through a virtual call,
// which costs some twenty thousand instructions for a dictionary of a few lines: the outline, its destinations, the
// page tree and the annotations of a manual are thousands of them. `fetchObject` reads such an object from the file's
// bytes at once, to the objects the library's parser makes of them. Whatever the library would read otherwise or tell
// of is left to it: an encrypted document, an object of an object stream or a stream, a damaged or unusual header, a
// token that its lexer warns of, what the library holds already. The library keeps no trace of what it fetches from
// the file, so an object read here is what its own fetch would have given.

#include <Object.h>

#include <optional>

class XRef;

/// The object that `ref` names, as `ref.fetch(&xref)` gives it; a copy of `ref` where it is no reference.
Object fetchObject(XRef& xref, const Object& ref);

/// The object that `ref` names, read from the file's bytes as the library's fetch reads it; none where it is left to
/// the library.
std::optional<Object> readObjectFromFile(XRef& xref, Ref ref);

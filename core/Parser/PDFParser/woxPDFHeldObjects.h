#pragma once

// The library reads an object anew from the file each time it is asked for one, unless the entry of its
// cross-reference table holds the object itself, as it does for an object it changed: then it answers every request
// with that object. An object that is only read, held as read, is what the file holds, so holding one that is asked
// for again and again spares the library its reading without changing what it reads.

struct Ref;
class Object;
class XRef;

/// Keeps `object`, which `ref` names, in the library's table, unless the table holds that object already, which may
/// then be one the library changed, or has no entry for `ref` of its generation. Says whether the table now holds
/// `object` itself.
bool holdObject(XRef& xref, Ref ref, const Object& object);

/// Lets go of `object`, which `holdObject` held for `ref`, so that the library reads it from the file again when next
/// asked; an entry that holds anything else, or an object the library has changed since, is left as it is.
void letGoOfObject(XRef& xref, Ref ref, const Object& object);

/// Keeps the document's catalog as read. The library reads it for every page it draws, and the document's settings,
/// outline and page tree are looked up in it.
void holdCatalog(XRef& xref);

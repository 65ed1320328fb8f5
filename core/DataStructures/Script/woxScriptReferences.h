#pragma once

#include <cstdint>

/// The model objects that scripts hold references to. A reference keeps the generation that its object had when the
/// reference was made. The destructors of the objects that scripts see leave the registry, so a reference that
/// outlived its object, or one to an address that a later object took, no longer matches and the package method
/// refuses it instead of reading freed memory.
///
/// An object stays in the registry only while a reference to it lives, so that it holds the few objects that a script
/// has in hand rather than every object that a script was ever given, and the destructors of the others find it small.
///
/// Used on the conversion thread only, as the scripts are.
namespace woxScriptReferences {

/// The generation of a live object for a new reference to it, a new one when no reference to it lives.
uint32_t enter(const void* object);

/// Called when a reference made by `enter` is freed.
void release(const void* object, uint32_t generation);

/// Whether the object is still the one the reference was made for.
bool isLive(const void* object, uint32_t generation);

/// Called by a destructor: every reference to the object goes stale.
void leave(const void* object);

}  // namespace woxScriptReferences

#pragma once

#include <cstdint>

/// The model objects that scripts hold references to. A reference keeps the generation that its object had when the
/// reference was made. The destructors of the objects that scripts see leave the registry, so a reference that
/// outlived its object, or one to an address that a later object took, no longer matches and the package method
/// refuses it instead of reading freed memory.
///
/// Used on the conversion thread only, as the scripts are.
namespace woxScriptReferences {

/// The generation of a live object, a new one when no reference to it was made yet.
uint32_t enter(const void* object);

/// Whether the object is still the one the reference was made for.
bool isLive(const void* object, uint32_t generation);

/// Called by a destructor: every reference to the object goes stale.
void leave(const void* object);

}  // namespace woxScriptReferences

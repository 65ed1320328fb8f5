#pragma once

// Where the pixels of an image come from. The settings can route CCITT and Flate images to the system's own
// decoders (`CustomFilterStream`); the library's filter builder cannot be hooked, so the devices ask here in their
// image callbacks, with the decoder the library built, and read the answer in its place.
//
// Only image stream objects are routed: inline image data stays with the library's decoder, which alone finds where
// the data ends. Content streams, fonts and inner filters always use the library's decoders, which give the same
// bytes.

#include <Object.h>
#include <Stream.h>

#include <cstddef>
#include <memory>

/// The system's decoder over the data below `decoder`, the outermost decoder of an image; null when the library's
/// decoder stays. The answer reads through the streams below `decoder`, which must outlive it. `decodedSize` is the
/// number of decoded bytes that the caller is going to read from the start, where it knows it, else 0.
std::unique_ptr<Stream> routeImageDecoder(Stream* decoder, bool inlineImage, int objectId, size_t decodedSize = 0);

#pragma once

/// The dots per inch of an image that states none: the first of the library's input resolutions at which it fits an
/// A4 page, else the one at which it just does.
int guessInputResolution(int width, int height);

#pragma once

/// Whether the page script at `path` is the one that comes with the program, byte for byte. That script keeps
/// nothing of a page once the page's callbacks have run, and asks for no page when its document ends; a script of
/// the user's own may do both, even one of the same name.
bool isShippedPageScript(const char* path);

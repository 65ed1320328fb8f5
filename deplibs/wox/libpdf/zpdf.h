#pragma once

const char* _zpdf_getLibraryName();
const char* _zpdf_getVersionNumber();
/// One indented line for each library behind the images and metadata of a PDF. The caller frees the text.
char* zpdf_subComponentsVersionList();

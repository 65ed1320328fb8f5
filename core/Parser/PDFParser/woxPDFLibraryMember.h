#pragma once

/// Hands out a pointer to a member of a class of the PDF library that keeps it private. An explicit instantiation may
/// name a private member, and `Grant<Member, &Class::member, Tag>` makes `memberOf(Tag{})` return the pointer, so that
/// the member is checked against the library's headers when the instantiation is compiled. Each user declares its
/// own tag type with `friend Member memberOf(Tag);` and instantiates `Grant` once for it.
// In the file's own unnamed namespace, where the tags and their `memberOf` are declared.
namespace {  // NOLINT(google-build-namespaces, cert-dcl59-cpp)
template <typename Member, Member pointer, typename Tag>
struct Grant {
    friend Member memberOf(Tag) { return pointer; }
};
}  // namespace

#pragma once

/// Hands out a pointer to a member of a class of the PDF library that keeps it private. An explicit instantiation may
/// name a private member, and `Grant<Member, &Class::member, Tag>` makes `memberOf(Tag{})` return the pointer, so that
/// the member is checked against the library's headers when the instantiation is compiled. Each user names the
/// member once with `WOX_PDF_LIBRARY_MEMBER(Tag, Member, &Class::member);`, which declares its tag and instantiates
/// `Grant` for it.
// In the file's own unnamed namespace, where the tags and their `memberOf` are declared.
namespace {  // NOLINT(google-build-namespaces, cert-dcl59-cpp)
template <typename Member, Member pointer, typename Tag>
struct Grant {
    friend Member memberOf(Tag) { return pointer; }
};
}  // namespace

/// Declares the tag `Tag` of the private member `pointer`, of type `Member`, and hands the pointer out to
/// `memberOf(Tag{})`. An explicit instantiation is the one place where a private member may be named, and a macro the
/// one way to write the tag and its instantiation once.
#define WOX_PDF_LIBRARY_MEMBER(Tag, Member, pointer) /* NOLINT(cppcoreguidelines-macro-usage) */ \
    struct Tag {                                                                                 \
        friend Member memberOf(Tag);                                                             \
    };                                                                                           \
    template struct Grant<Member, pointer, Tag>

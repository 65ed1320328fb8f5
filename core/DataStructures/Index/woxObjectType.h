#pragma once

/// What an index entry stands for.
enum class ObjectType : int {
    Page = 0,
    PageGroup = 1,
    None = 2,  ///< Only for the index writers: no entry has attributes.
};

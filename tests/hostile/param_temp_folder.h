#pragma once

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vornak::hostile {

// Removes the folders between `folder` (itself removed first) and the temporary
// folder, stopping at the first one still in use by another test.
inline void RemoveEmptyParents(const std::filesystem::path& folder)
{
    const auto top = std::filesystem::temp_directory_path();
    std::error_code ignored;
    for (auto parent = folder.parent_path(); parent != top && parent.has_relative_path();
         parent = parent.parent_path()) {
        if (!std::filesystem::remove(parent, ignored))
            break;
    }
}

// TempFolder for parameterised tests. The slashes in "Prefix/Suite" and
// "Test/Param" nest the folder inside folders of its own; those go too once empty.
template <class Param>
class ParamTempFolder : public testing_files::TempFolder, public ::testing::WithParamInterface<Param> {
protected:
    void TearDown() override
    {
        TempFolder::TearDown();
        RemoveEmptyParents(folder_);
    }
};

} // namespace vornak::hostile

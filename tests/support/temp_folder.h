/*
 * Gives each test its own folder under the system's temporary directory, with helpers to write and
 * read files in it. SetUp creates the folder before the test body and TearDown deletes it
 * afterwards.
 */
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace vornak::testing_files {

// A fresh folder per test, removed afterwards.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test programs running at the same time out of each other's folders.
        std::string name = std::string("vornak-") + info->test_suite_name() + "-" + info->name() + "-" +
                           std::to_string(::getpid());
        // Parameterised tests have a '/' in their names.
        std::replace(name.begin(), name.end(), '/', '_');
        folder_ = std::filesystem::temp_directory_path() / name;
        // Clears what an interrupted run with the same process id may have left.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override
    {
        std::error_code ignored;
        // Gives the owner full rights back first, since a test may have changed the folder's mode.
        // Errors are ignored so that cleaning up does not throw.
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(folder_, ignored);
    }

    std::filesystem::path Write(const std::filesystem::path& relative, std::string_view bytes) const
    {
        const auto path = folder_ / relative;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before the path is returned.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::filesystem::path folder_;
};

// Adds a parameter to the same folder handling, for use with TEST_P.
template <class Param>
class ParamTempFolder : public TempFolder, public ::testing::WithParamInterface<Param> {};

} // namespace vornak::testing_files

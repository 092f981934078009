#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>

namespace vornak::hostile {

// What a file holds, cheaply enough for logs of hundreds of megabytes.
struct FileFingerprint {
    std::uintmax_t Size = 0;
    std::uint64_t Hash = 0; // FNV-1a over every byte
    bool IsLink = false;
    bool IsFolder = false;
    bool operator==(const FileFingerprint&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const FileFingerprint& print)
{
    if (print.IsLink)
        return out << "link";
    if (print.IsFolder)
        return out << "folder";
    return out << print.Size << " bytes, hash " << std::hex << print.Hash << std::dec;
}

inline std::uint64_t HashOfFile(const std::filesystem::path& path)
{
    std::uint64_t hash = 14695981039346656037ull;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return 0;
    static char buffer[1 << 16];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        for (std::size_t i = 0; i < got; ++i)
            hash = (hash ^ static_cast<unsigned char>(buffer[i])) * 1099511628211ull;
    }
    std::fclose(file);
    return hash;
}

// Every entry under `folder`, recursively, by relative path. Links are noted
// as links and not followed, so a write through one shows at its target.
using FolderSnapshot = std::map<std::filesystem::path, FileFingerprint>;

inline FolderSnapshot SnapshotOf(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    FolderSnapshot snapshot;
    for (const auto& entry : fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied)) {
        FileFingerprint print;
        print.IsLink = entry.is_symlink();
        print.IsFolder = !print.IsLink && entry.is_directory();
        if (!print.IsLink && !print.IsFolder) {
            print.Size = entry.file_size();
            print.Hash = HashOfFile(entry.path());
        }
        snapshot[fs::relative(entry.path(), folder)] = print;
    }
    return snapshot;
}

} // namespace vornak::hostile

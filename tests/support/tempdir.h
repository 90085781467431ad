/*
 * Gives each test its own empty folder under the system temp directory, named from a label, the
 * process id and a per-process counter, and deletes it with all its contents when the object is
 * destroyed.
 */
#pragma once
#include <filesystem>
#include <string>
#include <unistd.h>

namespace lodestar::test {

// A fresh folder under /tmp, removed when the test ends.
class TempDir {
public:
    explicit TempDir(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("lodestar-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++)))
    {
        // Clears anything left at this path by an earlier process that had the same pid, so the
        // folder starts empty.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir()
    {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    static int& counter()
    {
        static int n = 0;
        return n;
    }
    std::filesystem::path path_;
};

} // namespace lodestar::test

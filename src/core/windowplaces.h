#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

namespace lodestar {

// Where a resizable window stood and how large it was, kept in the home's Windows.ini between runs,
// one line "Name=x,y,width,height" per window.
struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowPlace&) const = default;
};

inline constexpr const char* kWindowPlacesFile = "Windows.ini";
// No screen is this large; a number beyond it is no place.
inline constexpr int kWindowPlaceLimit = 100000;

// The place kept for window `name`, or nullopt when there is none or its line does not read as four
// whole numbers within kWindowPlaceLimit with a width and height of at least 1. Never fails.
std::optional<WindowPlace> readWindowPlace(const std::filesystem::path& home, std::string_view name);

// Keeps the place of window `name`, the other lines of the file as they were. Throws Error when the
// file cannot be written.
void writeWindowPlace(const std::filesystem::path& home, std::string_view name, const WindowPlace& place);

} // namespace lodestar

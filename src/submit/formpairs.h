#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace lodestar {

// One "name=value" of a data line, both as the line writes them (form-encoded).
struct FormPair {
    std::string name;
    std::string value;
    bool bare = false; // written without "=", and written back so while its value stays empty
};

// The pairs of a data line: the texts between "&"s, each split at its first "="; one without "=" is
// a name with an empty value. Empty texts (from "&&") are no pairs.
std::vector<FormPair> splitPairs(std::string_view line);
// The pairs written back: "name=value" joined by "&", so an unchanged line comes back as it was
// (less empty texts between "&"s).
std::string joinPairs(const std::vector<FormPair>& pairs);

// What the form encoding stands for: "+" a space, "%XX" its byte; a "%" without two hex digits
// stays as it is.
std::string formDecode(std::string_view text);

} // namespace lodestar

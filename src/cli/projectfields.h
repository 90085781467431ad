#pragma once
// A project's fields as scripts name them: `project new` and `project set` take each by its option,
// `project show` prints each by its name, and the names are the project file's keys in lower camel
// case, so what show prints is what set takes.
#include "data/projectfile.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace lodestar::cli {

// A key in lower camel case: "URLTitle" → "urlTitle", "CCode" → "cCode", "FP1Code" → "fp1Code".
std::string fieldName(std::string_view key);
// The option of a field: "--" and its name with a hyphen before each capital, "--url-title".
std::string fieldOption(std::string_view key);
// What the profile page calls the field: "URL Title", "Phone: area code".
std::string_view fieldLabel(ProfileField field);

// {"project", every profile field by fieldName, "lan", "country", "siteType" (the lists' texts, null
// when none is chosen), "adult" (true/false), "description", "notes", "log" (texts, "\n" between
// lines), "checked" (the ticked engines), "lastModified"}.
nlohmann::json projectJson(const std::string& project, const ProjectState& state);

// The same as "name: value" lines; the lines of a text or list follow their name, two spaces in.
std::string projectText(const ProjectState& state);

} // namespace lodestar::cli

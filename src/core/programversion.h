#pragma once

namespace lodestar {

// The program's own version text; the build passes it in from the project's version.
inline constexpr char kProgramVersion[] = LODESTAR_PROGRAM_VERSION;

} // namespace lodestar

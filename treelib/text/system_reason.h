#pragma once
// The system's words for a failure, for every message that names one: a file
// that cannot be read as well as one that cannot be written.

#include <string>

namespace trees {

// The system's words for an errno value ("Permission denied"); "unknown
// reason" for 0.
std::string systemReason(int error);

}  // namespace trees

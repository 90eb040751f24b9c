#include "treelib/text/system_reason.h"

#include <cstring>

namespace trees {

std::string systemReason(int error)
{
    if (error == 0) return "unknown reason";
    // NOLINTNEXTLINE(concurrency-mt-unsafe): each program runs on one thread, and the text is copied at once
    const char* text = std::strerror(error);
    return text != nullptr ? text : "unknown reason";
}

}  // namespace trees

#pragma once

// The layer's latest failure, which last_error() gives, set from any of its
// sources.

#include <string>

namespace hid::detail {

// Keeps `text` as the latest failure; always false.
bool fail(const std::string &text);

} // namespace hid::detail

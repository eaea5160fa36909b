#pragma once

#include <exception>
#include <string>

namespace talvek {

// What a failure says to the person who met it: an error's own message, or a sentence of ours
// for the failures whose message is not for people (no memory left, not an exception at all).
std::string FailureText(const std::exception_ptr& failure);

}  // namespace talvek

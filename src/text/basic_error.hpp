#pragma once
// The failure every console, file and string operation raises to the program's one trap.
#include <stdexcept>
#include <string>

namespace kintaly::text {

// Classic numeric error codes; the main flow tells 53 and 62 apart.
namespace errorCode {
inline constexpr int outOfMemory = 7;
inline constexpr int deviceIo = 57;
inline constexpr int fileNotFound = 53;
inline constexpr int inputPastEnd = 62;
inline constexpr int badFileName = 64;
inline constexpr int permissionDenied = 70;
inline constexpr int pathFileAccess = 75;
inline constexpr int pathNotFound = 76;
// Not a classic code: a zip archive opened as a tree that holds no readable gedcom.ged.
inline constexpr int noTreeInArchive = 90;
}  // namespace errorCode

struct BasicError : std::runtime_error {
    int code;
    explicit BasicError(int c) : std::runtime_error("error " + std::to_string(c)), code(c) {}
};

}  // namespace kintaly::text

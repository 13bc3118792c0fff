// SPDX-License-Identifier: MIT
// The one error type every runtime service throws: a number and a description.
#pragma once

#include <QString>
#include <exception>
#include <string>

namespace base {

// Numbers follow the classic forms runtime, so handlers can test Err.Number.
namespace ErrorNumber {
inline constexpr int InvalidCall = 5;
inline constexpr int OutOfMemory = 7;
inline constexpr int BadFileName = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int DeviceIO = 57;
inline constexpr int DeviceUnavailable = 68;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccess = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int InvalidPicture = 481;
} // namespace ErrorNumber

class RuntimeError : public std::exception {
public:
    // `detail` names what failed (a path, a program); it is appended to the description.
    explicit RuntimeError(int number, const QString &detail = {});

    int number() const noexcept { return number_; }
    const QString &description() const noexcept { return description_; }
    const char *what() const noexcept override { return what_.c_str(); }

    // The runtime's standard text for an error number, in Spanish.
    static QString standardDescription(int number);

private:
    int number_;
    QString description_;
    std::string what_;
};

} // namespace base

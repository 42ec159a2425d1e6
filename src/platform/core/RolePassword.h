#pragma once

#include <QString>

#include <optional>

namespace r10 {

// The password of the database role that every session enables: a setting kept outside the code.
// It comes from the environment variable R10_ROLE_PASSWORD or, when that is unset or empty, from
// the first line of the file $XDG_CONFIG_HOME/r10/role-password (when XDG_CONFIG_HOME is unset, in
// the user's configuration folder: ~/.config/r10/role-password, on Windows
// %LOCALAPPDATA%\r10\role-password), which only its owner may read. The value is never logged or
// shown.
class RolePassword {
public:
    static inline const char* EnvironmentVariable = "R10_ROLE_PASSWORD";

    static QString settingFilePath();

    // The configured password, or nothing when neither the variable nor the file is there.
    // Throws r10::Error when other users may read or write the file (os::othersMayAccess), or
    // when it cannot be read.
    static std::optional<QString> find();
    // Like find(), but throws r10::Error when no password is configured.
    static QString read();
    // Writes the setting file (folder created as needed), open to the owner alone.
    static void write(const QString& password);
};

} // namespace r10

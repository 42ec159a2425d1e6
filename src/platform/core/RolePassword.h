#pragma once

#include <QString>

#include <optional>

namespace r10 {

// The password of the database role that every session enables: a setting kept outside the code.
// It comes from the environment variable R10_ROLE_PASSWORD or, when that is unset or empty, from
// the first line of the file $XDG_CONFIG_HOME/r10/role-password (~/.config/r10/role-password when
// XDG_CONFIG_HOME is unset), which only its owner may read. The value is never logged or shown.
class RolePassword {
public:
    static inline const char* EnvironmentVariable = "R10_ROLE_PASSWORD";

    static QString settingFilePath();

    // The configured password, or nothing when neither the variable nor the file is there.
    // Throws r10::Error when the file can be read by its group or by others, or cannot be read.
    static std::optional<QString> find();
    // Like find(), but throws r10::Error when no password is configured.
    static QString read();
    // Writes the setting file (folder created as needed, owner-only permissions 0600).
    static void write(const QString& password);
};

} // namespace r10

#pragma once

namespace r10::test {

// Points what the windows remember of the user (QSettings, INI files) to a folder of this test
// program's own under R10_TEST_TMP, emptied first: test programs run side by side, and on Windows
// a user's settings are one file whatever the environment says.
void useOwnUserSettings();

} // namespace r10::test

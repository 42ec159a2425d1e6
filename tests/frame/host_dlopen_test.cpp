// A host of the module in plain C++, without Qt: loads libr10.so, binds the exports by name and
// calls them in the host's order, as the product's host application does.
//
//   R10_LIBRARY   the built libr10.so
//   R10_TEST_TMP  where the fixture step left host_dlopen.conn (the connection text)
//   R10_ROLE_PASSWORD  the role password the fixture database expects

#include "frame/Exports.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Counted by check and turned into the exit code at the end, so one run reports as many failures
// as it can.
int failures = 0;

void check(bool ok, const char* what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what);
    if (!ok)
        ++failures;
}

// Runs a call that must fail; the failure must arrive as a std::exception with a message.
template <typename Call> void expectException(const char* what, Call call) {
    try {
        call();
        // Reached only when the call returned normally, which is the failure here.
        check(false, what);
    } catch (const std::exception& error) {
        std::printf("     (%s)\n", error.what());
        check(error.what()[0] != '\0', what);
    } catch (...) {
        // Something was thrown that does not derive from std::exception, so the host could not
        // read a message from it.
        check(false, what);
    }
}

// A file that cannot be opened gives an empty string, which main reports as a failed check. Binary
// mode keeps the line ends as they are.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Records a missing export under its own name and returns null; main stops before calling through
// such a pointer.
template <typename Function> Function bind(void* library, const char* name) {
    auto function = reinterpret_cast<Function>(dlsym(library, name));
    check(function != nullptr, name);
    return function;
}

} // namespace

int main() {
    const char* libraryPath = std::getenv("R10_LIBRARY");
    const char* scratch = std::getenv("R10_TEST_TMP");
    const char* rolePassword = std::getenv("R10_ROLE_PASSWORD");
    // Exit code 2 means a wrong setup, 1 a failed test.
    if (!libraryPath || !scratch || !rolePassword) {
        std::fprintf(stderr, "R10_LIBRARY, R10_TEST_TMP and R10_ROLE_PASSWORD must be set\n");
        return 2;
    }
    const std::string connectionText = readFile(std::string(scratch) + "/host_dlopen.conn");
    check(!connectionText.empty(), "connection text from the fixture");

    // RTLD_NOW resolves the functions at load time, so an undefined one fails here and not in the
    // middle of a call. RTLD_LOCAL keeps the module's symbols out of the lookup for other
    // libraries.
    void* library = dlopen(libraryPath, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "dlopen: %s\n", dlerror());
        return 1;
    }
    // decltype takes the signature from the header without using the function, so this program
    // need not link with the module.
    const auto dbSyncXE = bind<decltype(&DBSyncXE)>(library, "DBSyncXE");
    const auto setEmpresa = bind<decltype(&SetEmpresa)>(library, "SetEmpresa");
    const auto libExit = bind<decltype(&LibExit)>(library, "LibExit");
    if (!dbSyncXE || !setEmpresa || !libExit)
        return 1;

    try {
        dbSyncXE(nullptr, nullptr, connectionText.c_str());
        check(true, "DBSyncXE connects");
        setEmpresa(20.0);
        check(true, "SetEmpresa switches the company");
    } catch (const std::exception& error) {
        std::printf("     (%s)\n", error.what());
        check(false, "DBSyncXE and SetEmpresa");
    }

    std::string wrongPassword = connectionText;
    // Overwrites the first character of the password; the 9 is the length of "PASSWORD=". For
    // example, "PASSWORD=abc" becomes "PASSWORD=#bc".
    wrongPassword.replace(wrongPassword.find("PASSWORD=") + 9, 1, "#");
    expectException("a wrong user password fails DBSyncXE",
                    [&] { dbSyncXE(nullptr, nullptr, wrongPassword.c_str()); });
    // The module runs in this process and so sees the changed variable. The connection text is the
    // good one, which leaves the role password as the sole cause of failure.
    setenv("R10_ROLE_PASSWORD", "errada", 1);
    expectException("a wrong role password fails DBSyncXE",
                    [&] { dbSyncXE(nullptr, nullptr, connectionText.c_str()); });
    setenv("R10_ROLE_PASSWORD", rolePassword, 1);
    expectException("a null connection text fails DBSyncXE without a crash",
                    [&] { dbSyncXE(nullptr, nullptr, nullptr); });

    // After three failed calls the module must still accept a good connection.
    try {
        dbSyncXE(nullptr, nullptr, connectionText.c_str());
        check(true, "DBSyncXE reconnects");
    } catch (const std::exception& error) {
        std::printf("     (%s)\n", error.what());
        check(false, "DBSyncXE reconnects");
    }

    // Has to come before dlclose, after which the bound pointers no longer lead to loaded code.
    libExit();
    check(true, "LibExit");
    check(dlclose(library) == 0, "dlclose");

    std::printf("%s: %d failure(s)\n", failures ? "FAILED" : "PASSED", failures);
    return failures ? 1 : 0;
}

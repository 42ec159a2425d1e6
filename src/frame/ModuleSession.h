#pragma once

#include <memory>

namespace r10::data {
class TGlobal_Library;
}

namespace r10::frame {

// The module's data side, without any window: Global_Library (with DBXConnection) made and
// published for the life of the object, the short date format "dd/mm/yyyy", and the host's
// connection text applied to DBXConnection. ModuleState keeps one behind the exports; r10ph and
// the benchmarks make their own, so that they connect as a host does without linking a widget.
//
// One at a time per process: Global_Library names the latest one.
class ModuleSession {
public:
    ModuleSession();
    // Clears Global_Library, then closes and destroys its connections.
    ~ModuleSession();
    ModuleSession(const ModuleSession&) = delete;
    ModuleSession& operator=(const ModuleSession&) = delete;

    data::TGlobal_Library& globalLibrary() const { return *m_globalLibrary; }

    // DBSyncXE's work: takes the host's connection text (see ConnectionText; null reads as
    // empty), sets the server, user, password and "DEFAULT COMPANY" of DBXConnection and opens
    // it, which prepares the session. An open connection is closed first, so a second call
    // reconnects. An empty text fails with "Texto de conexão vazio." and leaves the connection as
    // it was.
    // The password lasts only as long as the login: the text's copies of it are wiped and the
    // connection forgets it once it has connected or failed to (so the second connection, which
    // copies the main one's parameters before it connects, gets none; no part of the module opens
    // it), and the next call brings it again.
    void connect(const char* connectionText);

private:
    std::unique_ptr<data::TGlobal_Library> m_globalLibrary;
};

} // namespace r10::frame

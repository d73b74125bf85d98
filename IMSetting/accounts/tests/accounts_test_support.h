// Helpers of the accounts and dictionaries tests: waiting for the event loop,
// widgets by object name, a private online-service folder, verification
// codes from its outbox, ZIP archives and a seeded dictionary catalogue.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "temp_home.h"

namespace accounts_test {

// Processes events until `done` holds or `timeoutMs` has passed.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 20000);

template <class T>
T* child(QObject& parent, const char* name) {
    T* found = parent.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// A temporary HOME and a service folder of its own ($WENLORA_SERVICE_DIR),
// both gone with the object. Workers using the service must have ended
// before it is destroyed.
class PrivateService {
public:
    PrivateService();
    const std::string& home() const { return home_.home(); }
    std::string serviceDir() const { return service_.path(); }
    // ~/.config/wenlora/<name>
    std::string configFile(const std::string& name) const;

private:
    wenlora::testing::TempHome home_;
    wenlora::testing::TempDir service_;
    wenlora::testing::ScopedEnv serviceEnv_;
};

// The six-digit code of the latest message to `phone` in the outbox ("" when
// none).
std::string latestCode(const std::string& serviceDir, const std::string& phone);

// Registers an account through the service directly (code from the outbox).
bool registerAccount(const std::string& serviceDir, const std::string& phone, const std::string& password);

// A ZIP archive in memory with the given members (name, bytes).
QByteArray makeZip(const std::vector<std::pair<std::string, QByteArray>>& members);

// Fills the service folder's dictionary catalogue from a list of
// "id<TAB>name<TAB>category<TAB>file" lines with the given dictionary texts.
struct SeedDictionary {
    std::string id;
    std::string name;
    std::string category;
    std::string text;
};
bool seedCatalogue(const std::string& serviceDir, const std::vector<SeedDictionary>& dictionaries);

// Collects the Qt messages of every thread while it lives (one at a time).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    QStringList lines() const;
    bool contains(const QString& text) const;

private:
    static void collect(QtMsgType, const QMessageLogContext&, const QString& message);
    QtMessageHandler previous_;
};

// The UTF-16LE bytes of `text` after the byte-order mark FF FE.
QByteArray utf16File(const QString& text);

}  // namespace accounts_test

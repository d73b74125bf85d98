/*
 * Supplies the plumbing that the dialog and download tests share. A test can build a
 * PrivateService, which redirects the home and service folders, fill it with seedCatalogue or
 * registerAccount, and use waitUntil to let queued signals arrive while workers run.
 * registerAccount gets its code back through latestCode, from the outbox file of the service.
 * LogCapture routes Qt messages into one list for the whole process, guarded by a mutex.
 */
#include "accounts_test_support.h"

#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <fstream>
#include <sstream>

#include <nubi/NubiApi.h>

namespace accounts_test {

// The condition is tested before the clock, so one that already holds succeeds even with a timeout
// of 0. The limit is looked at between rounds only, so a slow event handler can overrun it.
bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

// serviceEnv_ reads service_.path(), so service_ has to stay declared before it in the class.
PrivateService::PrivateService() : service_("wenlora-service"), serviceEnv_("WENLORA_SERVICE_DIR", service_.path()) {}

std::string PrivateService::configFile(const std::string& name) const {
    return home_.home() + "/.config/wenlora/" + name;
}

std::string latestCode(const std::string& serviceDir, const std::string& phone) {
    std::ifstream outbox(serviceDir + "/outbox.txt");
    // 12345678901 becomes 123****8901, the form the outbox lists. With fewer than four characters
    // the subtraction wraps round and substr throws.
    const std::string masked = phone.substr(0, 3) + "****" + phone.substr(phone.size() - 4);
    std::string line, code;
    const QRegularExpression digits("\\b(\\d{6})\\b");
    while (std::getline(outbox, line)) {
        std::istringstream fields(line);
        std::string time, number, message;
        std::getline(fields, time, '\t');
        std::getline(fields, number, '\t');
        std::getline(fields, message);
        if (number != masked) continue;
        const QRegularExpressionMatch match = digits.match(QString::fromStdString(message));
        // A later match overwrites an earlier one, so the last matching line wins.
        if (match.hasMatch()) code = match.captured(1).toStdString();
    }
    return code;
}

bool registerAccount(const std::string& serviceDir, const std::string& phone, const std::string& password) {
    std::string errmsg;
    if (NubiApi::sendVerify(0, phone, errmsg) != 0) return false;
    // The outbox is read once, without waiting, so the message has to be there when sendVerify
    // returns.
    if (NubiApi::verifyCode(latestCode(serviceDir, phone), errmsg) != 0) return false;
    return NubiApi::accountRegister(phone, password, errmsg) == 0;
}

QByteArray makeZip(const std::vector<std::pair<std::string, QByteArray>>& members) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!archive) return QByteArray();
    // zip_close gives up the archive's reference to the buffer. The one taken here keeps the bytes
    // readable afterwards, until zip_source_free drops it.
    zip_source_keep(buffer);
    for (const auto& member : members) {
        // The archive copies the bytes when it is closed; keep them until then.
        // An empty member gets none: the library would not free them.
        const size_t size = static_cast<size_t>(member.second.size());
        char* copy = size ? static_cast<char*>(std::malloc(size)) : nullptr;
        if (copy) std::memcpy(copy, member.second.constData(), size);
        zip_source_t* data = zip_source_buffer(archive, copy, static_cast<zip_uint64_t>(size), copy ? 1 : 0);
        zip_file_add(archive, member.first.c_str(), data, ZIP_FL_OVERWRITE);
    }
    zip_close(archive);

    QByteArray bytes;
    zip_stat_t st;
    if (zip_source_stat(buffer, &st) == 0 && zip_source_open(buffer) == 0) {
        bytes.resize(static_cast<int>(st.size));
        zip_source_read(buffer, bytes.data(), st.size);
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return bytes;
}

bool seedCatalogue(const std::string& serviceDir, const std::vector<SeedDictionary>& dictionaries) {
    wenlora::testing::TempDir files("wenlora-seed");
    std::ofstream list(files.file("list.tsv"));
    for (const SeedDictionary& dict : dictionaries) {
        wenlora::testing::writeFile(files.file(dict.id + ".txt"), dict.text);
        list << dict.id << '\t' << dict.name << '\t' << dict.category << '\t' << files.file(dict.id + ".txt") << '\n';
    }
    // Closed before the tool starts, so that the buffered lines are on disk when it reads the
    // list.
    list.close();
    const std::string command =
        std::string(NUBI_SEED_TOOL) + " --service-dir '" + serviceDir + "' '" + files.file("list.tsv") + "'";
    return std::system(command.c_str()) == 0;
}

namespace {
std::mutex g_logMutex;
QStringList g_logLines;
}  // namespace

LogCapture::LogCapture() {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_logLines.clear();
    previous_ = qInstallMessageHandler(&LogCapture::collect);
}

LogCapture::~LogCapture() { qInstallMessageHandler(previous_); }

// A Qt message handler is a plain function pointer with no object behind it, so the lines sit in
// globals.
void LogCapture::collect(QtMsgType, const QMessageLogContext&, const QString& message) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_logLines << message;
}

QStringList LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(g_logMutex);
    return g_logLines;
}

bool LogCapture::contains(const QString& text) const {
    // lines() returns a copy made under the lock, so messages logged meanwhile do not disturb the
    // search.
    for (const QString& line : lines()) {
        if (line.contains(text)) return true;
    }
    return false;
}

QByteArray utf16File(const QString& text) {
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        // Low byte first: U+5317 gives 17 53.
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

}  // namespace accounts_test

/*
 * Drives the service through its public calls and reads the results back from disk. Registration
 * first proves the number: a code is requested, picked out of the outbox and handed back, and only
 * then is the account created. Signing in relies on an account registered before. The two free
 * functions inspect what the service produced, a folder tree or a ZIP archive in memory.
 */
#include "service_fixture.h"

#include <zip.h>

#include <filesystem>
#include <regex>
#include <sstream>

namespace nubitest {

std::string ServiceTest::latestCode() const {
    std::istringstream lines(wenlora::testing::readFile(servicePath("outbox.txt")));
    std::string line, code;
    static const std::regex pattern("验证码是 ([0-9]{6})");
    while (std::getline(lines, line)) {
        std::smatch match;
        // Each match overwrites the one before, so the last code in the file wins; other lines are
        // skipped.
        if (std::regex_search(line, match, pattern)) code = match[1];
    }
    return code;
}

std::string ServiceTest::verifyNumber(int flow, const std::string& phone) {
    std::string errmsg;
    // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function with a
    // result.
    EXPECT_EQ(0, NubiApi::sendVerify(flow, phone, errmsg)) << errmsg;
    std::string code = latestCode();
    EXPECT_EQ(6u, code.size());
    EXPECT_EQ(0, NubiApi::verifyCode(code, errmsg)) << errmsg;
    return code;
}

void ServiceTest::registerAccount(const std::string& phone, const std::string& password) {
    verifyNumber(0, phone);
    std::string errmsg;
    // A failure here leaves only this helper; the calling test goes on.
    ASSERT_EQ(0, NubiApi::accountRegister(phone, password, errmsg)) << errmsg;
}

void ServiceTest::signIn(const std::string& phone, const std::string& password) {
    std::string errmsg;
    ASSERT_EQ(0, NubiApi::accountLogin(phone, password, errmsg)) << errmsg;
}

std::vector<std::string> filesUnder(const std::string& dir) {
    std::vector<std::string> files;
    std::error_code ec;
    // The error_code forms keep a missing folder from throwing: the list is then empty, and an
    // error midway ends the walk.
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file()) files.push_back(it->path().string());
    }
    return files;
}

std::string singleZipEntry(const std::string& archive, std::string* entryName) {
    zip_error_t err;
    zip_error_init(&err);
    // The 0 leaves the buffer with the caller, so the archive must outlive the zip handle.
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &err);
    zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY, &err) : nullptr;
    zip_error_fini(&err);
    if (!zip) {
        // Once opened, the handle owns the source and zip_close releases it; only after a failed
        // open is it freed here.
        if (source) zip_source_free(source);
        ADD_FAILURE() << "not a ZIP archive";
        return std::string();
    }
    std::string content;
    if (zip_get_num_entries(zip, 0) != 1) {
        ADD_FAILURE() << "archive holds " << zip_get_num_entries(zip, 0) << " entries";
    } else if (zip_file_t* file = zip_fopen_index(zip, 0, 0)) {
        if (entryName) *entryName = zip_get_name(zip, 0, 0);
        char buffer[4096];
        zip_int64_t n;
        while ((n = zip_fread(file, buffer, sizeof buffer)) > 0) content.append(buffer, static_cast<size_t>(n));
        zip_fclose(file);
    }
    zip_close(zip);
    return content;
}

}  // namespace nubitest

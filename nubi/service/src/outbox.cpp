/*
 * Appends each verification message to the outbox as one tab-separated line, then trims the file
 * if it has passed its limit. Both steps rely on the caller's ServiceContext, whose lock keeps
 * another holder from appending between the trim's read and its rewrite.
 */
#include "outbox.h"

#include "clock.h"
#include "local_time.h"
#include "service_folder.h"
#include "store_files.h"

namespace nubi {

namespace {

std::string messageText(int flow, const std::string& code) {
    const char* purpose = flow == 0 ? "注册" : "找回密码";
    return std::string("【wenlora】您的") + purpose + "验证码是 " + code + "，10分钟内有效，请勿告诉他人。";
}

// Keeps the newer half of the lines once the file has grown too large.
bool trimOutbox(const std::string& path, std::string& error) {
    std::string text;
    if (readWholeFile(path, text, error, true) != ReadStatus::Ok) return false;
    if (text.size() <= kOutboxMaxBytes) return true;
    // For 70000 bytes the search starts at 70000 - 32768 = 37232, and cutting after the next
    // newline keeps only whole lines.
    size_t cut = text.find('\n', text.size() - kOutboxMaxBytes / 2);
    if (cut == std::string::npos) return true;
    return writeFileAtomically(path, text.substr(cut + 1), 0600, error);
}

}  // namespace

bool deliverToOutbox(const ServiceContext& ctx, const std::string& maskedPhone, int flow, const std::string& code,
                     std::string& error) {
    std::string path = ctx.path(layout::kOutbox);
    std::string line = localDateTime(nowSeconds()) + "\t" + maskedPhone + "\t" + messageText(flow, code) + "\n";
    return appendToFile(path, line, error) && trimOutbox(path, error);
}

}  // namespace nubi

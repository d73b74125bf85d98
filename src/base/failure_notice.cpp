/*
 * Each failure is logged first and then goes through report(), which lets the first of each kind
 * and name in a session through to the installed teller. The mutex guards the teller and the
 * record of what was told, but is released before the teller runs, so a teller may call back into
 * this code. The Notice builds its own wording when asked.
 */
#include "failure_notice.h"

#include <mutex>
#include <set>
#include <utility>

#include "vexlelog.h"

namespace failure_notice {

const char kSettings[] = "设置";
const char kLearnedWords[] = "学习的词";
const char kPortFile[] = "手写板和符号面板的连接信息";

namespace {

std::mutex g_mutex;  // guards the two below
std::function<void(const Notice&)> g_teller;
std::set<std::pair<int, std::string>> g_told;  // kind and what, this session

void report(Notice notice) {
    std::function<void(const Notice&)> teller;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // The path is not part of the key: settings that fail to save at two paths give one
        // notice, while NotSaved and SetAside for the same file give two. The pair is recorded
        // even when no teller is installed.
        if (!g_told.insert({notice.kind, notice.what}).second) return;
        teller = g_teller;
    }
    if (teller) teller(notice);
}

}  // namespace

std::string Notice::summary() const {
    return kind == NotSaved ? what + "未能保存" : what + "文件已损坏，已另存";
}

std::string Notice::body() const {
    if (kind == NotSaved) {
        const std::string effect = what == kPortFile ? "手写板和符号面板这次无法连接输入法，打字不受影响。"
                                                     : "打字不受影响，但这些更改不会保留。";
        const std::string why = detail.empty() ? std::string() : "（" + detail + "）";
        return "无法写入 " + path + why + "。" + effect + "请检查磁盘空间和该文件夹的权限。";
    }
    return "无法读取 " + path + "，原文件已保留为 " + detail + "。输入法已从空白开始。";
}

void notSaved(const std::string& what, const std::string& path, const std::string& why) {
    VEXLELOG_ERROR("failure_notice | %s not saved to %s: %s", what.c_str(), path.c_str(), why.c_str());
    report({Notice::NotSaved, what, path, why});
}

void setAside(const std::string& what, const std::string& path, const std::string& keptAs) {
    VEXLELOG_WARN("failure_notice | %s in %s was damaged, kept as %s", what.c_str(), path.c_str(), keptAs.c_str());
    report({Notice::SetAside, what, path, keptAs});
}

// A report that copied the previous teller before this call may still run it afterwards.
void setTeller(std::function<void(const Notice&)> teller) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_teller = std::move(teller);
}

void newSession() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_told.clear();
}

}  // namespace failure_notice

/*
 * Holds one client conversation with the module: connect reads the published port and token, opens
 * a session and sends the login, and send, waitFor and close then work on that session. Incoming
 * messages reach a callback that queues them under mutex_ and wakes waitFor. Before a successful
 * connect, send returns kSendFailed and close does nothing.
 */
#include "LinkOneShot.h"

#include <map>
#include <sstream>
#include <thread>

#include "imeconfmgr.h"
#include "link_protocol.h"

LinkOneShot::LinkOneShot(const std::string& clientname) : clientname_(clientname) {}

LinkOneShot::~LinkOneShot() {
    // Members are destroyed in reverse order, client_ after received_, cv_ and mutex_, so the
    // session is ended while the objects its callback uses still exist.
    if (client_) client_->DestroyGrpcSession();
}

LinkOneShot::Result LinkOneShot::connect(std::chrono::milliseconds timeout, std::string* error) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    Result result = kNoModule;
    for (;;) {
        // Read again on each attempt, so a module that starts or publishes a new port meanwhile is
        // found.
        const ImeServerInfo server = ImeConfMgr::instance()->loadServerInfo();
        if (server.port == 0) {
            result = kNoModule;
            *error = "no running module: " + ImeConfMgr::instance()->getImeCfgPath() + " names no port";
        } else {
            auto client = std::make_unique<ImeGrpcClient>(clientname_, [this](const ImeParamsBodyPtr& body) {
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    received_.push_back(body);
                }
                cv_.notify_all();
            });
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            const std::string address = "127.0.0.1:" + std::to_string(server.port);
            // The minimum of 100 ms gives even a timeout of 0 one real attempt.
            if (client->CreateGrpcSession(address, server.token, std::max(left, std::chrono::milliseconds(100))) == 0) {
                client_ = std::move(client);
                ImeParamsBody login(clientname_, companion::kCmdLogin, ImeGrpcParam(), std::string(), false, 0,
                                    std::string(), false);
                if (client_->AsyncSendData(login)) return kOk;
                result = kSendFailed;
                *error = "the module closed the connection";
                client_.reset();
            } else {
                result = kRefused;
                *error = "the module at " + address + " cannot be reached or refused the connection";
            }
        }
        // Gives up when another pause would reach the deadline, and reports the last failure. With
        // 1000 ms and instant failures, attempts start at about 0, 200, 400, 600 and 800 ms.
        if (std::chrono::steady_clock::now() + std::chrono::milliseconds(200) >= deadline) return result;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

LinkOneShot::Result LinkOneShot::send(ImeParamsBody body) {
    body.clientname = clientname_;
    return client_ && client_->AsyncSendData(body) ? kOk : kSendFailed;
}

ImeParamsBodyPtr LinkOneShot::waitFor(const std::string& command, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    ImeParamsBodyPtr found;
    // The predicate runs under the lock and before any waiting, so a message queued earlier is
    // found at once. Messages behind the match stay queued for the next call.
    cv_.wait_for(lock, timeout, [&] {
        while (!received_.empty()) {
            ImeParamsBodyPtr body = received_.front();
            received_.pop_front();
            if (command.empty() || body->command == command) {
                found = body;
                return true;
            }
        }
        return false;
    });
    return found;
}

void LinkOneShot::close(std::chrono::milliseconds timeout) {
    if (client_) client_->CloseGracefully(timeout);
}

std::string describeMessage(const ImeParamsBody& body) {
    std::ostringstream out;
    out << "clientname=" << body.clientname << " command=" << body.command << " response=" << (body.response ? 1 : 0)
        << " errcode=" << body.errcode << " errstr=" << body.errstr << "\n";
    // Sorted by key, so scripts see the parameters in a fixed order.
    const std::map<std::string, std::string> sorted(body.params.begin(), body.params.end());
    for (const auto& kv : sorted) out << "param " << kv.first << "=" << kv.second << "\n";
    if (!body.data.empty()) out << "data " << body.data << "\n";
    return out.str();
}
